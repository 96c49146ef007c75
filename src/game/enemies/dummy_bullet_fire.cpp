/*
 * Moves an enabled tracer forward each frame and deactivates its object once its lifetime has
 * passed; enabling the object again starts a new flight with a fresh launch time.
 */
#include "game/enemies/dummy_bullet_fire.h"

#include "platform/effects/trail.h"
#include "platform/engine/engine.h"

namespace game::enemies {

void DummyBulletFire::StopFireRoutine() {
    // The handle is emptied after the stop, so a second call finds nothing to stop.
    if (fireRoutine) StopCoroutine(fireRoutine);
    fireRoutine = {};
}

void DummyBulletFire::Fields(platform::FieldVisitor& v) {
    v("firePoint", firePoint);
    v("dummyBulletPrefab", dummyBulletPrefab);
    v("maxSpreadAngle", maxSpreadAngle);
}

void DummyBullet::Fields(platform::FieldVisitor& v) {
    v("trail", trail);
    v("lifeTime", lifeTime);
    v("speed", speed);
}

void DummyBullet::OnEnable() {
    if (platform::TrailRenderer* t = trail.get()) t->Clear();
    launchTime = engine().time().time();
}

void DummyBullet::OnDisable() {
    if (platform::TrailRenderer* t = trail.get()) t->Clear();
    launchTime = 0;
}

void DummyBullet::Update() {
    platform::Transform& self = transform();
    const platform::Vec3 ahead = self.position() + self.forward();
    self.SetPosition(
        platform::MoveTowards(self.position(), ahead, speed * engine().time().deltaTime()));
    // With the default lifeTime of 2, a tracer enabled at 10 s goes on the first frame past 12 s.
    if (engine().time().time() - launchTime > lifeTime) gameObject().SetActive(false);
}

}  // namespace game::enemies
