// input_source.h: where the input module's per-frame state comes from (a script in tests and
// the autoplay bot, the window's mouse and touch in the player's build).
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace platform {

class Time;

/// The raw state of one frame.
struct InputFrame {
    /// A pointer exists: a finger is down, or a mouse is over the window.
    bool pointerPresent = false;
    /// The finger is down or the main mouse button is held ("Fire1").
    bool pointerHeld = false;
    /// Screen pixels, origin bottom-left.
    Vec2 pointerPosition;
    /// Named buttons held besides the pointer (keyboard keys mapped by the window).
    std::vector<std::string> heldButtons;
    /// Characters typed during the frame.
    std::string typedText;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    /// The state for the frame that is starting.
    virtual InputFrame Sample(const Time& time) = 0;
};

}  // namespace platform
