// on_screen_button.h: an on-screen button area of the touch-input kit: while a pointer that
// pressed on it is down, the input module holds the button named `buttonName` ("Fire1"). A press
// on any other control never holds that name, so the fire button is exactly this area.
//
// Like TrackPad it needs a raycast-target graphic on its object (an invisible Image will do);
// both may sit on one object, so one finger both holds the button and drives the pad.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/input/pointer_events.h"

namespace platform {

class OnScreenButton final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// The input button this area holds.
    std::string buttonName = "Fire1";

    /// Some pointer that pressed on the area is still down.
    bool pressed() const { return !pointers_.empty(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    /// A hidden area lets go of its pointers (the button reads as released).
    void OnDisable() override;
    void Fields(FieldVisitor& v) override { v("buttonName", buttonName); }

private:
    std::vector<int> pointers_;
    std::string heldName_;  // the name the pointers hold, should buttonName change meanwhile
};

}  // namespace platform
