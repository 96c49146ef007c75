// touch_script.h: a recorded touch script, and an input source that replays it.
//
// The file lists touch events in time order, each with the seconds of game time since the
// replay started, the pointer's id, its phase and its screen position (pixels, origin
// bottom-left):
//
//     {"touches": [{"time": 0.5, "id": 0, "phase": "began", "position": [1160, 120]},
//                  {"time": 0.8, "id": 0, "phase": "moved", "position": [1100, 130]},
//                  {"time": 2.0, "id": 0, "phase": "ended", "position": [1100, 130]}]}
//
// An event may also name "real": the seconds of real (unscaled) time since the replay started;
// it is then applied once both times have come. Game time stands still while the game is paused,
// so only the real time tells when a finger moved on a paused screen (or on an ad over it); the
// drivers' recordings carry both, so a replay applies every event in the frame it was made.
//
// "from": "launch" (optional; "mission" by default) says the times count from the game's launch
// (the first frame) rather than from the start of the first mission, for scripts that also
// operate the menus (the monkey's failure replays).
// "keys" (optional) lists the frames a key is held, in time order, each with its time (and
// "real", as events have it) and the held button's name: {"keys": [{"time": 3.2, "key":
// "Escape"}]} (the phone's back key). Each entry holds its key for one frame; entries of one key
// whose times have both come take one frame each, so a key held over several frames is held as
// long in the replay.
// Phases: "began", "moved", "stationary", "ended", "canceled". The replay starts when Start()
// is called (until then no finger is down) and applies, each frame, every event whose time has
// come; every finger down is a touch of the frame. A finger lifted in the frame it went down
// stays down for that one frame, so a quick tap is never lost, and a finger lifted goes down
// again only in the next frame, so taps that share a time (while the game is paused its time
// stands still) each press and release.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/input/input_source.h"

namespace platform {

enum class TouchEventPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchEvent {
    /// Seconds of game time since the replay started.
    double time = 0;
    int id = 0;
    TouchEventPhase phase = TouchEventPhase::Began;
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Seconds of real (unscaled) time since the replay started; negative when not given.
    double real = -1;
};

enum class TouchScriptStart { Mission, Launch };

/// A key held for one frame.
struct KeyHold {
    /// Seconds of game time since the replay started.
    double time = 0;
    /// The held button's name ("Escape": the phone's back key).
    std::string key;
    /// Seconds of real (unscaled) time since the replay started; negative when not given.
    double real = -1;
};

struct TouchScript {
    /// Where the times count from.
    TouchScriptStart from = TouchScriptStart::Mission;
    std::vector<TouchEvent> touches;
    std::vector<KeyHold> keys;
};

/// Reads a touch script; every problem is listed, naming the file and the entry.
TouchScript ReadTouchScript(const std::filesystem::path& path, std::vector<ContentIssue>& issues);

class TouchScriptInput final : public InputSource {
public:
    explicit TouchScriptInput(TouchScript script) : script_(std::move(script)) {}

    /// Starts the replay at game time `gameTime` and real time `realTime` (the first event counts
    /// from there).
    void Start(double gameTime, double realTime) {
        start_ = gameTime;
        realStart_ = realTime;
    }
    bool started() const { return start_.has_value(); }
    /// Every event has been applied.
    bool finished() const {
        return next_ >= script_.touches.size() && nextKey_ >= script_.keys.size();
    }

    InputFrame Sample(const Time& time) override;

private:
    TouchScript script_;
    std::optional<double> start_;
    double realStart_ = 0;
    size_t next_ = 0;
    size_t nextKey_ = 0;
    std::vector<TouchPoint> down_;
};

}  // namespace platform
