/*
 * Moves the camera to one of four framings, each a pair of markers for position and look-at. The
 * four Change methods pass their pair to StartMove, which starts the Move coroutine, and Move
 * calls LooktowardsPoint once per step. The moves share nothing but the camera's transform, which
 * each step reads afresh.
 */
#include "game/menus/camera_focus_scripts.h"

#include <algorithm>

#include "game/core/yield_wait_seconds_script.h"
#include "platform/engine/engine.h"

namespace game::menus {

void CameraFocusScripts::Fields(platform::FieldVisitor& v) {
    v("VDelay", VDelay);
    v("LDelay", LDelay);
    v("NormalFoucs", NormalFoucs);
    v("BodyFoucs", BodyFoucs);
    v("GunFoucs", GunFoucs);
    v("BulletFoucs", BulletFoucs);
    v("NormalFoucsPoints", NormalFoucsPoints);
    v("BodyFoucsPoints", BodyFoucsPoints);
    v("GunFoucsPoints", GunFoucsPoints);
    v("BulletFoucsPoints", BulletFoucsPoints);
}

// The table is built at the first call and shared by all instances. Each string must stay in step
// with what calls the method by name.
const platform::MethodTable& CameraFocusScripts::Methods() const {
    using T = CameraFocusScripts;
    static const platform::MethodTable table{{
        platform::Method<&T::ChangeToNormal>("ChangeToNormal"),
        platform::Method<&T::ChangeToBody>("ChangeToBody"),
        platform::Method<&T::ChangeToGun>("ChangeToGun"),
        platform::Method<&T::ChangeToBullet>("ChangeToBullet"),
    }};
    return table;
}

void CameraFocusScripts::Start() {
    ChangeToNormal();
}

void CameraFocusScripts::ChangeToNormal() {
    StartMove(NormalFoucs, NormalFoucsPoints, false);
}

void CameraFocusScripts::ChangeToBody() {
    StartMove(BodyFoucs, BodyFoucsPoints, false);
}

void CameraFocusScripts::ChangeToGun() {
    StartMove(GunFoucs, GunFoucsPoints, false);
}

void CameraFocusScripts::ChangeToBullet() {
    StartMove(BulletFoucs, BulletFoucsPoints, true);
}

// The only way into Move. With either marker missing no coroutine starts, so the bullet framing
// does not reset the rotation either.
void CameraFocusScripts::StartMove(const platform::Ref<platform::GameObject>& position,
                                   const platform::Ref<platform::GameObject>& lookAt,
                                   bool resetRotation) {
    if (!position || !lookAt) return;
    StartCoroutine(Move(position, lookAt, resetRotation));
}

// Turns by a fraction of the remaining angle, so repeated calls approach the target direction
// without a fixed turning speed.
void CameraFocusScripts::LooktowardsPoint(const platform::GameObject& Point) {
    platform::Transform& camera = transform();
    const platform::Vec3 d = Point.transform().position() - camera.position();
    const float length = d.Length();
    // A camera sitting on the point has no direction to it; the threshold avoids dividing by a
    // length near zero.
    const platform::Vec3 direction = length > 0.00001f ? d / length : platform::Vec3{};
    const float factor = engine().time().deltaTime() * LDelay;
    camera.SetRotation(
        platform::Slerp(camera.rotation(), platform::Quat::LookRotation(direction), factor));
}

// The references are taken by value because the coroutine outlives the call that started it.
// VDelay must be positive, or t never reaches 1 and the loop does not end.
platform::Routine CameraFocusScripts::Move(platform::Ref<platform::GameObject> position,
                                           platform::Ref<platform::GameObject> lookAt,
                                           bool resetRotation) {
    float t = 0;
    while (t < 1) {
        // Resolved again at each step, since a marker may disappear during the wait; the move then
        // ends early.
        platform::GameObject* marker = position.get();
        platform::GameObject* point = lookAt.get();
        if (!marker || !point) break;
        platform::Transform& camera = transform();
        const platform::Vec3 p = camera.position();
        const platform::Vec3 q = marker->transform().position();
        const float before = std::clamp(t, 0.f, 1.f);
        t += VDelay;
        const float after = std::clamp(t, 0.f, 1.f);
        // Turning comes first, so the direction is measured from the position before this step's
        // movement.
        LooktowardsPoint(*point);
        // x and y use the factor from before the increment, z the one after it. With VDelay 0.01
        // the first step leaves x and y alone and moves z by 1% of its distance; on the last step
        // the z factor is clamped to 1, so z lands on the marker.
        camera.SetPosition(
            {p.x + (q.x - p.x) * before, p.y + (q.y - p.y) * before, p.z + (q.z - p.z) * after});
        co_await game::core::YieldWaitSecondsScript::waitForSeconds0_01;
    }
    if (resetRotation) transform().SetRotation(platform::Quat::Identity());
}

}  // namespace game::menus
