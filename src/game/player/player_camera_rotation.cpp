/*
 * Each frame Update adds the scaled axis readings, or the edge-zone rate in place of the
 * horizontal one, to the wanted angles and slerps the local rotation toward them. BeginDrag and
 * EndDrag do not turn the view themselves; they set the flag that Update tests. Both zones share
 * that flag and one rate, whose size is fixed in Start and whose sign comes from the last
 * BeginDrag.
 */
#include "game/player/player_camera_rotation.h"

#include <cmath>

#include "game/core/strings_script.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/track_pad.h"

namespace game::player {

using core::StringsScript;

void PlayerCameraRotation::Fields(platform::FieldVisitor& v) {
    v("trackPad", trackPad);
    v("turnSpeed", turnSpeed);
    v("DampingSpeed", DampingSpeed);
    v("X_Restrictoins", X_Restrictoins);
    v("Y_Restrictions", Y_Restrictions);
    v("yaw", yaw);
    v("pitch", pitch);
    v("InAutoDragZone", InAutoDragZone);
    v("DragValue", DragValue);
    v("RightSlider", RightSlider);
    v("LeftSlider", LeftSlider);
}

const platform::MethodTable& PlayerCameraRotation::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&PlayerCameraRotation::BeginDrag>("BeginDrag"),
        platform::Method<&PlayerCameraRotation::EndDrag>("EndDrag"),
    }};
    return table;
}

void PlayerCameraRotation::Start() {
    finalDragValue_ = DragValue;
}

void PlayerCameraRotation::Update() {
    platform::Input& input = engine().Module<platform::Input>();
    const float s = engine().prefs().GetFloat(StringsScript::Pref_Sensitivty, 0.f);
    turnSpeed = s;
    const bool zoneTurning = InAutoDragZone && trackPad && trackPad->pressed();
    // The zone rate is added per frame: at sensitivity 0.1, a rate of -10 moves yaw by -1 degree
    // each frame.
    const float h = zoneTurning ? finalDragValue_ : input.GetAxisRaw(StringsScript::Input_Mouse_X);
    yaw += s * h;
    pitch -= s * input.GetAxisRaw(StringsScript::Input_Mouse_Y);
    // Clamping the stored angles keeps excess from building up: at a limit of 60, a further +5
    // stays at 60 and the next -5 gives 55.
    yaw = platform::Clamp(yaw, X_Restrictoins.Min, X_Restrictoins.Max);
    pitch = platform::Clamp(pitch, Y_Restrictions.Min, Y_Restrictions.Max);
    const platform::Quat wanted = platform::Quat::Euler(pitch, yaw, 0);
    platform::Transform& view = transform();
    view.SetLocalRotation(
        platform::Slerp(view.localRotation(), wanted, DampingSpeed * engine().time().deltaTime()));
}

void PlayerCameraRotation::BeginDrag(bool IsLeft) {
    InAutoDragZone = true;
    // Taking the magnitude first makes the sign independent of the previous drag.
    finalDragValue_ = IsLeft ? -std::fabs(finalDragValue_) : std::fabs(finalDragValue_);
    if (platform::AnimationPlayer* slider = (IsLeft ? LeftSlider : RightSlider).get())
        slider->Play(StringsScript::Anim_Intro);
}

void PlayerCameraRotation::EndDrag(bool IsLeft) {
    InAutoDragZone = false;
    if (platform::AnimationPlayer* slider = (IsLeft ? LeftSlider : RightSlider).get())
        slider->Play(StringsScript::Anim_Outer);
}

}  // namespace game::player
