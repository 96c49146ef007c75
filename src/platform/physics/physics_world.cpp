/*
 * Passes the world's public calls on to one PhysicsScene, made in the constructor and owned for
 * the module's whole life. Little is decided here: queries turn their trigger mode into a plain
 * yes or no before the scene sees it, and OnPhase picks the frame phase that runs a step. Simulate
 * reaches the same Step as the engine's own phase, only with a length chosen by the caller.
 */
#include "platform/physics/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_scene.h"

namespace platform {

namespace {
// The world setting counts only for UseGlobal, so Collide reports triggers even while the setting
// is off. It is read at each query, so a change applies from the next one.
bool HitsTriggers(const detail::PhysicsScene& scene, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && scene.queriesHitTriggers);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : EngineModule(engine), scene_(std::make_unique<detail::PhysicsScene>(engine)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete PhysicsScene to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return scene_->gravity();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    scene_->SetGravity(g);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return scene_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    scene_->queriesHitTriggers = hit;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggerInteraction triggers) {
    return scene_->Raycast(origin, direction, maxDistance, mask, HitsTriggers(*scene_, triggers));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    // The float in third place selects the overload that returns an optional, so this does not
    // call itself.
    auto found = Raycast(origin, direction, maxDistance, mask, triggers);
    if (!found) return false;
    hit = *found;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    return scene_->RaycastAll(origin, direction, maxDistance, mask,
                              HitsTriggers(*scene_, triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    return scene_->OverlapSphere(center, radius, mask, HitsTriggers(*scene_, triggers));
}

void PhysicsWorld::SyncTransforms() {
    scene_->SyncTransforms();
}

void PhysicsWorld::Simulate(float seconds) {
    scene_->Step(seconds);
}

long long PhysicsWorld::stepCount() const {
    return scene_->steps();
}

size_t PhysicsWorld::colliderCount() const {
    return scene_->colliderCount();
}

size_t PhysicsWorld::bodyCount() const {
    return scene_->bodyCount();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    // Flushes on every call, so a reference kept from an earlier call does not settle later
    // changes.
    scene_->Flush();
    return scene_->world();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) scene_->Step(engine().time().fixedDeltaTime());
}

void PhysicsWorld::OnShutdown() {
    // The scene object itself stays allocated until the destructor, so scene() still returns a
    // valid reference after shutdown.
    scene_->Shutdown();
}

}  // namespace platform
