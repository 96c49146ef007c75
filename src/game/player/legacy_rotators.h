// legacy_rotators.h: a pair of simple drag rotators, `playerrotate` (yaw about the local up
// axis) and `camerarotate` (pitch, with a slow idle sway), and `SensitivitySetting`, which sets
// both sensitivities from one settings value.
//
// Each rotator accumulates the smoothed drag axis times its sensitivity, keeps the angle inside
// its limits (a push past a limit plays one warning haptic, then none for `WarningDelayTime`
// seconds) and eases its own transform toward the angle, changing only its own axis.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/quaternion.h"

namespace game::player {

/// What both rotators share: the start pose, the limit warning and the eased turn.
class DragRotator : public platform::Component {
public:
    /// Seconds before the limit warning may repeat.
    float WarningDelayTime = 1;

    void ResetWarningDelay() { warningPending_ = false; }

    void Start() override;

protected:
    /// `angle` wrapped and kept inside [lo, hi], warning on a push past a limit.
    float Limit(float angle, float lo, float hi);
    /// The local Euler angles, degrees, eased a step toward the start pose turned `angle` degrees
    /// about `axis`; the caller keeps only its own axis of them.
    platform::Vec3 EasedToward(float angle, platform::Vec3 axis);

private:
    bool warningPending_ = false;
    platform::Quat startRotation_;
};

/// Yaw rotator.
class playerrotate : public DragRotator {
public:
    /// Degrees per unit of axis input.
    float sensitivityX = 6;
    float minimumX = -360;
    float maximumX = 360;

    float rotationX() const { return rotationX_; }

    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    float rotationX_ = 0;
};

/// Pitch rotator.
class camerarotate : public DragRotator {
public:
    float sensitivityY = 6;
    float minimumY = -70;
    float maximumY = 70;
    /// Idle sway amplitude per frame, degrees.
    float idleSway = 0.01f;

    float rotationY() const { return rotationY_; }

    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    float rotationY_ = 0;
};

class SensitivitySetting : public platform::Component {
public:
    platform::Ref<camerarotate> GunCameraRotate;
    platform::Ref<playerrotate> GunCameraPlayerRotate;
    float XSensAdd = 0;
    float YSensAdd = 0;

    /// Both sensitivities from one settings value.
    void SettingSensitivity(float SensVal);

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::player
