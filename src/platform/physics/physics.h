// physics.h: the physics layer in one include, and `Physics`, static helpers for code that holds
// an Engine (they reach the engine's PhysicsWorld, creating it if needed).
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joints.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"

namespace platform {

// Each helper looks up the engine's world and forwards to it, so the struct holds no state of its
// own.
struct Physics {
    static constexpr int kDefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;
    static constexpr int kAllLayers = PhysicsWorld::kAllLayers;
    // A mask, not a layer number: bit 2 is set, value 4, for the built-in layer 2 "Ignore
    // Raycast".
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    static PhysicsWorld& World(Engine& engine) { return engine.Module<PhysicsWorld>(); }

    // Chosen when the fourth argument is a RaycastHit; the distance and the mask then move one
    // place back.
    static bool Raycast(Engine& engine, Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World(engine).Raycast(origin, direction, hit, maxDistance, mask, triggers);
    }
    // The fourth argument is the distance. A lone mask in that place, such as 1 << 8, compiles but
    // is taken as a distance of 256, so give the distance before any mask.
    static std::optional<RaycastHit> Raycast(
        Engine& engine, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World(engine).Raycast(origin, direction, maxDistance, mask, triggers);
    }
    static std::vector<RaycastHit> RaycastAll(
        Engine& engine, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World(engine).RaycastAll(origin, direction, maxDistance, mask, triggers);
    }
    // Defaults to kAllLayers where the raycasts default to kDefaultRaycastLayers, so leaving out
    // the mask does not mean the same thing in both.
    static std::vector<Collider*> OverlapSphere(
        Engine& engine, Vec3 center, float radius, LayerMask mask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World(engine).OverlapSphere(center, radius, mask, triggers);
    }
    static Vec3 gravity(Engine& engine) { return World(engine).gravity(); }
    static void SetGravity(Engine& engine, Vec3 g) { World(engine).SetGravity(g); }
};

}  // namespace platform
