/*
 * Turns a JSON touch script into checked lists of touches and key holds, then replays them as
 * per-frame input states. ReadTouchScript keeps only entries that raise no issue and are in time
 * order, and the replay relies on that order. Sample walks each list with its own cursor that only
 * moves forward, stopping at the first entry that is not due or must wait a frame. Fingers carry
 * over between frames in down_, while held keys are gathered afresh for each one. Every call of
 * Sample after Start can consume entries, so it belongs once in a frame.
 */
#include "platform/input/touch_script.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/engine/content_reader.h"

namespace platform {

namespace {

// Ended and canceled both take the finger off; the replay treats every other phase as the finger
// being down.
bool Lifts(TouchEventPhase phase) {
    return phase == TouchEventPhase::Ended || phase == TouchEventPhase::Canceled;
}

}  // namespace

// An unreadable document or a bad root yields a script with no entries, while a bad entry is
// dropped and reading goes on, so only the issues reveal a partial script.
TouchScript ReadTouchScript(const std::filesystem::path& path, std::vector<ContentIssue>& issues) {
    TouchScript script;
    std::optional<nlohmann::json> doc = ReadJsonFile(path, issues);
    if (!doc) return script;
    ContentNode root(*doc, path.string(), issues);
    if (!root.Object({"touches", "from", "keys"}) || !root.Require({"touches"})) return script;
    root.Enum("from", script.from,
              {{"mission", TouchScriptStart::Mission}, {"launch", TouchScriptStart::Launch}});
    double last = 0, lastReal = 0;
    for (const ContentNode& e : root.List("touches")) {
        if (!e.Object({"time", "real", "id", "phase", "position"})) continue;
        // The list may already hold issues from earlier entries, so growth past this count is what
        // marks this entry as bad.
        const size_t before = issues.size();
        TouchEvent event;
        e.Require({"time", "id", "phase", "position"});
        if (e.Number("time", event.time, 0.0) && event.time < last)
            e.Issue("time", "events must be in time order");
        if (e.Has("real") && e.Number("real", event.real, 0.0) && event.real < lastReal)
            e.Issue("real", "events must be in time order");
        e.Int("id", event.id, 0);
        e.Enum("phase", event.phase,
               {{"began", TouchEventPhase::Began},
                {"moved", TouchEventPhase::Moved},
                {"stationary", TouchEventPhase::Stationary},
                {"ended", TouchEventPhase::Ended},
                {"canceled", TouchEventPhase::Canceled}});
        if (auto position = e.Child("position")) {
            std::vector<ContentNode> xy = position->Items();
            if (xy.size() != 2) {
                position->Issue("expected screen pixels [x, y]");
            } else {
                xy[0].AsNumber(event.position.x);
                xy[1].AsNumber(event.position.y);
            }
        }
        // A rejected entry leaves the time bounds alone, so the next one is compared with the last
        // entry kept.
        if (issues.size() != before) continue;
        last = event.time;
        // An entry without a real time keeps -1 and must not lower the bound: after reals 5 and
        // none, a real of 4 is still out of order.
        if (event.real >= 0) lastReal = event.real;
        script.touches.push_back(event);
    }
    // Keys are ordered among themselves only, so a key at 0.2 may follow touches that end at 2.0.
    last = 0;
    lastReal = 0;
    for (const ContentNode& e : root.List("keys")) {
        if (!e.Object({"time", "real", "key"})) continue;
        const size_t before = issues.size();
        KeyHold hold;
        e.Require({"time", "key"});
        if (e.Number("time", hold.time, 0.0) && hold.time < last)
            e.Issue("time", "keys must be in time order");
        if (e.Has("real") && e.Number("real", hold.real, 0.0) && hold.real < lastReal)
            e.Issue("real", "keys must be in time order");
        e.String("key", hold.key, false);
        if (issues.size() != before) continue;
        last = hold.time;
        if (hold.real >= 0) lastReal = hold.real;
        script.keys.push_back(std::move(hold));
    }
    return script;
}

InputFrame TouchScriptInput::Sample(const Time& time) {
    if (start_) {
        const double now = time.time() - *start_;
        const double realNow = time.unscaledTime() - realStart_;
        std::vector<int> pressedNow, liftedNow;
        auto in = [](const std::vector<int>& ids, int id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        // The small tolerance lets an entry count as due despite rounding in the subtraction. A
        // real time of -1 passes at once, leaving game time to decide.
        while (next_ < script_.touches.size() && script_.touches[next_].time <= now + 1e-9 &&
               script_.touches[next_].real <= realNow + 1e-9) {
            const TouchEvent& e = script_.touches[next_];
            // A finger lifted in the frame it went down is lifted in the next frame, and one
            // lifted goes down again in the next frame: each press and release is seen, even
            // when events share a time (the game's time stands still while it is paused).
            if (Lifts(e.phase) && in(pressedNow, e.id)) break;
            if (!Lifts(e.phase) && in(liftedNow, e.id)) break;
            // The cursor moves only past the breaks above, so a postponed event is tried again
            // next frame and all events behind it wait too, which keeps their order. With began
            // and ended both at 0.5, one frame shows the touch and the next removes it.
            ++next_;
            auto finger = std::find_if(down_.begin(), down_.end(),
                                       [&](const TouchPoint& f) { return f.id == e.id; });
            if (Lifts(e.phase)) {
                if (finger != down_.end()) down_.erase(finger);
                // Noted even when the finger was not down, so a press of that id still waits for
                // the next frame.
                liftedNow.push_back(e.id);
            } else if (finger != down_.end()) {
                // Several moves due in one frame collapse into the last position.
                finger->position = e.position;
            } else {
                // Any phase that does not lift puts an unknown finger down, so a move without a
                // press acts as one.
                down_.push_back({e.id, e.position});
                pressedNow.push_back(e.id);
            }
        }
    }
    InputFrame frame;
    frame.touches = down_;
    if (start_) {
        const double now = time.time() - *start_;
        const double realNow = time.unscaledTime() - realStart_;
        while (nextKey_ < script_.keys.size() && script_.keys[nextKey_].time <= now + 1e-9 &&
               script_.keys[nextKey_].real <= realNow + 1e-9) {
            const std::string& key = script_.keys[nextKey_].key;
            // One entry of a key per frame: the next one holds it in the next frame.
            if (std::find(frame.heldButtons.begin(), frame.heldButtons.end(), key) !=
                frame.heldButtons.end())
                break;
            frame.heldButtons.push_back(key);
            // Reached only when the key was added; a repeated key stops the loop first and stays
            // next in line, holding back later entries of other keys as well.
            ++nextKey_;
        }
    }
    return frame;
}

}  // namespace platform
