#include "platform/input/track_pad.h"

namespace platform {

void TrackPad::OnPointerDown(const PointerEventData& e) {
    ++pressedPointers_;
    pressPosition_ = e.position;
}

void TrackPad::OnPointerUp(const PointerEventData&) {
    if (pressedPointers_ > 0) --pressedPointers_;
}

}  // namespace platform
