// input_source.h: where the input module's per-frame state comes from (a script in tests and
// the autoplay bot, the window's mouse and touch in the player's build).
//
// A source reports only what is down: the touches (fingers, and the mouse while its main button
// is held, as touch 0), a hovering mouse, held named buttons and typed text. The input module
// derives each touch's phase (began, moved, stationary, ended) by comparing frames, so every
// source gets the same rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace platform {

class Time;

/// One finger on the screen (or the mouse with its main button held).
struct TouchPoint {
    /// Stable while the finger is down; 0 is the mouse (or the first finger of a script).
    int id = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position;
};

/// The raw state of one frame.
struct InputFrame {
    /// Every finger down, each id at most once.
    std::vector<TouchPoint> touches;
    /// A mouse over the window with no button held (screen pixels); none on a touch screen.
    std::optional<Vec2> hover;
    /// Named buttons held (keyboard keys mapped by the window, "Fire1" among them).
    std::vector<std::string> heldButtons;
    /// Characters typed during the frame.
    std::string typedText;

    /// The touch with `id`, or nullptr.
    const TouchPoint* Find(int id) const {
        for (const TouchPoint& t : touches)
            if (t.id == id) return &t;
        return nullptr;
    }
};

class InputSource {
public:
    virtual ~InputSource() = default;
    /// The state for the frame that is starting.
    virtual InputFrame Sample(const Time& time) = 0;
};

}  // namespace platform
