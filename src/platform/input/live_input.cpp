#include "platform/input/live_input.h"

#include <algorithm>

namespace platform {

void LiveInput::PointerMoved(Vec2 position) {
    state_.pointerPresent = true;
    state_.pointerPosition = position;
}

void LiveInput::PointerPressed(Vec2 position) {
    PointerMoved(position);
    state_.pointerHeld = true;
    pressedSinceSample_ = true;
}

void LiveInput::PointerReleased(Vec2 position) {
    PointerMoved(position);
    state_.pointerHeld = false;
}

void LiveInput::PointerLeft() {
    state_.pointerPresent = false;
}

void LiveInput::ButtonChanged(std::string_view name, bool held) {
    auto& b = state_.heldButtons;
    auto it = std::find(b.begin(), b.end(), name);
    if (held && it == b.end()) b.emplace_back(name);
    if (!held && it != b.end()) b.erase(it);
}

void LiveInput::Typed(std::string_view text) {
    typed_ += text;
}

InputFrame LiveInput::Sample(const Time&) {
    InputFrame f = state_;
    // A tap that began and ended between two frames still counts as held for one frame.
    if (pressedSinceSample_ && !f.pointerHeld) {
        f.pointerHeld = true;
        f.pointerPresent = true;
    }
    pressedSinceSample_ = false;
    f.typedText = std::move(typed_);
    typed_.clear();
    return f;
}

}  // namespace platform
