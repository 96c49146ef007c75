/*
 * Tracks held pointers by id: a press appends an id only if it is absent, a release erases it, and
 * each press, even a repeated one, moves the press position.
 */
#include "platform/input/track_pad.h"

#include <algorithm>

namespace platform {

void TrackPad::OnPointerDown(const PointerEventData& e) {
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
        pointers_.push_back(e.pointerId);
    pressPosition_ = e.position;
}

void TrackPad::OnPointerUp(const PointerEventData& e) {
    std::erase(pointers_, e.pointerId);
}

}  // namespace platform
