/*
 * Turns accumulated drag input into eased yaw and pitch on the components' own transforms. Each
 * frame a rotator adds the scaled axis to its running angle, passes it through Limit, and hands
 * the result to EasedToward, which needs the start pose captured in Start. The settings component
 * feeds in from the side by overwriting the sensitivities that the next Update reads.
 */
#include "game/player/legacy_rotators.h"

#include <cmath>

#include "game/core/strings_script.h"
#include "game/player/mission_links.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"

namespace game::player {

using core::StringsScript;
using platform::Quat;
using platform::Vec3;

void DragRotator::Start() {
    startRotation_ = transform().localRotation();
}

// Warn once past a limit, then wrap and clamp the angle.
float DragRotator::Limit(float angle, float lo, float hi) {
    // The angle is tested before wrapping, so with limits of -360 and 360 an angle of 365 warns,
    // then wraps to 5 and passes the clamp, while with limits of -70 and 70 an angle of 75 warns
    // and stops at 70. With vibration off the flag stays clear, so no delay is started.
    if ((angle < lo || angle > hi) && !warningPending_ && VibrationOn(engine())) {
        warningPending_ = true;
        engine().Module<platform::Haptics>().Warning();
        // The call is made by name, so the string must match the entry in each rotator's method
        // table.
        Invoke("ResetWarningDelay", WarningDelayTime);
    }
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return platform::Clamp(angle, lo, hi);
}

// The target is built from the start pose, not the current one, so the angle is absolute and does
// not compound. At 60 frames per second the step covers 5/60, about a twelfth, of the remaining
// turn.
Vec3 DragRotator::EasedToward(float angle, Vec3 axis) {
    const Quat wanted = startRotation_ * Quat::AngleAxis(angle, axis);
    return platform::Slerp(transform().localRotation(), wanted, 5.f * engine().time().deltaTime())
        .EulerAngles();
}

void playerrotate::Fields(platform::FieldVisitor& v) {
    v("sensitivityX", sensitivityX);
    v("minimumX", minimumX);
    v("maximumX", maximumX);
    v("WarningDelayTime", WarningDelayTime);
}

const platform::MethodTable& playerrotate::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&playerrotate::ResetWarningDelay>("ResetWarningDelay"),
    }};
    return table;
}

void playerrotate::Update() {
    const float axis = engine().Module<platform::Input>().GetAxis(StringsScript::Input_Mouse_X);
    rotationX_ += axis * sensitivityX;
    rotationX_ = Limit(rotationX_, minimumX, maximumX);
    const Vec3 eased = EasedToward(rotationX_, Vec3::Up());
    platform::Transform& t = transform();
    const Vec3 now = t.localEulerAngles();
    t.SetLocalEulerAngles({now.x, eased.y, now.z});
}

void camerarotate::Fields(platform::FieldVisitor& v) {
    v("sensitivityY", sensitivityY);
    v("minimumY", minimumY);
    v("maximumY", maximumY);
    v("idleSway", idleSway);
    v("WarningDelayTime", WarningDelayTime);
}

const platform::MethodTable& camerarotate::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&camerarotate::ResetWarningDelay>("ResetWarningDelay"),
    }};
    return table;
}

void camerarotate::Update() {
    const float axis = engine().Module<platform::Input>().GetAxis(StringsScript::Input_Mouse_Y);
    rotationY_ += axis * sensitivityY;
    rotationY_ = Limit(rotationY_, minimumY, maximumY);
    // The sway accumulates; the next frame's clamp keeps it inside the limits.
    rotationY_ += idleSway * static_cast<float>(std::sin(engine().time().time()));
    const Vec3 eased = EasedToward(rotationY_, -Vec3::Right());
    platform::Transform& t = transform();
    const Vec3 now = t.localEulerAngles();
    t.SetLocalEulerAngles({eased.x, now.y, now.z});
}

void SensitivitySetting::Fields(platform::FieldVisitor& v) {
    v("GunCameraRotate", GunCameraRotate);
    v("GunCameraPlayerRotate", GunCameraPlayerRotate);
    v("XSensAdd", XSensAdd);
    v("YSensAdd", YSensAdd);
}

const platform::MethodTable& SensitivitySetting::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&SensitivitySetting::SettingSensitivity>("SettingSensitivity"),
    }};
    return table;
}

// Assigns rather than adds, so repeated calls do not build up: an offset of 2 and a value of 4
// give 6 every time. Either rotator may be absent without affecting the other.
void SensitivitySetting::SettingSensitivity(float SensVal) {
    if (playerrotate* yaw = GunCameraPlayerRotate.get()) yaw->sensitivityX = XSensAdd + SensVal;
    if (camerarotate* pitch = GunCameraRotate.get()) pitch->sensitivityY = YSensAdd + SensVal;
}

}  // namespace game::player
