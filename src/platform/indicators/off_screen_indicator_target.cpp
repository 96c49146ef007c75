/*
 * Connects scene components to the Indicators module. Targets join its list when enabled and leave
 * it when disabled, and OffScreenIndicator passes on the camera together with its projection
 * settings.
 */
#include "platform/indicators/off_screen_indicator_target.h"

#include "platform/engine/engine.h"
#include "platform/indicators/indicators.h"

namespace platform {

Vec3 OffScreenIndicatorTarget::WorldPoint() const {
    // The offset is added along world axes, so turning or scaling the object does not change it.
    return transform().position() + offset;
}

void OffScreenIndicatorTarget::Fields(FieldVisitor& v) {
    v("showOnScreen", showOnScreen);
    v("showOffScreen", showOffScreen);
    v("color", color);
    v("icon", icon);
    v("offset", offset);
}

void OffScreenIndicatorTarget::OnEnable() {
    engine().Module<Indicators>().Register(*this);
}

void OffScreenIndicatorTarget::OnDisable() {
    // Looks the module up without requiring it, and does nothing when there is none to leave.
    if (auto* m = engine().FindModule<Indicators>()) m->Unregister(*this);
}

void OffScreenIndicator::Fields(FieldVisitor& v) {
    v("playerCamera", playerCamera_);
    v("fieldOfView", fieldOfView);
    v("edgeMargin", edgeMargin);
}

void OffScreenIndicator::Awake() {
    // Hands the camera stored in the scene to the module.
    SetCamera(playerCamera_.get());
}

void OffScreenIndicator::SetCamera(GameObject* camera) {
    playerCamera_ = RefTo(camera);
    Indicators& m = engine().Module<Indicators>();
    // The settings are copied only here, so a later change to these fields takes effect at the
    // next SetCamera call.
    m.fieldOfView = fieldOfView;
    m.edgeMargin = edgeMargin;
    m.SetCamera(camera);
}

GameObject* OffScreenIndicator::camera() const {
    return playerCamera_.get();
}

}  // namespace platform
