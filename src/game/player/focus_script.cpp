/*
 * Eases a camera's field of view in while a ray finds a target and back out while it does not.
 * Update asks SeesTarget on each frame and picks the direction of the zoom from the answer. Once
 * IsFocused is set, Update returns at the top, and nothing here clears it again.
 */
#include "game/player/focus_script.h"

#include "game/core/game_math.h"
#include "game/core/strings_script.h"
#include "game/player/firing_system.h"
#include "platform/camera/camera.h"
#include "platform/physics/physics.h"

namespace game::player {

using core::StringsScript;

void FocusScript::Fields(platform::FieldVisitor& v) {
    v("firingSystem", firingSystem);
    v("FocusCamera", FocusCamera);
    v("Focustransform", Focustransform);
    v("NormalZoomValue", NormalZoomValue);
    v("Zoomvalue", Zoomvalue);
    v("ZoomSpeed", ZoomSpeed);
    v("IsFocused", IsFocused);
    v("IsPlayed", IsPlayed);
}

bool FocusScript::SeesTarget() {
    FiringSystem* firing = firingSystem.get();
    // Without a firing system there is no range or mask to cast with, so the view just eases back
    // to normal.
    if (!firing) return false;
    platform::Random& random = engine().random();
    // The spread is drawn anew on each call, so near a target's edge the answer, and with it the
    // zoom direction, can change from frame to frame.
    const float u = random.Range(-firing->inaccuracy, firing->inaccuracy);
    const float v = random.Range(-firing->inaccuracy, firing->inaccuracy);
    const platform::Transform& t = transform();
    const platform::Vec3 direction =
        core::NormalizeOrZero(t.forward() + t.up() * u + t.right() * v);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(engine(), t.position(), direction, hit, firing->range,
                                    firing->mask) ||
        !hit.gameObject)
        return false;
    for (std::string_view tag :
         {StringsScript::Tag_Explosive, StringsScript::Tag_Intreactable, StringsScript::Tag_Hostage,
          StringsScript::Tag_Enemy, StringsScript::Tag_EnemyHead})
        if (hit.gameObject->CompareTag(tag)) return true;
    return false;
}

void FocusScript::Update() {
    FiringSystem* firing = firingSystem.get();
    if ((firing && firing->ZoomerMode) || IsFocused) return;
    platform::Camera* camera = FocusCamera.get();
    // At a ZoomSpeed of 20, going from 60 to 30 degrees takes 1.5 seconds of unbroken sight. The
    // roll below uses three times this step and covers 90 degrees in that time.
    const float step = ZoomSpeed * engine().time().deltaTime();
    if (!SeesTarget()) {
        if (camera)
            camera->fieldOfView = core::MoveTowards(camera->fieldOfView, NormalZoomValue, step);
        return;
    }
    IsPlayed = true;
    if (platform::GameObject* roll = Focustransform.get()) {
        platform::Vec3 angles = roll->transform().localEulerAngles();
        // Read as -180..180, so a finished roll (180 = -180) stays where it is.
        const float z = angles.z >= 180.f ? angles.z - 360.f : angles.z;
        angles.z = core::MoveTowards(z, -180.f, 3.f * step);
        roll->transform().SetLocalEulerAngles(angles);
    }
    if (!camera) return;
    camera->fieldOfView = core::MoveTowards(camera->fieldOfView, Zoomvalue, step);
    // The exact comparison relies on MoveTowards landing on the target value itself instead of
    // stepping past it.
    if (camera->fieldOfView == Zoomvalue) IsFocused = true;
}

}  // namespace game::player
