// scripted_input.h: an input source that plays a queue of per-frame states, for tests and the
// autoplay bot.
//
// Each helper appends frames after the ones already queued, starting from the state the queue
// ends in; when the queue runs dry the last state goes on (a pressed finger stays pressed).
// Pointer semantics are those of a touch: the pointer exists only while the finger is down.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/input/input_source.h"

namespace platform {

class ScriptedInput final : public InputSource {
public:
    /// Appends one frame as given.
    void Queue(InputFrame frame);
    /// One frame with the finger down at `at` (screen pixels).
    void Press(Vec2 at);
    /// `frames` more frames of the current state.
    void Hold(int frames);
    /// Moves the held finger by `deltaPixels` in `frames` equal steps, one per frame.
    void Drag(Vec2 deltaPixels, int frames);
    /// One frame with the finger lifted.
    void Release();
    /// Press at `at` then release on the next frame.
    void Tap(Vec2 at);
    /// Holds a named button for `frames` frames, then releases it for one.
    void HoldButton(std::string_view name, int frames);
    /// One frame typing `text` (the pointer as it is).
    void Type(std::string_view text);
    /// Forgets every queued frame; the current state is kept.
    void Clear();

    /// Frames still queued.
    size_t pending() const { return queue_.size(); }
    /// Where the queue leaves the finger.
    const InputFrame& tail() const { return tail_; }

    InputFrame Sample(const Time& time) override;

private:
    void Push(InputFrame frame);
    std::deque<InputFrame> queue_;
    InputFrame tail_;     // the state after the last queued frame
    InputFrame current_;  // the state of the last sampled frame
};

}  // namespace platform
