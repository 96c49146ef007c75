/*
 * Builds a queue of complete input frames and plays one per Sample. The helpers copy tail_, change
 * the copy and hand it to Push, which makes it the new tail, so successive calls chain. Sample
 * works from the other end of the queue and keeps the last played frame in current_.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>

namespace platform {

void ScriptedInput::Push(InputFrame frame) {
    for (const TouchPoint& t : frame.touches) {
        auto it = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                               [&](const TouchPoint& s) { return s.id == t.id; });
        if (it == lastSeen_.end())
            lastSeen_.push_back(t);
        else
            it->position = t.position;
    }
    // The tail drops typed text, so frames built from it do not type the same characters again.
    tail_ = frame;
    tail_.typedText.clear();
    queue_.push_back(std::move(frame));
}

void ScriptedInput::Put(InputFrame& f, int finger, Vec2 at) {
    for (TouchPoint& t : f.touches)
        if (t.id == finger) {
            t.position = at;
            return;
        }
    f.touches.push_back({finger, at});
}

void ScriptedInput::Queue(InputFrame frame) {
    Push(std::move(frame));
}

void ScriptedInput::Press(Vec2 at, int finger) {
    InputFrame f = tail_;
    Put(f, finger, at);
    Push(std::move(f));
}

void ScriptedInput::Hold(int frames) {
    for (int i = 0; i < frames; ++i)
        Push(tail_);
}

// Each step is computed from the start, so rounding does not build up: from x 100, a delta of 30
// in 3 frames gives 110, 120 and 130. A frame count of zero or less queues nothing.
void ScriptedInput::Drag(Vec2 deltaPixels, int frames, int finger) {
    if (frames <= 0) return;
    Vec2 start;
    if (const TouchPoint* t = tail_.Find(finger))
        start = t->position;
    else
        for (const TouchPoint& s : lastSeen_)
            if (s.id == finger) start = s.position;
    for (int i = 1; i <= frames; ++i) {
        InputFrame f = tail_;
        Put(f, finger, start + deltaPixels * (static_cast<float>(i) / frames));
        Push(std::move(f));
    }
}

void ScriptedInput::Release(int finger) {
    InputFrame f = tail_;
    std::erase_if(f.touches, [finger](const TouchPoint& t) { return t.id == finger; });
    Push(std::move(f));
}

void ScriptedInput::ReleaseAll() {
    InputFrame f = tail_;
    f.touches.clear();
    Push(std::move(f));
}

void ScriptedInput::Tap(Vec2 at, int finger) {
    Press(at, finger);
    Release(finger);
}

// With zero frames or fewer, only the release frame is queued. The erase removes every entry of
// the name, including one already held in the tail.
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
    // Fingers and buttons persist once the queue is empty, but text must be cleared or it would be
    // typed again each frame.
    if (queue_.empty()) {
        current_.typedText.clear();
        return current_;
    }
    current_ = std::move(queue_.front());
    queue_.pop_front();
    return current_;
}

}  // namespace platform
