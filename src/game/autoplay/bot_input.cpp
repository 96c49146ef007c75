// bot_input.cpp: the drivers' input source and its record of touch events.
#include "game/autoplay/bot_input.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/time.h"

namespace game::autoplay {

void DriverInput::StartRecording(double gameTime, double realTime) {
    start_ = gameTime;
    realStart_ = realTime;
    events_.clear();
    keys_.clear();
}

std::vector<platform::TouchEvent> DriverInput::LastEvents(size_t n) const {
    const size_t from = events_.size() > n ? events_.size() - n : 0;
    return {events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end()};
}

platform::InputFrame DriverInput::Sample(const platform::Time& time) {
    if (start_ >= 0) {
        // To the microsecond, rounded down, so a replay applies each event in the same frame.
        // Real time too: game time stands still while the game is paused.
        const double at = std::floor((time.time() - start_) * 1e6) / 1e6;
        const double real = std::floor((time.unscaledTime() - realStart_) * 1e6) / 1e6;
        for (const platform::TouchPoint& t : next_.touches) {
            const platform::TouchPoint* before = last_.Find(t.id);
            if (!before)
                events_.push_back({at, t.id, platform::TouchEventPhase::Began, t.position, real});
            else if (before->position.x != t.position.x || before->position.y != t.position.y)
                events_.push_back({at, t.id, platform::TouchEventPhase::Moved, t.position, real});
        }
        for (const platform::TouchPoint& t : last_.touches)
            if (!next_.Find(t.id))
                events_.push_back({at, t.id, platform::TouchEventPhase::Ended, t.position, real});
        for (const std::string& key : next_.heldButtons)
            keys_.push_back({at, key, real});
    }
    last_ = next_;
    return next_;
}

std::string TouchScriptJson(const std::vector<platform::TouchEvent>& events,
                            const std::vector<platform::KeyHold>& keys) {
    static const char* kPhase[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string out = "{\n  \"touches\": [";
    // Positions to nine digits, which read back as the same float: a drag rounded to a tenth of
    // a pixel turns the view (or moves a slider) a little less, and the replay drifts.
    for (size_t i = 0; i < events.size(); ++i) {
        const platform::TouchEvent& e = events[i];
        const std::string real = e.real >= 0 ? fmt::format(", \"real\": {:.6f}", e.real) : "";
        out += fmt::format(
            "{}\n    {{\"time\": {:.6f}{}, \"id\": {}, \"phase\": \"{}\", \"position\": "
            "[{:.9g}, {:.9g}]}}",
            i ? "," : "", e.time, real, e.id, kPhase[static_cast<int>(e.phase)], e.position.x,
            e.position.y);
    }
    out += "\n  ]";
    if (!keys.empty()) {
        out += ",\n  \"keys\": [";
        for (size_t i = 0; i < keys.size(); ++i)
            out += fmt::format(
                "{}\n    {{\"time\": {:.6f}{}, \"key\": {}}}", i ? "," : "", keys[i].time,
                keys[i].real >= 0 ? fmt::format(", \"real\": {:.6f}", keys[i].real) : "",
                nlohmann::json(keys[i].key).dump());
        out += "\n  ]";
    }
    out += "\n}\n";
    return out;
}

}  // namespace game::autoplay
