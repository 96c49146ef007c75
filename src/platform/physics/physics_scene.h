// physics_scene.h: the machinery behind PhysicsWorld and the physics components (internal to the
// physics layer; game code includes physics.h).
//
// Each component keeps its Bullet state in a "link" owned by the component; the scene owns the
// Bullet world and the lists of registered components. Structural work (placing colliders into
// bodies, rebuilding compound shapes, re-adding bodies so that their pairs are filtered afresh,
// building joints) is queued and settled in Flush(), which runs before every step and every query.
// Removals happen at once, so nothing in the world ever points at a component that is gone.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;
class Engine;
class Joint;
class Rigidbody;
class Transform;

namespace detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform MakeBtTransform(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

/// A transform's world pose (its kept world values).
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    bool SamePlacement(const WorldPose& o) const {
        return position == o.position && rotation == o.rotation;
    }
};
/// The transforms from `t` up to its root.
using TransformChain = std::vector<const Transform*>;
WorldPose ComputeWorldPose(const Transform& t);
/// As above; `chainChanged` tells whether the parents differ from `chain`.
WorldPose ComputeWorldPose(const Transform& t, const TransformChain& chain, bool& chainChanged);
TransformChain ChainOf(const Transform& t);

/// btCollisionObject user index: what the user pointer points at.
enum ObjectTag : int { kColliderTag = 1, kBodyTag = 2 };

class PhysicsScene;

/// What the step last did for a kinematic object, so that a step in which nothing it depends on
/// changed repeats it without the arithmetic (the results are the bits the arithmetic gives).
struct StepCache {
    /// The bounds in the broadphase were computed from `boundsPose` and `boundsShape`.
    bool boundsValid = false;
    btTransform boundsPose = btTransform::getIdentity();
    const btCollisionShape* boundsShape = nullptr;
    /// The velocities were derived from a step of `motionStep` s that did not move it from
    /// `motionPose`.
    bool motionValid = false;
    btTransform motionPose = btTransform::getIdentity();
    btScalar motionStep = 0;
    btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    /// A moving body's damping and predicted pose left its velocities as they were and its
    /// predicted pose at `predicted`, over a step of `predictStep` s from `predictPose`.
    bool predictValid = false;
    btTransform predictPose = btTransform::getIdentity();
    btTransform predicted = btTransform::getIdentity();
    btScalar predictStep = 0;
    btVector3 predictLinear{0, 0, 0}, predictAngular{0, 0, 0};
    btScalar predictDamping[2] = {0, 0};
    /// Forget all (a new proxy, whose bounds are those of the add).
    void Reset() { boundsValid = motionValid = predictValid = false; }
};

struct ColliderLink {
    uint32_t id = 0;
    PhysicsScene* scene = nullptr;  // set while registered
    bool queued = false;
    bool placed = false;
    /// The body it moves with (part of its compound when childIndex >= 0, else a follower).
    Rigidbody* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    /// Its own world object when it is not part of a compound.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    Vec3 builtScale = Vec3::One();
    float volume = 0;
    TransformChain chain;
    WorldPose pose;
    /// Pose of the shape in its body's object frame (compound members).
    Vec3 relPosition;
    Quat relRotation;
    StepCache stepCache;
};

struct BodyLink {
    BodyLink();
    PhysicsScene* scene = nullptr;
    bool queued = false;
    bool inWorld = false;
    btCompoundShape compound;
    std::unique_ptr<btRigidBody> rb;
    /// Solid colliders, in compound child order.
    std::vector<Collider*> solids;
    /// Trigger colliders that move with the body.
    std::vector<Collider*> followers;
    std::vector<Joint*> joints;
    /// Centre of mass in the object's frame (unscaled).
    Vec3 com;
    /// The body uses its single collider's shape directly instead of the compound.
    bool directShape = false;
    WorldPose pose;
    Vec3 preStepVelocity;
    StepCache stepCache;
};

struct JointLink {
    PhysicsScene* scene = nullptr;
    bool waiting = false;
    /// Broke under load; never rebuilt (its component is being destroyed).
    bool broken = false;
    /// A connected body was given; when it is gone the joint holds nothing.
    bool connectedWasSet = false;
    std::unique_ptr<btTypedConstraint> constraint;
    /// The bodies it holds (b is nullptr for the world), while it holds.
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    /// Joint frames in a's object frame and in b's object frame (or the world).
    btTransform frameA, frameB;
};

class PhysicsScene {
public:
    explicit PhysicsScene(Engine& engine);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    Engine& engine() const { return engine_; }

    // Components report here.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    /// Mass, kinematic flag or motion settings changed.
    void BodySettingsChanged(Rigidbody& b, bool refilterPairs);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);

    static Rigidbody* AttachedBodyOf(const Collider& c);
    static bool IsDynamic(const Rigidbody* b);
    static bool IsRegistered(const Rigidbody& b);
    static btRigidBody& BulletBody(Rigidbody& b);
    static const BodyLink& LinkOf(const Rigidbody& b);
    static const ColliderLink& LinkOf(const Collider& c);
    static const JointLink& LinkOf(const Joint& j);

    void Flush();
    void SyncTransforms();
    /// Pushes one body's transform (and its triggers') into the world now.
    void SyncBodyNow(Rigidbody& b);
    void Step(float seconds);
    void Shutdown();

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                         bool hitTriggers);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    bool queriesHitTriggers = true;
    long long steps() const { return steps_; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    /// The collider behind a hit on `object` (child `index` of a compound).
    static Collider* ColliderAt(const btCollisionObject* object, int index);
    /// The step cache of one of the scene's objects.
    static StepCache* StepCacheOf(const btCollisionObject* object);

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    void Queue(Collider& c);
    void Queue(Rigidbody& b);
    void Place(Collider& c);
    void Unplace(Collider& c);
    void RebuildCompound(Rigidbody& b);
    void RefreshBody(Rigidbody& b);
    void ApplyBodySettings(Rigidbody& b);
    void PlaceStandalone(Collider& c, const WorldPose& pose);
    void SyncStandalone(Collider& c, const WorldPose& pose);
    void SyncBody(Rigidbody& b);
    void WriteBack();
    void BuildWaitingJoints();
    bool BuildJoint(Joint& j);
    void DropConstraint(Joint& j);
    void DropConstraintsOf(Rigidbody& b);
    void CheckBrokenJoints(float seconds);
    void DispatchContacts();
    float ClampRayLength(Vec3 origin, float maxDistance) const;
    static RaycastHit MakeHit(Collider* c, Vec3 origin, Vec3 direction, float distance,
                              const btVector3& normal);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;  // a SteppingWorld
    PairFilter filter_;
    Vec3 gravity_{0, -9.81f, 0};

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingBodies_;
    bool jointsWaiting_ = false;
    /// Collider pairs in contact after the last step (PairKey), sorted.
    std::vector<uint64_t> touching_;
    std::vector<uint64_t> touchingNow_;
    /// The transforms read by the current SyncTransforms pass.
    std::vector<Transform*> marked_;
    /// The nodes a nearest-hit ray walk has yet to visit.
    std::vector<const btDbvtNode*> rayWalk_;
    uint32_t nextColliderId_ = 1;
    long long steps_ = 0;
    bool shutDown_ = false;
};

}  // namespace detail
}  // namespace platform
