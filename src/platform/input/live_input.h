// live_input.h: an input source the window feeds as its events arrive; each frame samples the
// state the events left (a touch shorter than a frame is kept down for one frame, so no tap is
// lost).
//
// The mouse is touch 0 while its main button is held and hovers otherwise; the window gives its
// fingers ids from 1 up, each stable while the finger is down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_source.h"

namespace platform {

class LiveInput final : public InputSource {
public:
    /// The mouse moved (screen pixels, origin bottom-left).
    void PointerMoved(Vec2 position);
    /// The main mouse button went down.
    void PointerPressed(Vec2 position);
    void PointerReleased(Vec2 position);
    /// The mouse left the window.
    void PointerLeft();

    /// Finger `id` (1 and up) touched the screen.
    void TouchDown(int id, Vec2 position);
    void TouchMoved(int id, Vec2 position);
    void TouchUp(int id, Vec2 position);
    /// Every finger and the mouse button let go (the window lost focus).
    void ReleaseAll();

    void ButtonChanged(std::string_view name, bool held);
    void Typed(std::string_view text);

    InputFrame Sample(const Time& time) override;

private:
    struct Finger {
        TouchPoint point;
        bool down = true;
        bool sampled = false;  // some frame has seen it down
    };
    Finger* FindFinger(int id);

    std::vector<Finger> fingers_;
    std::optional<Vec2> mouse_;  // over the window
    std::vector<std::string> held_;
    std::string typed_;
};

}  // namespace platform
