// track_pad.h: a touch area of the screen that reports whether a finger pressed on it is still
// down (the drag surface of the aim view). It needs a raycast-target graphic on its object
// (an invisible Image will do) to receive the press.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class TrackPad final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// A pointer went down on the pad and has not been lifted.
    bool pressed() const { return pressedPointers_ > 0; }
    /// Where the last press on the pad began, screen pixels.
    Vec2 pressPosition() const { return pressPosition_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { pressedPointers_ = 0; }

private:
    int pressedPointers_ = 0;
    Vec2 pressPosition_;
};

}  // namespace platform
