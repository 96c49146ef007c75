// scripted_input.h: an input source that plays a queue of per-frame states, for tests and the
// autoplay bot.
//
// Each helper appends frames after the ones already queued, starting from the state the queue
// ends in; when the queue runs dry the last state goes on (a pressed finger stays pressed).
// Pointer semantics are those of a touch screen: a finger exists only while it is down, and
// fingers are told apart by id (0 unless a helper says otherwise), so a script can hold one
// finger on a control while another drags.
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
    /// One frame with finger `finger` down at `at` (screen pixels); a finger already down moves
    /// there. Other fingers stay as they are.
    void Press(Vec2 at, int finger = 0);
    /// `frames` more frames of the current state.
    void Hold(int frames);
    /// Moves the held finger by `deltaPixels` in `frames` equal steps, one per frame (a finger
    /// that is not down goes down where it was last).
    void Drag(Vec2 deltaPixels, int frames, int finger = 0);
    /// One frame with finger `finger` lifted.
    void Release(int finger = 0);
    /// One frame with every finger lifted.
    void ReleaseAll();
    /// Press at `at` then release on the next frame.
    void Tap(Vec2 at, int finger = 0);
    /// Holds a named button for `frames` frames, then releases it for one.
    void HoldButton(std::string_view name, int frames);
    /// One frame typing `text` (the fingers as they are).
    void Type(std::string_view text);
    /// Forgets every queued frame; the current state is kept.
    void Clear();

    /// Frames still queued.
    size_t pending() const { return queue_.size(); }
    /// Where the queue leaves the fingers.
    const InputFrame& tail() const { return tail_; }

    InputFrame Sample(const Time& time) override;

private:
    void Push(InputFrame frame);
    static void Put(InputFrame& f, int finger, Vec2 at);
    std::deque<InputFrame> queue_;
    InputFrame tail_;                   // the state after the last queued frame
    InputFrame current_;                // the state of the last sampled frame
    std::vector<TouchPoint> lastSeen_;  // where each finger was last down, for Drag
};

}  // namespace platform
