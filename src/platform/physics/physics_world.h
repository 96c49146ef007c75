// physics_world.h: the engine module that owns the Bullet world: stepping, queries and contact
// messages.
//
// Created on first use (`engine.Module<PhysicsWorld>()`; colliders and bodies do it themselves).
// One step per FramePhase::FixedStep, i.e. 50 Hz of scaled time after the components' FixedUpdate;
// a time scale of 0 gives no steps. A step:
//   1. settles pending changes (colliders and bodies enabled since the last step, changed shapes);
//   2. pushes the world pose of every static collider, trigger and kinematic body from its
//      transform (and teleports dynamic bodies whose transform was moved by code);
//   3. advances the simulation by one fixed step;
//   4. writes every awake dynamic body's pose back to its transform (parents before children);
//   5. sends OnCollisionEnter / OnTriggerEnter for each pair of colliders that started touching,
//      to every component (enabled or not) of each collider's object and of its Rigidbody's object
//      when that is a different object. A pair touches while Bullet keeps a contact point for it:
//      from about 2 cm apart (where the solver starts to act, so the relative velocity is the one
//      of the impact) until they separate beyond that. A body resting on the ground gets one
//      message, not one per bounce of the solver.
// Messages are collected before any is sent, so a callback may destroy or disable anything; a
// message to a component that is gone or whose object was deactivated meanwhile is dropped.
// Collision messages need a dynamic body on one side, trigger messages a Rigidbody (of any kind).
//
// Queries see the world as of the last step or sync; changes made since (new colliders, changed
// shapes) are settled first, transforms moved since are not (call SyncTransforms for that).
// Masks filter on the layer of the collider's own object. Bullet's broadphase picks the candidates
// and closed-form tests against the box, sphere or capsule decide, so distances are exact.
// Every layer collides with every other; layers only filter queries.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/math/vector.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
namespace detail {
class PhysicsScene;
}

class PhysicsWorld : public EngineModule {
public:
    /// Every layer except 2 ("Ignore Raycast"): the default mask of ray casts.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// m/s², default (0, -9.81, 0).
    Vec3 gravity() const;
    void SetGravity(Vec3 metresPerSecondSquared);
    /// What QueryTriggerInteraction::UseGlobal means; default true.
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// The closest collider along the ray within `maxDistance` metres, or nothing. `direction`
    /// need not be unit length (zero hits nothing). A ray that starts inside a collider does not
    /// hit that collider.
    std::optional<RaycastHit> Raycast(
        Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, filling `hit`; false (and `hit` untouched) when nothing is hit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(
        Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere, each once, in a stable order.
    std::vector<Collider*> OverlapSphere(
        Vec3 center, float radius, LayerMask mask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Pushes transforms into the world now (steps do this themselves).
    void SyncTransforms();
    /// Runs one step of `seconds` now, outside the frame (tools and tests; the engine steps on
    /// its own).
    void Simulate(float seconds);
    /// Steps run so far.
    long long stepCount() const;

    /// Colliders and bodies in the world.
    size_t colliderCount() const;
    size_t bodyCount() const;
    /// The Bullet world itself, for benchmarks and debugging views; do not add objects to it.
    btDiscreteDynamicsWorld& bulletWorld();

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

    /// The engine-wide state behind this module (used by the physics components).
    detail::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace platform
