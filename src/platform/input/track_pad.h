// track_pad.h: a touch area of the screen that reports whether a finger pressed on it is still
// down (the drag surface of the aim view). It needs a raycast-target graphic on its object
// (an invisible Image will do) to receive the press.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/input/pointer_events.h"

namespace platform {

class TrackPad final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// A pointer went down on the pad and has not been lifted.
    bool pressed() const { return !pointers_.empty(); }
    /// Where the last press on the pad began, screen pixels.
    Vec2 pressPosition() const { return pressPosition_; }
    /// Ids of the pointers holding the pad, in the order they pressed.
    const std::vector<int>& pointers() const { return pointers_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { pointers_.clear(); }

private:
    std::vector<int> pointers_;
    Vec2 pressPosition_;
};

}  // namespace platform
