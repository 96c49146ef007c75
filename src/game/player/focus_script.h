// focus_script.h: a zoom-on-target effect. While a ray along the object's forward direction
// (with the firing system's spread, range and mask) sees something a shot would act on, the
// focus camera's field of view eases toward `Zoomvalue` and `Focustransform` rolls toward
// -180 degrees; otherwise the view eases back toward `NormalZoomValue`. Once the view reaches
// `Zoomvalue` the effect has focused and stops for good. It rests while a scope zoom is due.
#pragma once

#include "platform/engine/component.h"

namespace platform {
class Camera;
}

namespace game::player {

class FiringSystem;

class FocusScript : public platform::Component {
public:
    platform::Ref<FiringSystem> firingSystem;
    platform::Ref<platform::Camera> FocusCamera;
    platform::Ref<platform::GameObject> Focustransform;
    /// Field of view without a target, degrees.
    float NormalZoomValue = 60;
    /// Field of view on a target, degrees.
    float Zoomvalue = 30;
    /// Degrees of field of view per second.
    float ZoomSpeed = 20;
    /// The view has reached `Zoomvalue`; the effect has stopped.
    bool IsFocused = false;
    /// A target has been seen.
    bool IsPlayed = false;

    void Update() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    bool SeesTarget();
};

}  // namespace game::player
