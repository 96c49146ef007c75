// dummy_bullet_fire.h: the tracer pair of a human enemy's rifle: the launcher and the tracer.
//
// The launcher is a hook for animation events; a burst launches nothing, since enemy fire is for
// show and its look is the muzzle flash. It matters only in that a dying human disables it. A
// tracer, once activated, flies along its own forward at `speed` and deactivates itself after
// `lifeTime` seconds, clearing its trail each time it starts or stops.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template_ref.h"

namespace platform {
class TrailRenderer;
}

namespace game::enemies {

class DummyBulletFire : public platform::Component {
public:
    /// Where tracers would start.
    platform::Ref<platform::GameObject> firePoint;
    platform::TemplateRef dummyBulletPrefab;
    /// Degrees.
    float maxSpreadAngle = 5;
    std::vector<platform::Ref<platform::GameObject>> firedBullets;

    /// Animation-event hook; launches nothing.
    void FireBulletsBurst(int roundsToFire) { (void)roundsToFire; }
    /// Stops the burst routine, if one is held.
    void StopFireRoutine();

    void Fields(platform::FieldVisitor& v) override;

private:
    platform::RoutineId fireRoutine;
};

class DummyBullet : public platform::Component {
public:
    platform::Ref<platform::TrailRenderer> trail;
    /// Seconds a tracer flies before it deactivates.
    float lifeTime = 2;
    /// Metres per second.
    float speed = 500;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    double launchTime = 0;
};

}  // namespace game::enemies
