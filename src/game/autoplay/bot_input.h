// bot_input.h: the input source a driver (the bot, the monkey) writes: each frame it plays the
// fingers (and keys) the driver decided, and it keeps the touch events they make and the frames a
// key is held, so a run can be replayed as a touch script (`sniper sim --input`).
#pragma once

#include <deque>

#include "platform/input/input_source.h"
#include "platform/input/touch_script.h"

namespace game::autoplay {

class DriverInput final : public platform::InputSource {
public:
    /// The fingers of the next frame.
    void SetNext(platform::InputFrame frame) { next_ = std::move(frame); }
    /// Events are timed from this game second and this real second on (the replay's start).
    void StartRecording(double gameTime, double realTime);
    bool recording() const { return start_ >= 0; }
    /// Every touch event since recording started.
    const std::vector<platform::TouchEvent>& events() const { return events_; }
    /// Every frame a key was held since recording started.
    const std::vector<platform::KeyHold>& keys() const { return keys_; }
    /// The last `n` events.
    std::vector<platform::TouchEvent> LastEvents(size_t n) const;

    platform::InputFrame Sample(const platform::Time& time) override;

private:
    platform::InputFrame next_;
    platform::InputFrame last_;
    double start_ = -1;
    double realStart_ = 0;
    std::vector<platform::TouchEvent> events_;
    std::vector<platform::KeyHold> keys_;
};

/// A touch script document ({"touches": [...]}, and "keys" when a key was held) of `events`.
std::string TouchScriptJson(const std::vector<platform::TouchEvent>& events,
                            const std::vector<platform::KeyHold>& keys = {});

}  // namespace game::autoplay
