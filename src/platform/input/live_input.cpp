/*
 * Collects window events into the current fingers, mouse position, held buttons and typed text,
 * which Sample copies into one frame. The mouse shares the finger list as id 0, so press and
 * release follow the same path as touches. Each finger's down and sampled flags decide whether a
 * lift removes it at once or after the next sample.
 */
#include "platform/input/live_input.h"

#include <algorithm>

namespace platform {

LiveInput::Finger* LiveInput::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.point.id == id) return &f;
    return nullptr;
}

void LiveInput::PointerMoved(Vec2 position) {
    mouse_ = position;
    if (Finger* f = FindFinger(0); f && f->down) f->point.position = position;
}

void LiveInput::PointerPressed(Vec2 position) {
    mouse_ = position;
    TouchDown(0, position);
}

void LiveInput::PointerReleased(Vec2 position) {
    mouse_ = position;
    TouchUp(0, position);
}

void LiveInput::PointerLeft() {
    mouse_.reset();
}

// A finger lifted but not yet sampled is still listed; pressing it again revives that entry,
// keeping ids unique.
void LiveInput::TouchDown(int id, Vec2 position) {
    if (Finger* f = FindFinger(id)) {
        f->point.position = position;
        f->down = true;
        return;
    }
    fingers_.push_back({{id, position}, true, false});
}

void LiveInput::TouchMoved(int id, Vec2 position) {
    if (Finger* f = FindFinger(id); f && f->down) f->point.position = position;
}

void LiveInput::TouchUp(int id, Vec2 position) {
    Finger* f = FindFinger(id);
    if (!f) return;
    f->point.position = position;
    f->down = false;
    // A touch no frame has seen yet stays for the next sample, so the tap is not lost.
    if (f->sampled) std::erase_if(fingers_, [id](const Finger& g) { return g.point.id == id; });
}

void LiveInput::ReleaseAll() {
    fingers_.clear();
}

void LiveInput::ButtonChanged(std::string_view name, bool held) {
    auto it = std::find(held_.begin(), held_.end(), name);
    if (held && it == held_.end()) held_.emplace_back(name);
    if (!held && it != held_.end()) held_.erase(it);
}

void LiveInput::Typed(std::string_view text) {
    typed_ += text;
}

InputFrame LiveInput::Sample(const Time&) {
    InputFrame f;
    for (Finger& finger : fingers_) {
        f.touches.push_back(finger.point);
        finger.sampled = true;
    }
    // Fingers lifted before this sample have now been reported once, so they go.
    std::erase_if(fingers_, [](const Finger& g) { return !g.down; });
    // A quick click reported as touch 0 suppresses hover for this frame, even though the button is
    // already up.
    if (mouse_ && !f.Find(0)) f.hover = mouse_;
    f.heldButtons = held_;
    f.typedText = std::move(typed_);
    // A moved-from string has unspecified contents, so it is cleared explicitly.
    typed_.clear();
    return f;
}

}  // namespace platform
