#include "platform/input/scripted_input.h"

#include <algorithm>

namespace platform {

void ScriptedInput::Push(InputFrame frame) {
    tail_ = frame;
    tail_.typedText.clear();
    queue_.push_back(std::move(frame));
}

void ScriptedInput::Queue(InputFrame frame) {
    Push(std::move(frame));
}

void ScriptedInput::Press(Vec2 at) {
    InputFrame f = tail_;
    f.pointerPresent = true;
    f.pointerHeld = true;
    f.pointerPosition = at;
    Push(std::move(f));
}

void ScriptedInput::Hold(int frames) {
    for (int i = 0; i < frames; ++i)
        Push(tail_);
}

void ScriptedInput::Drag(Vec2 deltaPixels, int frames) {
    if (frames <= 0) return;
    Vec2 start = tail_.pointerPosition;
    for (int i = 1; i <= frames; ++i) {
        InputFrame f = tail_;
        f.pointerPresent = true;
        f.pointerHeld = true;
        f.pointerPosition = start + deltaPixels * (static_cast<float>(i) / frames);
        Push(std::move(f));
    }
}

void ScriptedInput::Release() {
    InputFrame f = tail_;
    f.pointerHeld = false;
    f.pointerPresent = false;
    Push(std::move(f));
}

void ScriptedInput::Tap(Vec2 at) {
    Press(at);
    Release();
}

void ScriptedInput::HoldButton(std::string_view name, int frames) {
    InputFrame f = tail_;
    f.heldButtons.emplace_back(name);
    for (int i = 0; i < frames; ++i)
        Push(f);
    std::erase(f.heldButtons, std::string(name));
    Push(std::move(f));
}

void ScriptedInput::Type(std::string_view text) {
    InputFrame f = tail_;
    f.typedText = std::string(text);
    Push(std::move(f));
}

void ScriptedInput::Clear() {
    queue_.clear();
    tail_ = current_;
}

InputFrame ScriptedInput::Sample(const Time&) {
    if (queue_.empty()) {
        current_.typedText.clear();
        return current_;
    }
    current_ = std::move(queue_.front());
    queue_.pop_front();
    return current_;
}

}  // namespace platform
