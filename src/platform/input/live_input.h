// live_input.h: an input source the window feeds as its events arrive; each frame samples the
// state the events left (presses shorter than a frame are kept for one frame so none is lost).
#pragma once

#include <string>
#include <string_view>

#include "platform/input/input_source.h"

namespace platform {

class LiveInput final : public InputSource {
public:
    /// The pointer moved (screen pixels, origin bottom-left).
    void PointerMoved(Vec2 position);
    void PointerPressed(Vec2 position);
    void PointerReleased(Vec2 position);
    /// The mouse left the window (a touch screen: the finger lifted).
    void PointerLeft();
    void ButtonChanged(std::string_view name, bool held);
    void Typed(std::string_view text);

    InputFrame Sample(const Time& time) override;

private:
    InputFrame state_;
    std::string typed_;
    bool pressedSinceSample_ = false;
};

}  // namespace platform
