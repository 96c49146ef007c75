/*
 * Keeps a Bullet world in step with the engine's colliders, rigid bodies and joints, and answers
 * ray and sphere queries against it. Additions and changes are mostly only queued; Flush then
 * places colliders, rebuilds the bodies they belong to and makes the waiting joints, in that
 * order, since each stage needs the one before. Step flushes, reads moved transforms into Bullet,
 * simulates, writes dynamic bodies back to their transforms, removes broken joints and lastly
 * sends contact messages. The link object behind each component holds its Bullet state, and the
 * user pointer and index of a Bullet object lead back to the component. A collider is either a
 * child shape of its body or has a collision object of its own, which is the case for triggers and
 * for colliders without a body.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_queries.h"

namespace platform::detail {

namespace {

// Below these limits SyncBody takes a child's change of pose relative to its body for rounding.
// Both world poses are computed afresh whenever the body moves, so their difference jitters even
// when the child is fixed to it.
constexpr float kRelativeMoveEpsilon = 1e-5f;
constexpr float kRelativeTurnDegrees = 1e-3f;

// The smaller id goes into the high half, so a pair has one key whichever side comes first: (7, 3)
// and (3, 7) both give 3 << 32 | 7. RemoveCollider takes the two halves apart again to find the
// pairs of one collider.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// A mirrored object has a negative scale, but shapes and volumes are made from sizes. Place uses
// this for those two and keeps the signed scale for the collider's centre, which does have to land
// on the mirrored side.
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Removes the first match and keeps the order of the rest; a value that is not listed changes
// nothing. The order matters for a body's solids, whose positions are the child indices of its
// compound.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// The layer tested is that of the collider's own object, so the parts of one body can answer
// differently to the same mask.
bool Accepts(const Collider& c, LayerMask mask, bool hitTriggers) {
    return (hitTriggers || !c.isTrigger()) && mask.Contains(c.gameObject().layer());
}

/// Calls `visit(collider, shape, worldTransform)` for each accepted collider behind `object`
/// (one for a standalone collider, one per member for a body's compound).
template <class Visit>
void ForEachAcceptedShape(const btCollisionObject* object, LayerMask mask, bool hitTriggers,
                          Visit&& visit) {
    if (object->getUserIndex() == kColliderTag) {
        auto* c = static_cast<Collider*>(object->getUserPointer());
        if (Accepts(*c, mask, hitTriggers))
            visit(c, *object->getCollisionShape(), object->getWorldTransform());
        return;
    }
    if (object->getUserIndex() != kBodyTag) return;
    const BodyLink& bl =
        PhysicsScene::LinkOf(*static_cast<const Rigidbody*>(object->getUserPointer()));
    const btTransform& bodyWorld = object->getWorldTransform();
    // With a direct shape Bullet holds the collider's own shape in place of the compound, and the
    // body's origin is that shape's origin (see RebuildCompound), so the body's transform serves
    // without a child offset.
    if (bl.directShape) {
        if (!bl.solids.empty() && Accepts(*bl.solids.front(), mask, hitTriggers))
            visit(bl.solids.front(), *object->getCollisionShape(), bodyWorld);
        return;
    }
    // Both counts bound the loop because Place appends to the solids before RebuildCompound gives
    // the compound its matching child.
    const int children = bl.compound.getNumChildShapes();
    for (int i = 0; i < children && static_cast<size_t>(i) < bl.solids.size(); ++i)
        if (Accepts(*bl.solids[i], mask, hitTriggers))
            visit(bl.solids[i], *bl.compound.getChildShape(i),
                  bodyWorld * bl.compound.getChildTransform(i));
}

/// Hands every object whose bounds the ray crosses to `onObject`.
template <class OnObject>
struct RayCandidates : btBroadphaseRayCallback {
    OnObject& onObject;
    RayCandidates(const btVector3& direction, btScalar length, OnObject& f) : onObject(f) {
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along would divide by zero, so it gets a huge inverse
            // instead. The sign tells the bounds test which face is entered first: with a negative
            // component the ray enters at the maximum.
            m_rayDirectionInverse[i] =
                direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The bounds test measures along the direction, so this is a distance in metres only
        // because callers pass a unit direction.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        onObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// How far a nearest-hit ray still has to look once it hit at `t`: any shape it could hit at `t`
/// or nearer has bounds that start no farther, give or take rounding, and the slack keeps even a
/// body whose bounds trail its last small move in.
btScalar NearestHitReach(btScalar t) {
    // A hit at 10 m leaves a reach of 10 + 0.5 + 0.1 = 10.6 m. The fixed part covers near hits and
    // the proportional part the rounding that grows with distance.
    return t + btScalar(0.5) + t * btScalar(0.01);
}

/// Hands `onObject` the objects whose bounds the ray crosses before `reach`, as the broadphase's
/// own ray walk would (the same bounds test on the same trees, in the same order), but with
/// `reach` read again at every node: a nearest-hit query that shortens it as it hits skips what
/// lies beyond, which the broadphase's walk, holding the length it started with, would visit
/// only to find farther hits.
template <class OnObject>
void WalkRayWithin(const btDbvtBroadphase& broadphase, const btVector3& from,
                   const btVector3& direction, const btScalar& reach,
                   std::vector<const btDbvtNode*>& stack, OnObject& onObject) {
    // `stack` belongs to the caller only to spare an allocation per ray; it is cleared for each
    // tree. `direction` must be of unit length for `reach` to mean metres.
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < 0;
    }
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar enter;
            // `reach` is a reference to the caller's variable, which `onObject` may have shortened
            // since this node was pushed. Testing when the node is popped, not when it is pushed,
            // is what lets a near hit discard subtrees already waiting on the stack.
            if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, reach)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            onObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
    }
}

// Passes on every object whose bounds meet the box. Bounds are larger than shapes, so the receiver
// still has to make the exact test.
template <class OnObject>
struct BoxCandidates : btBroadphaseAabbCallback {
    OnObject& onObject;
    explicit BoxCandidates(OnObject& f) : onObject(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        onObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The visit starts with `t` itself and ends at the root.
template <class F>
void WalkUp(const Transform& t, F&& visit) {
    for (const Transform* p = &t; p; p = p->parent())
        visit(*p);
}

/// The Rigidbody a collider on `t` belongs to: the nearest registered one at or above it.
Rigidbody* NearestRegisteredBody(const Transform& t) {
    // A Rigidbody that is present but not registered is passed over, so the collider goes to a
    // registered one higher up or to none. When the nearer body registers later, AddBody queues
    // the colliders below it and they are placed anew.
    for (const Transform* p = &t; p; p = p->parent())
        if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>())
            if (PhysicsScene::IsRegistered(*rb)) return rb;
    return nullptr;
}

// Turns a drag per second into the damping Bullet expects. With drag 1 and dt 0.02 a step must
// keep 0.98 of the velocity; 0.98^50 is about 0.364, so the damping is about 0.636, and Bullet's
// (1 - 0.636)^0.02 gives 0.98 again. Once drag * dt reaches 1 the damping is 1 and the velocity is
// gone after one step. The early return also keeps 1 / dt from dividing by zero.
float DragToDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Bullet scales velocity by (1 - d)^dt per step; make that 1 - drag * dt.
    float perStep = 1.f - std::min(1.f, drag * dt);
    return Clamp01(1.f - std::pow(perStep, 1.f / dt));
}

// Builds a frame at `point` whose z axis lies along `axis`, because Bullet's hinge turns about the
// z axis of its frames. The other two axes are any perpendicular pair. An axis too short to give a
// direction falls back to x.
btTransform FrameAlong(Vec3 point, Vec3 axis) {
    btVector3 z = ToBt(axis.Normalized());
    if (z.length2() < 1e-12) z = btVector3(1, 0, 0);
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    // Bullet's matrix constructor takes rows, so the three axes are laid out here to become the
    // columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(point));
}

// Comparing bytes is stricter than comparing numbers: 0 and -0 differ, and so does a change in the
// padding component. For the step cache that errs on the right side, as a false mismatch only
// costs a computation while a false match would change the simulation.
bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, sizeof(btVector3)) == 0;
}

#ifdef SNIPER_VERIFY_STEP_CACHE
// Counts, in builds with the verify switch, how often a cached result was used and how often it
// differed from what Bullet computed. The destructor prints the totals when the thread that owns
// the counter ends.
struct CacheCheck {
    long long boundsHits = 0, boundsWrong = 0, motionHits = 0, motionWrong = 0, motionCalls = 0;
    long long predictHits = 0, predictWrong = 0, rayCalls = 0, rayWrong = 0;
    ~CacheCheck() {
        std::fprintf(
            stderr,
            "step cache: bounds %lld hits %lld wrong; motion %lld calls %lld hits %lld wrong; "
            "predict %lld hits %lld wrong; nearest ray %lld calls %lld wrong\n",
            boundsHits, boundsWrong, motionCalls, motionHits, motionWrong, predictHits,
            predictWrong, rayCalls, rayWrong);
    }
};
thread_local CacheCheck cacheCheck;
#endif

/// Bullet's world with three of its per-step passes repeating, for objects that did not move, what
/// they did the step before instead of computing it again. Everything else, and the
/// order in which the broadphase hears of each object, stays Bullet's own.
class SteppingWorld final : public btDiscreteDynamicsWorld {
public:
    /// `bodies`: the scene's bodies; those in the world are the world's only rigid bodies.
    SteppingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config,
                  const std::vector<Rigidbody*>& bodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {}

    // As Bullet's (with m_forceUpdateAllAabbs off): the bounds of every active object, in world
    // order. An unmoved kinematic object hands the broadphase the bounds it holds, which are the
    // ones the shape would give again.
    void updateAabbs() override {
        btBroadphaseInterface* broadphase = getBroadphase();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isActive()) continue;
            StepCache* cache = PhysicsScene::StepCacheOf(o);
            // Without a cache entry the object is not one of the scene's, and a body that is not
            // kinematic has bounds that also depend on its velocity, so both get Bullet's full
            // computation.
            if (!cache || !o->isKinematicObject()) {
                // A moving body's bounds also cover its predicted pose.
                if (cache) cache->boundsValid = false;
                updateSingleAabb(o);
                continue;
            }
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            // The shape pointer alone does not show a compound edited in place, so code that does
            // that or changes a body's settings has to clear boundsValid, as RebuildCompound,
            // ApplyBodySettings and SyncBody do.
            if (cache->boundsValid && cache->boundsShape == o->getCollisionShape() &&
                SameBits(cache->boundsPose, o->getWorldTransform())) {
                // Copies, not references: updateSingleAabb in the verify build and setAabb below
                // both write to the proxy's own fields.
                const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
#ifdef SNIPER_VERIFY_STEP_CACHE
                ++cacheCheck.boundsHits;
                updateSingleAabb(o);
                if (!SameBits(lo, proxy->m_aabbMin) || !SameBits(hi, proxy->m_aabbMax))
                    ++cacheCheck.boundsWrong;
#endif
                // The call is made even though the bounds are the same, so the broadphase hears of
                // this object at the same point of the pass as without the cache.
                broadphase->setAabb(proxy, lo, hi, m_dispatcher1);
                continue;
            }
            updateSingleAabb(o);
            // Bullet disables an object whose bounds have grown absurdly large instead of handing
            // them to the broadphase, so in that case there is nothing valid to repeat.
            cache->boundsValid = o->getActivationState() != DISABLE_SIMULATION;
            cache->boundsPose = o->getWorldTransform();
            cache->boundsShape = o->getCollisionShape();
        }
    }

    // As Bullet's: each awake kinematic body's velocities from its move over the step. A body that
    // stood still over this step and the one before keeps the velocities that standing still gave.
    // The bodies are independent of each other, so the scene's list serves instead of the world's
    // array of every collision object.
    void saveKinematicState(btScalar timeStep) override {
        for (Rigidbody* b : bodies_) {
            const BodyLink& link = PhysicsScene::LinkOf(*b);
            btRigidBody* body = link.rb.get();
            if (!link.inWorld || body->getActivationState() == ISLAND_SLEEPING ||
                !body->isKinematicObject())
                continue;
            StepCache* cache = PhysicsScene::StepCacheOf(body);
            const btTransform& pose = body->getWorldTransform();
            // All of Bullet's inputs and outputs of this computation have to be as the last pass
            // left them. A velocity set from elsewhere, or an interpolation pose that differs from
            // the current one because the body moved, fails the test and the velocities are
            // derived anew.
            if (cache && cache->motionValid && timeStep == cache->motionStep &&
                SameBits(pose, cache->motionPose) &&
                SameBits(body->getInterpolationWorldTransform(), cache->motionPose) &&
                SameBits(body->getLinearVelocity(), cache->linear) &&
                SameBits(body->getInterpolationLinearVelocity(), cache->linear) &&
                SameBits(body->getAngularVelocity(), cache->angular) &&
                SameBits(body->getInterpolationAngularVelocity(), cache->angular)) {
#ifdef SNIPER_VERIFY_STEP_CACHE
                ++cacheCheck.motionHits;
                body->saveKinematicState(timeStep);
                if (!SameBits(body->getLinearVelocity(), cache->linear) ||
                    !SameBits(body->getAngularVelocity(), cache->angular))
                    ++cacheCheck.motionWrong;
#endif
                continue;
            }
#ifdef SNIPER_VERIFY_STEP_CACHE
            ++cacheCheck.motionCalls;
#endif
            // Has to be read before the call, which moves the interpolation pose up to the current
            // one. Take a body that moves 0.1 m in a 0.02 s step: it gets 5 m/s and is not still.
            // On the next step it stands, gets 0 and is marked valid; from the third step on that
            // result is reused.
            const bool still = SameBits(body->getInterpolationWorldTransform(), pose);
            body->saveKinematicState(timeStep);
            if (!cache) continue;
            // A motion state would supply a new pose inside the call, and a zero step computes
            // nothing, so neither result may be repeated.
            cache->motionValid = still && timeStep != 0 && !body->getMotionState();
            cache->motionPose = body->getWorldTransform();
            cache->motionStep = timeStep;
            cache->linear = body->getLinearVelocity();
            cache->angular = body->getAngularVelocity();
        }
    }

    // As Bullet's: damping and the predicted pose of every moving body, asleep or not. A body that
    // is where it was, with the velocities and damping it had, when damping left its velocities
    // unchanged (a body at rest) would get the same predicted pose again.
    void predictUnconstraintMotion(btScalar timeStep) override {
#ifdef SNIPER_VERIFY_STEP_CACHE
        std::vector<btTransform> bullets = VerifyPredict(timeStep);
        // The destructor runs when the pass below has finished, and compares each body's predicted
        // pose with the one Bullet's own pass gave.
        struct After {
            ~After() {
                for (int i = 0; i < w->m_nonStaticRigidBodies.size(); ++i) {
                    btRigidBody* b = w->m_nonStaticRigidBodies[i];
                    if (!SameBits((*r)[i], b->getInterpolationWorldTransform()))
                        ++cacheCheck.predictWrong;
                }
            }
            SteppingWorld* w;
            std::vector<btTransform>* r;
        } after{this, &bullets};
#endif
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            StepCache* cache = PhysicsScene::StepCacheOf(body);
            if (cache && Predicted(*body, *cache, timeStep)) continue;
            // Taken before damping and prediction overwrite them: these are the inputs the next
            // step will be compared with.
            const btTransform pose = body->getWorldTransform();
            const btVector3 linear = body->getLinearVelocity();
            const btVector3 angular = body->getAngularVelocity();
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            if (!cache) continue;
            // Skipping a body also skips its damping, which is only right when damping did
            // nothing. A body still slowing down therefore never gets a valid entry and is
            // computed each step.
            cache->predictValid = SameBits(linear, body->getLinearVelocity()) &&
                                  SameBits(angular, body->getAngularVelocity());
            cache->predictPose = pose;
            cache->predicted = body->getInterpolationWorldTransform();
            cache->predictStep = timeStep;
            cache->predictLinear = linear;
            cache->predictAngular = angular;
            cache->predictDamping[0] = body->getLinearDamping();
            cache->predictDamping[1] = body->getAngularDamping();
        }
    }

private:
    // The interpolation pose is where Bullet leaves the prediction, so it must still hold the
    // cached one: a skipped body's result is simply what already stands there.
    static bool Predicted(const btRigidBody& body, const StepCache& cache, btScalar timeStep) {
        return cache.predictValid && timeStep == cache.predictStep &&
               body.getLinearDamping() == cache.predictDamping[0] &&
               body.getAngularDamping() == cache.predictDamping[1] &&
               SameBits(body.getWorldTransform(), cache.predictPose) &&
               SameBits(body.getInterpolationWorldTransform(), cache.predicted) &&
               SameBits(body.getLinearVelocity(), cache.predictLinear) &&
               SameBits(body.getAngularVelocity(), cache.predictAngular);
    }

#ifdef SNIPER_VERIFY_STEP_CACHE
    // Runs Bullet's own pass and checks that every body the cache would skip came out unchanged,
    // then puts every body back as it was.
    std::vector<btTransform> VerifyPredict(btScalar timeStep) {
        // Whether a body would be skipped is decided while saving, since Bullet's pass changes the
        // very values that Predicted looks at.
        struct Saved {
            btRigidBody* body;
            btVector3 linear, angular;
            btTransform interpolation;
            bool skip;
        };
        std::vector<Saved> saved;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            StepCache* cache = PhysicsScene::StepCacheOf(b);
            saved.push_back(
                {b, b->getLinearVelocity(), b->getAngularVelocity(),
                 b->getInterpolationWorldTransform(),
                 !b->isStaticOrKinematicObject() && cache && Predicted(*b, *cache, timeStep)});
        }
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        std::vector<btTransform> results;
        for (Saved& s : saved)
            results.push_back(s.body->getInterpolationWorldTransform());
        for (Saved& s : saved) {
            btRigidBody* b = s.body;
            bool same = SameBits(s.linear, b->getLinearVelocity()) &&
                        SameBits(s.angular, b->getAngularVelocity()) &&
                        SameBits(s.interpolation, b->getInterpolationWorldTransform());
            if (s.skip) {
                ++cacheCheck.predictHits;
                if (!same) ++cacheCheck.predictWrong;
            } else if (b->isStaticOrKinematicObject() && !same) {
                ++cacheCheck.predictWrong;  // Bullet touched a body the pass leaves alone
            }
            b->setLinearVelocity(s.linear);
            b->setAngularVelocity(s.angular);
            b->getInterpolationWorldTransform() = s.interpolation;
        }
        return results;
    }
#endif

    // A reference to the scene's live list, so bodies that are added or removed later are seen
    // without telling the world.
    const std::vector<Rigidbody*>& bodies_;
};

}  // namespace

WorldPose ComputeWorldPose(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// Compares the ancestors of `t` with the recorded chain while walking up. A replaced ancestor
// shows as a different pointer, a longer chain as running past the end of the record, and a
// shorter one as a lower final count. The recorded pointers are only compared here, never
// followed, so they may belong to transforms that are gone.
WorldPose ComputeWorldPose(const Transform& t, const TransformChain& chain, bool& chainChanged) {
    size_t count = 0;
    bool changed = false;
    for (const Transform* p = &t; p; p = p->parent(), ++count)
        if (count >= chain.size() || chain[count] != p) changed = true;
    chainChanged = changed || count != chain.size();
    return ComputeWorldPose(t);
}

// The order, from `t` up to the root, is the one ComputeWorldPose compares against.
TransformChain ChainOf(const Transform& t) {
    TransformChain chain;
    WalkUp(t, [&](const Transform& p) { chain.push_back(&p); });
    return chain;
}

// The mass and inertia are placeholders until ApplyBodySettings sets the real ones. There is no
// motion state: poses are written to and read from the body directly, in RefreshBody, SyncBody and
// WriteBack. Below 0.1 m/s and 0.1 rad/s a body may fall asleep.
BodyLink::BodyLink() {
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &compound, btVector3(1, 1, 1));
    rb = std::make_unique<btRigidBody>(info);
    rb->setSleepingThresholds(0.1f, 0.1f);
}

// ---- setup -----------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(Engine& engine) : engine_(engine) {
    // Bullet's default pools (4096 manifolds and pair algorithms) cost more to set up for every
    // engine than a mission ever uses (under 200 of each); beyond the pools Bullet allocates.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to the four objects made above, so they have to exist first
    // and outlive it.
    world_ = std::make_unique<SteppingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get(), bodies_);
    world_->setGravity(ToBt(gravity_));
    // Static colliders are updated one by one when they move; do not sweep them every step.
    world_->setForceUpdateAllAabbs(false);
    // Bullet asks the filter when it creates a pair, not at every step. A change that affects the
    // answer therefore has to take the object out of the world and put it back.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
}

PhysicsScene::~PhysicsScene() {
    if (!shutDown_) Shutdown();
}

// Goes from dependent to depended on: constraints refer to bodies, and bodies' compounds refer to
// the colliders' shapes. Afterwards no link names a scene, so a component removed later finds
// nothing to undo, and the flag set at the end makes later additions, flushes and steps do
// nothing.
void PhysicsScene::Shutdown() {
    for (Joint* j : joints_) {
        DropConstraint(*j);
        j->link_->scene = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        BodyLink& bl = *b->link_;
        if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
        bl.inWorld = false;
        bl.solids.clear();
        bl.followers.clear();
        // With no solids left this empties the compound, so the body keeps no pointer to a shape
        // that its collider may free first.
        RebuildCompound(*b);
        bl.scene = nullptr;
        bl.queued = false;
    }
    for (Collider* c : colliders_) {
        ColliderLink& l = *c->link_;
        if (l.objectInWorld) world_->removeCollisionObject(l.object.get());
        l.objectInWorld = false;
        l.placed = false;
        l.body = nullptr;
        l.childIndex = -1;
        l.scene = nullptr;
        l.queued = false;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    pendingColliders_.clear();
    pendingBodies_.clear();
    touching_.clear();
    shutDown_ = true;
}

// Bodies opt out of the world's gravity in ApplyBodySettings and carry their own, so each one has
// to be given the new value. This also wakes the dynamic ones, which would otherwise sleep on as
// if nothing had changed.
void PhysicsScene::SetGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (Rigidbody* b : bodies_)
        ApplyBodySettings(*b);
}

// ---- static helpers --------------------------------------------------------------------------

Rigidbody* PhysicsScene::AttachedBodyOf(const Collider& c) {
    // Once a collider is placed, the answer is the body it was actually built into. Before that
    // the walk predicts it from the components: the nearest active and enabled Rigidbody at or
    // above the collider.
    const ColliderLink& l = *c.link_;
    if (l.scene && l.placed) return l.body;
    for (const Transform* p = &c.transform(); p; p = p->parent())
        if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool PhysicsScene::IsDynamic(const Rigidbody* b) {
    return b && !b->isKinematic_;
}

bool PhysicsScene::IsRegistered(const Rigidbody& b) {
    return b.link_->scene != nullptr;
}

btRigidBody& PhysicsScene::BulletBody(Rigidbody& b) {
    return *b.link_->rb;
}

const BodyLink& PhysicsScene::LinkOf(const Rigidbody& b) {
    return *b.link_;
}

const ColliderLink& PhysicsScene::LinkOf(const Collider& c) {
    return *c.link_;
}

const JointLink& PhysicsScene::LinkOf(const Joint& j) {
    return *j.link_;
}

// Finds the collider behind one side of a contact. `index` is the child index Bullet reports for a
// compound and is the position in the body's solids; it means nothing for a standalone collider or
// a direct shape and is ignored there. Null when the object is not the scene's or the index fits
// no solid.
Collider* PhysicsScene::ColliderAt(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const BodyLink& bl = *static_cast<Rigidbody*>(object->getUserPointer())->link_;
    if (bl.directShape) return bl.solids.empty() ? nullptr : bl.solids.front();
    if (index >= 0 && static_cast<size_t>(index) < bl.solids.size()) return bl.solids[index];
    return nullptr;
}

// Null for an object that carries neither tag; SteppingWorld then leaves that object to Bullet's
// full computation.
StepCache* PhysicsScene::StepCacheOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderTag)
        return &static_cast<Collider*>(object->getUserPointer())->link_->stepCache;
    if (object->getUserIndex() == kBodyTag)
        return &static_cast<Rigidbody*>(object->getUserPointer())->link_->stepCache;
    return nullptr;
}

// Pairs worth computing: something must be able to move and respond, or a trigger must have a
// Rigidbody on one side; nothing pairs with its own body.
bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                       btBroadphaseProxy* p1) const {
    struct Side {
        const Rigidbody* body = nullptr;
        bool dynamic = false;
        bool trigger = false;
    };
    auto classify = [](btBroadphaseProxy* p) {
        Side s;
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kColliderTag) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            s.body = PhysicsScene::LinkOf(*c).body;
            s.trigger = c->isTrigger();
        } else if (o->getUserIndex() == kBodyTag) {
            s.body = static_cast<const Rigidbody*>(o->getUserPointer());
            s.dynamic = PhysicsScene::IsDynamic(s.body);
        }
        return s;
    };
    Side a = classify(p0), b = classify(p1);
    // Has to come before the trigger rule, which would otherwise pair a body with the triggers on
    // its own object and children.
    if (a.body && a.body == b.body) return false;
    // A static trigger and a static floor have no body between them and make no pair; the same
    // trigger and a kinematic body do. For two solids a body is not enough: a kinematic one
    // against a static wall makes no pair, as neither side could respond.
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsScene::Queue(Collider& c) {
    // The flag keeps a collider in the list at most once, however many changes it goes through
    // before the next Flush.
    ColliderLink& l = *c.link_;
    if (l.queued) return;
    l.queued = true;
    pendingColliders_.push_back(&c);
}

void PhysicsScene::Queue(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    if (bl.queued) return;
    bl.queued = true;
    pendingBodies_.push_back(&b);
}

// Only registers and queues the collider; it has no shape in the world until the next Flush. Does
// nothing after Shutdown or when the collider already belongs to a scene.
void PhysicsScene::AddCollider(Collider& c) {
    ColliderLink& l = *c.link_;
    if (shutDown_ || l.scene) return;
    // The id is given on the first entry and kept for later ones; 0 means none yet. It names the
    // collider in pair keys and settles ties in queries in favour of the collider registered
    // first.
    if (l.id == 0) l.id = nextColliderId_++;
    l.scene = this;
    colliders_.push_back(&c);
    Queue(c);
}

// Unplace comes first because it needs the link to the body as it stands. An entry left in the
// pending list would later make Flush place a collider that has gone.
void PhysicsScene::RemoveCollider(Collider& c) {
    ColliderLink& l = *c.link_;
    if (l.scene != this) return;
    Unplace(c);
    if (l.queued) EraseValue(pendingColliders_, &c);
    l.queued = false;
    EraseValue(colliders_, &c);
    // Forgetting its pairs makes a collider that returns while still touching something report
    // that touch again. Erasing keeps the remaining keys sorted, which the binary search in
    // DispatchContacts depends on.
    std::erase_if(touching_, [id = l.id](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
    });
    l.scene = nullptr;
}

void PhysicsScene::ColliderChanged(Collider& c) {
    if (c.link_->scene == this) Queue(c);
}

void PhysicsScene::AddBody(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    if (shutDown_ || bl.scene) return;
    bl.scene = this;
    btRigidBody& rb = *bl.rb;
    // Pointer and tag are what ColliderAt, StepCacheOf, the pair filter and the queries use to get
    // from a Bullet object back to the component.
    rb.setUserPointer(&b);
    rb.setUserIndex(kBodyTag);
    bodies_.push_back(&b);
    Queue(b);
    // Colliders below may now belong to this body.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->link_->scene == this) Queue(*c);
}

// Leaves every collider of the body unplaced and queued, so the next Flush gives each to a body
// higher up or makes it standalone. They are not placed here because this body still counts as
// registered until the last line and would be chosen again.
void PhysicsScene::RemoveBody(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    if (bl.scene != this) return;
    DropConstraintsOf(b);
    if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
    bl.inWorld = false;
    for (Collider* c : bl.solids) {
        ColliderLink& l = *c->link_;
        l.childIndex = -1;
        l.body = nullptr;
        l.placed = false;
        Queue(*c);
    }
    for (Collider* c : bl.followers) {
        ColliderLink& l = *c->link_;
        // Followers have their own objects in the world and must be taken out one by one; the
        // solids left together with the body.
        if (l.objectInWorld) world_->removeCollisionObject(l.object.get());
        l.objectInWorld = false;
        l.body = nullptr;
        l.placed = false;
        Queue(*c);
    }
    bl.solids.clear();
    bl.followers.clear();
    RebuildCompound(b);
    if (bl.queued) EraseValue(pendingBodies_, &b);
    bl.queued = false;
    EraseValue(bodies_, &b);
    bl.scene = nullptr;
}

// The settings take effect in Bullet at once. `refilterPairs` is for changes the pair filter looks
// at, such as switching between kinematic and dynamic.
void PhysicsScene::BodySettingsChanged(Rigidbody& b, bool refilterPairs) {
    BodyLink& bl = *b.link_;
    if (bl.scene != this) return;
    ApplyBodySettings(b);
    if (refilterPairs) {
        // Out of the world until the next flush, so its pairs are filtered afresh.
        DropConstraintsOf(b);
        if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
        bl.inWorld = false;
        Queue(b);
    }
}

void PhysicsScene::AddJoint(Joint& j) {
    JointLink& jl = *j.link_;
    if (shutDown_ || jl.scene) return;
    jl.scene = this;
    jl.waiting = true;
    // Remembered because a destroyed body reads as null later, just like one that was never given;
    // BuildJoint must not tie the joint to the world in the first case.
    if (j.connectedBody_) jl.connectedWasSet = true;
    joints_.push_back(&j);
    jointsWaiting_ = true;
}

void PhysicsScene::RemoveJoint(Joint& j) {
    JointLink& jl = *j.link_;
    if (jl.scene != this) return;
    DropConstraint(j);
    EraseValue(joints_, &j);
    jl.scene = nullptr;
    jl.waiting = false;
}

// Raises the flag itself because DropConstraint returns early for a joint that has no constraint,
// and a changed setting may be what lets such a joint be made.
void PhysicsScene::JointChanged(Joint& j) {
    JointLink& jl = *j.link_;
    if (jl.scene != this) return;
    DropConstraint(j);
    jointsWaiting_ = true;
}

// ---- placing colliders and building bodies ---------------------------------------------------

void PhysicsScene::Place(Collider& c) {
    // Makes the collider's shape for its present scale and decides how it enters the world: a
    // solid one under a registered body becomes part of that body, anything else gets an object of
    // its own. Calling it on a placed collider takes the old placement down first, so it is also
    // how changes of shape, scale or parent are applied.
    ColliderLink& l = *c.link_;
    if (l.placed) Unplace(c);
    const Transform& t = c.transform();
    l.chain = ChainOf(t);
    WorldPose pose = ComputeWorldPose(t);
    l.pose = pose;
    l.builtScale = pose.scale;
    Vec3 scale = Abs(pose.scale);
    l.shape = c.MakeShape(scale);
    l.volume = c.Volume(scale);
    Rigidbody* owner = NearestRegisteredBody(t);
    l.body = owner;
    l.placed = true;
    // A trigger stays out of the compound, where it would add to the mass distribution and push
    // things; it follows the body as a separate object instead.
    if (owner && !c.isTrigger()) {
        BodyLink& bl = *owner->link_;
        WorldPose bp = &owner->transform() == &t ? pose : ComputeWorldPose(owner->transform());
        Vec3 worldCenter = pose.position + pose.rotation * Scale(pose.scale, c.center());
        Quat inverse = bp.rotation.Inverse();
        // The pose in the body's frame, with the world scale already worked in. With an unrotated
        // body at (10, 0, 0) and a collider centre at (10, 1, 0) in the world, the relative
        // position is (0, 1, 0).
        l.relPosition = inverse * (worldCenter - bp.position);
        l.relRotation = (inverse * pose.rotation).Normalized();
        // Provisional: RebuildCompound numbers the solids again when Flush refreshes the body,
        // which happens in the same round because bodies come after colliders.
        l.childIndex = static_cast<int>(bl.solids.size());
        bl.solids.push_back(&c);
        DropConstraintsOf(*owner);
        if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
        bl.inWorld = false;
        Queue(*owner);
        return;
    }
    if (owner) owner->link_->followers.push_back(&c);
    PlaceStandalone(c, pose);
}

void PhysicsScene::PlaceStandalone(Collider& c, const WorldPose& pose) {
    ColliderLink& l = *c.link_;
    // The object is reused when the collider is placed again, which is why the flags below are
    // cleared before the new ones are set.
    if (!l.object) l.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *l.object;
    o.setCollisionShape(l.shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // With a body the trigger moves along with it, so Bullet has to treat it as moving, not as
    // static.
    flags |= l.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // A static collider sleeps: the step then neither sweeps its bounds (SyncStandalone updates
    // them when it moves) nor tests it against the other static ones.
    o.forceActivationState(l.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setWorldTransform(MakeBtTransform(
        pose.position + pose.rotation * Scale(pose.scale, c.center()), pose.rotation));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // The group and mask do not select pairs here; PairFilter replaces Bullet's test of them.
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    l.objectInWorld = true;
    l.stepCache.Reset();
}

// Undoes Place. A solid takes its whole body out of the world, as the compound may not change
// while the body is in it, and the body is queued to be rebuilt without it. Otherwise just the
// collider's own object leaves. The collider stays registered.
void PhysicsScene::Unplace(Collider& c) {
    ColliderLink& l = *c.link_;
    if (!l.placed) return;
    if (l.body && l.childIndex >= 0) {
        Rigidbody& b = *l.body;
        BodyLink& bl = *b.link_;
        DropConstraintsOf(b);
        if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
        bl.inWorld = false;
        EraseValue(bl.solids, &c);
        l.childIndex = -1;
        RebuildCompound(b);  // drop the shape from the compound before it can be freed
        Queue(b);
    } else {
        if (l.objectInWorld) world_->removeCollisionObject(l.object.get());
        l.objectInWorld = false;
        if (l.body) EraseValue(l.body->link_->followers, &c);
    }
    l.body = nullptr;
    l.placed = false;
}

// Only while the body is out of the world: changing a body's shape in place would leave Bullet's
// pair algorithms built for the old shape.
void PhysicsScene::RebuildCompound(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    // Removing from the end matters: Bullet fills the gap of a removed child with the last one,
    // which would reorder the others.
    while (bl.compound.getNumChildShapes() > 0)
        bl.compound.removeChildShapeByIndex(bl.compound.getNumChildShapes() - 1);
    Vec3 weighted;
    float total = 0;
    for (Collider* c : bl.solids) {
        const ColliderLink& l = *c->link_;
        // Each solid weighs in by its volume, with a tiny minimum so that one without volume still
        // counts and the total stays above zero. Volumes 1 at x = 0 and 3 at x = 4 give a centre
        // of 12 / 4 = 3, and the children then sit at -3 and +1.
        float w = std::max(l.volume, 1e-9f);
        weighted += l.relPosition * w;
        total += w;
    }
    bl.com = total > 0 ? weighted / total : Vec3{};
    for (size_t i = 0; i < bl.solids.size(); ++i) {
        ColliderLink& l = *bl.solids[i]->link_;
        l.childIndex = static_cast<int>(i);
        // Bullet takes a body's origin for its centre of mass, so children are placed relative to
        // the centre just computed. Code that converts between the object's pose and the body's
        // has to add or subtract `com` accordingly.
        bl.compound.addChildShape(MakeBtTransform(l.relPosition - bl.com, l.relRotation),
                                  l.shape.get());
    }
    // A single solid's centre is the centre of mass itself, so without a rotation its shape lies
    // exactly in the body's frame and can stand in for the compound. The compound is filled all
    // the same.
    bl.directShape =
        bl.solids.size() == 1 && Angle(bl.solids[0]->link_->relRotation, Quat::Identity()) < 1e-4f;
    bl.rb->setCollisionShape(bl.directShape ? bl.solids[0]->link_->shape.get()
                                            : static_cast<btCollisionShape*>(&bl.compound));
    bl.stepCache.boundsValid = false;
}

// Takes the body out, rebuilds its shape and puts it back at its object's pose. Joints are dropped
// first because they hold frames relative to the old centre of mass.
void PhysicsScene::RefreshBody(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    DropConstraintsOf(b);
    if (bl.inWorld) world_->removeRigidBody(bl.rb.get());
    bl.inWorld = false;
    RebuildCompound(b);
    WorldPose pose = ComputeWorldPose(b.transform());
    bl.pose = pose;
    // Bullet wants the centre of mass, not the object's origin; WriteBack does the reverse.
    btTransform wt = MakeBtTransform(pose.position + pose.rotation * bl.com, pose.rotation);
    bl.rb->setWorldTransform(wt);
    // Setting both poses alike keeps the jump to the new place from being read as movement, which
    // would give a kinematic body a velocity.
    bl.rb->setInterpolationWorldTransform(wt);
    // Needed before the add as well, because Bullet sorts a body into its static or moving ones by
    // its flags at that moment.
    ApplyBodySettings(b);
    world_->addRigidBody(bl.rb.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    bl.stepCache.Reset();
    ApplyBodySettings(b);  // adding resets gravity and activation of some bodies
    bl.inWorld = true;
    // Joints that could not be made while this body was away get another try at the end of Flush.
    jointsWaiting_ = true;
}

// Copies every setting of the Rigidbody to Bullet in one go, so it can be called after any single
// change. It wakes a dynamic body each time, and stops a kinematic one, whose velocity is then
// derived from its moves.
void PhysicsScene::ApplyBodySettings(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    bl.stepCache.boundsValid = false;
    btRigidBody& rb = *bl.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic_) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic one must stay in Bullet's list of
        // moving bodies so that its velocity is derived from its moves.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Without solids there is nothing to compute an inertia from, so each axis gets a tenth of
        // the mass: 1 for a mass of 10. Leaving it at 0 would make Bullet treat the body as unable
        // to turn.
        if (bl.solids.empty())
            inertia = btVector3(0.1f, 0.1f, 0.1f) * b.mass_;
        else
            rb.getCollisionShape()->calculateLocalInertia(b.mass_, inertia);
        rb.setMassProps(b.mass_, inertia);
        // Only a body that was kinematic until now is in this state, or one Bullet should again
        // let fall asleep; activate alone does not lift it.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    // Bullet multiplies movement along or about each axis by its factor, so 0 freezes the axis and
    // 1 leaves it free.
    auto free = [&](RigidbodyConstraints flag) {
        return HasFlag(b.constraints_, flag) ? 0.f : 1.f;
    };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    float dt = engine_.time().fixedDeltaTime();
    rb.setDamping(DragToDamping(b.drag_, dt), DragToDamping(b.angularDrag_, dt));
    // Keeps the world from overwriting the body's own gravity, so a body with gravity switched off
    // stays without it.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// ---- joints ----------------------------------------------------------------------------------

void PhysicsScene::DropConstraint(Joint& j) {
    JointLink& jl = *j.link_;
    if (!jl.constraint) return;
    // The world and both bodies hold the constraint by pointer, so it has to leave the world
    // before the reset below frees it.
    world_->removeConstraint(jl.constraint.get());
    // A body that slept while held must notice that it is free.
    for (Rigidbody* body : {jl.a, jl.b}) {
        if (!body) continue;
        EraseValue(body->link_->joints, &j);
        if (!body->isKinematic_) body->link_->rb->activate(true);
    }
    jl.constraint.reset();
    // The joint stays registered and is made again at a later Flush, with fresh anchors, as soon
    // as its bodies allow.
    jl.waiting = true;
    jointsWaiting_ = true;
}

void PhysicsScene::DropConstraintsOf(Rigidbody& b) {
    // A copy, because DropConstraint erases from the body's own list while this loop runs.
    std::vector<Joint*> joints = b.link_->joints;
    for (Joint* j : joints)
        DropConstraint(*j);
}

// Makes the constraint if everything it needs is there. Returning false is not an error: the joint
// keeps having no constraint and is tried again when something raises the waiting flag.
bool PhysicsScene::BuildJoint(Joint& j) {
    JointLink& jl = *j.link_;
    if (jl.broken || !j.isActiveAndEnabled()) return false;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    if (!a || !a->link_->inWorld) return false;
    Rigidbody* b = j.connectedBody_.get();
    if (!b && jl.connectedWasSet) return false;
    // A joint connected to its own body is treated as one tied to the world.
    if (b == a) b = nullptr;
    if (b && !b->link_->inWorld) return false;
    {
        // Anchors are taken from the poses as they are now, so a joint that comes back after its
        // body was away holds it where it is instead of yanking it back.
        WorldPose pa = ComputeWorldPose(a->transform());
        Vec3 anchorWorld = pa.position + pa.rotation * Scale(pa.scale, j.anchor_);
        btTransform world = FrameAlong(anchorWorld, pa.rotation * j.axis_);
        // Both frames come from the one world frame, so the constraint starts out exactly
        // satisfied. With body A at y = 2, anchor (0, 1, 0) and body B at y = 5, all unrotated and
        // unscaled, the anchor is at y = 3, at +1 in A's frame and -2 in B's.
        jl.frameA = MakeBtTransform(pa.position, pa.rotation).inverse() * world;
        if (b) {
            WorldPose pb = ComputeWorldPose(b->transform());
            jl.frameB = MakeBtTransform(pb.position, pb.rotation).inverse() * world;
        } else {
            jl.frameB = world;
        }
        jl.a = a;
        jl.b = b;
    }
    btTransform fa = jl.frameA;
    // The frames are kept relative to the objects' origins, while Bullet measures from the centre
    // of mass.
    fa.setOrigin(fa.getOrigin() - ToBt(a->link_->com));
    btTransform fb = jl.frameB;
    if (b) fb.setOrigin(fb.getOrigin() - ToBt(b->link_->com));
    btRigidBody& rbA = *a->link_->rb;
    // Bullet's shared immovable body stands in for the world; `fb` is then a world frame.
    btRigidBody& rbB = b ? *b->link_->rb : btTypedConstraint::getFixedBody();
    if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
        auto c = std::make_unique<btHingeConstraint>(rbA, rbB, fa, fb);
        if (hinge->useLimits_)
            c->setLimit(hinge->limits_.min * kDeg2Rad, hinge->limits_.max * kDeg2Rad);
        jl.constraint = std::move(c);
    } else {
        jl.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, fa, fb);
    }
    // Bullet has a single threshold, so the smaller limit counts for both. It is an impulse over
    // one step, hence the product: 500 at a step of 0.02 s gives 10. When both limits are infinite
    // no threshold is set and the joint does not break.
    float limit = std::min(j.breakForce_, j.breakTorque_);
    if (std::isfinite(limit))
        jl.constraint->setBreakingImpulseThreshold(limit * engine_.time().fixedDeltaTime());
    world_->addConstraint(jl.constraint.get(), !j.enableCollision_);
    // Listed with both bodies, so that DropConstraintsOf finds the joint whichever of them leaves.
    a->link_->joints.push_back(&j);
    if (b) b->link_->joints.push_back(&j);
    jl.waiting = false;
    return true;
}

void PhysicsScene::BuildWaitingJoints() {
    if (!jointsWaiting_) return;
    // Lowered before the attempts. Joints that fail do not raise it again, so they cost nothing
    // until a body comes back or a joint changes.
    jointsWaiting_ = false;
    for (Joint* j : joints_)
        if (!j->link_->constraint) BuildJoint(*j);
}

// Bullet's solver switches off a constraint whose impulse went past the threshold, and that is
// what is looked for here. The broken joints are collected first, so the walk over the list is
// over before any component is destroyed.
void PhysicsScene::CheckBrokenJoints(float) {
    std::vector<Joint*> broken;
    for (Joint* j : joints_) {
        JointLink& jl = *j->link_;
        if (jl.constraint && !jl.constraint->isEnabled()) broken.push_back(j);
    }
    for (Joint* j : broken) {
        DropConstraint(*j);
        // The component may live on until its destruction is carried out; this keeps BuildJoint
        // from making the joint again meanwhile.
        j->link_->broken = true;
        engine_.Destroy(*j);
    }
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsScene::Flush() {
    if (shutDown_) return;
    // Placing a collider can queue its body, so colliders go first and both are settled in one
    // round as a rule. The limit stops items that keep queuing each other; whatever is left waits
    // for the next Flush.
    for (int round = 0; round < 16 && (!pendingColliders_.empty() || !pendingBodies_.empty());
         ++round) {
        std::vector<Collider*> colliders;
        // Swapped out so that anything queued during the loop lands in a fresh list and not in the
        // one being walked. For the same reason the flag is cleared before Place, which lets the
        // collider be queued again.
        colliders.swap(pendingColliders_);
        for (Collider* c : colliders) {
            c->link_->queued = false;
            Place(*c);
        }
        std::vector<Rigidbody*> bodies;
        bodies.swap(pendingBodies_);
        for (Rigidbody* b : bodies) {
            b->link_->queued = false;
            RefreshBody(*b);
        }
    }
    BuildWaitingJoints();
}

void PhysicsScene::SyncStandalone(Collider& c, const WorldPose& pose) {
    ColliderLink& l = *c.link_;
    if (pose.SamePlacement(l.pose)) return;
    l.pose = pose;
    l.object->setWorldTransform(MakeBtTransform(
        pose.position + pose.rotation * Scale(pose.scale, c.center()), pose.rotation));
    // The step does not do this for a static collider, which sleeps, so without this line queries
    // and new pairs would go by the old bounds.
    world_->updateSingleAabb(l.object.get());
}

// Carries a changed object pose into Bullet, then checks each solid for movement relative to the
// body. Small changes go straight into the compound; a new scale or ancestor needs the shape or
// owner chosen again and is queued, so the caller has to flush afterwards.
void PhysicsScene::SyncBody(Rigidbody& b) {
    BodyLink& bl = *b.link_;
    btRigidBody& rb = *bl.rb;
    const Transform& bodyTransform = b.transform();
    WorldPose pose = ComputeWorldPose(bodyTransform);
    if (!pose.SamePlacement(bl.pose)) {
        btTransform wt = MakeBtTransform(pose.position + pose.rotation * bl.com, pose.rotation);
        rb.setWorldTransform(wt);
        // A kinematic body keeps its old interpolation pose on purpose: saveKinematicState derives
        // its velocity from the gap between the two poses. For a dynamic body that gap must be
        // closed, or the jump would count as motion.
        if (!b.isKinematic_) {
            // Moved by code: a teleport.
            rb.setInterpolationWorldTransform(wt);
            rb.activate(true);
        }
        world_->updateSingleAabb(&rb);
        bl.pose = pose;
    }
    bool compoundMoved = false;
    for (Collider* c : bl.solids) {
        ColliderLink& l = *c->link_;
        // A collider on the body's own object cannot move relative to it, so only the scale can
        // have changed.
        if (&c->transform() == &bodyTransform) {
            if (pose.scale != l.builtScale) Queue(*c);
            continue;
        }
        bool chainChanged = false;
        WorldPose cp = ComputeWorldPose(c->transform(), l.chain, chainChanged);
        if (chainChanged || cp.scale != l.builtScale) {
            Queue(*c);
            continue;
        }
        Quat inverse = pose.rotation.Inverse();
        Vec3 worldCenter = cp.position + cp.rotation * Scale(cp.scale, c->center());
        Vec3 relPosition = inverse * (worldCenter - pose.position);
        Quat relRotation = (inverse * cp.rotation).Normalized();
        if (Distance(relPosition, l.relPosition) <= kRelativeMoveEpsilon &&
            Angle(relRotation, l.relRotation) <= kRelativeTurnDegrees)
            continue;
        l.relPosition = relPosition;
        l.relRotation = relRotation;
        if (bl.directShape) {
            Queue(*c);  // the body's frame is the shape's frame; rebuild as a compound
            continue;
        }
        // The last argument puts off the compound's bounds; they are computed once, after all
        // children have been updated.
        bl.compound.updateChildTransform(l.childIndex,
                                         MakeBtTransform(relPosition - bl.com, relRotation), false);
        compoundMoved = true;
    }
    if (compoundMoved) {
        bl.compound.recalculateLocalAabb();
        bl.stepCache.boundsValid = false;
        world_->updateSingleAabb(&rb);
    }
}

// Brings one body and the triggers that follow it up to date without waiting for the next step.
// The first Flush makes sure the body is built, the last one settles what SyncBody queued.
void PhysicsScene::SyncBodyNow(Rigidbody& b) {
    Flush();
    BodyLink& bl = *b.link_;
    if (!bl.inWorld) return;
    SyncBody(b);
    for (Collider* f : bl.followers)
        if (f->link_->objectInWorld) SyncStandalone(*f, ComputeWorldPose(f->transform()));
    if (!pendingColliders_.empty() || !pendingBodies_.empty()) Flush();
}

void PhysicsScene::SyncTransforms() {
    if (shutDown_) return;
    Flush();
    // A transform whose physics mark is clear has the pose it had at the last pass, which every
    // link took then; only the marked ones are read. Marks are cleared after the whole pass, as
    // one transform may carry several colliders.
    marked_.clear();
    auto marked = [&](Transform& t) {
        if (!t.physicsMark()) return false;
        marked_.push_back(&t);
        return true;
    };
    for (Collider* c : colliders_) {
        ColliderLink& l = *c->link_;
        // Solids have no object of their own in the world and are passed over here; the loop over
        // bodies deals with them.
        if (!l.objectInWorld || !marked(c->transform())) continue;
        bool chainChanged = false;
        WorldPose pose = ComputeWorldPose(c->transform(), l.chain, chainChanged);
        if (chainChanged || pose.scale != l.builtScale) {
            Queue(*c);
            continue;
        }
        SyncStandalone(*c, pose);
    }
    for (Rigidbody* b : bodies_) {
        BodyLink& bl = *b->link_;
        if (!bl.inWorld) continue;
        bool any = marked(b->transform());
        // The call stands before `any` so that it is always made. The other way round, the first
        // marked transform would cut the rest short and their marks would never be collected for
        // clearing.
        for (Collider* c : bl.solids)
            any = marked(c->transform()) || any;
        if (any) SyncBody(*b);
    }
    if (!pendingColliders_.empty() || !pendingBodies_.empty()) Flush();
    for (Transform* t : marked_)
        t->ClearPhysicsMark();
}

void PhysicsScene::WriteBack() {
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* b : bodies_) {
        const BodyLink& bl = *b->link_;
        // A sleeping body has not moved, and a kinematic one takes its pose from the transform,
        // not the other way round.
        if (!bl.inWorld || b->isKinematic_ || !bl.rb->isActive()) continue;
        int depth = 0;
        for (const Transform* p = b->transform().parent(); p; p = p->parent())
            ++depth;
        moved.emplace_back(depth, b);
    }
    // Parents first, so a child's world pose is written against its parent's new pose.
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : moved) {
        BodyLink& bl = *b->link_;
        const btTransform& wt = bl.rb->getWorldTransform();
        Quat rotation = FromBt(wt.getRotation()).Normalized();
        // Steps back from the centre of mass to the object's origin. With `com` at (0, 1, 0) and
        // an unrotated body at y = 5 the object goes to y = 4.
        Vec3 position = FromBt(wt.getOrigin()) - rotation * bl.com;
        Transform& t = b->transform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        // Read back from the transform, not taken from Bullet: going through parents may round the
        // values, and the next SyncBody would take any difference for a teleport and wake the
        // body.
        bl.pose = ComputeWorldPose(t);
        // The step's bounds were taken before the solver had its say; queries this frame need
        // the bounds of where the body ended up.
        world_->updateSingleAabb(bl.rb.get());
        for (Collider* f : bl.followers)
            if (f->link_->objectInWorld) SyncStandalone(*f, ComputeWorldPose(f->transform()));
    }
}

// Contacts come last, so handlers find poses already written back and broken joints already
// released.
void PhysicsScene::Step(float seconds) {
    if (shutDown_ || seconds <= 0) return;
    SyncTransforms();
    // The solver changes velocities on impact; Collision reports them as they were before, so they
    // are saved here.
    for (Rigidbody* b : bodies_)
        b->link_->preStepVelocity = FromBt(b->link_->rb->getLinearVelocity());
    // With zero substeps Bullet advances once by exactly `seconds`, with no accumulated remainder
    // and no interpolated poses.
    world_->stepSimulation(seconds, 0, seconds);
    ++steps_;
    WriteBack();
    CheckBrokenJoints(seconds);
    DispatchContacts();
}

// ---- contact messages ------------------------------------------------------------------------

void PhysicsScene::DispatchContacts() {
    struct Touch {
        Collider* a;
        Collider* b;
        btVector3 point;
        btVector3 normalOnB;  // from b towards a
    };
    // The first point of a pair, in manifold order, makes its message.
    std::vector<uint64_t>& now = touchingNow_;
    now.clear();
    std::vector<Touch> fresh;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // A manifold without points stands for a pair whose bounds overlap but whose shapes do not
        // touch; it adds nothing.
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* a = ColliderAt(m->getBody0(), p.m_index0);
            Collider* b = ColliderAt(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            uint64_t key = PairKey(a->link_->id, b->link_->id);
            if (std::find(now.begin(), now.end(), key) != now.end()) continue;
            now.push_back(key);
            // Compared with the sorted keys of the previous step. A pair touching in steps 1 and
            // 2, apart in 3 and touching in 4 is fresh in steps 1 and 4.
            if (!std::binary_search(touching_.begin(), touching_.end(), key))
                fresh.push_back({a, b, (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f,
                                 p.m_normalWorldOnB});
        }
    }
    // Swapped in before any handler runs, so a collider removed by a handler has its pairs erased
    // from the current set. Pairs that no longer touch drop out because they are not in the new
    // list.
    std::sort(now.begin(), now.end());
    touching_.swap(now);
    if (fresh.empty()) return;

    struct Message {
        bool trigger;
        // References instead of pointers, because a handler for an earlier message may destroy
        // either collider; they are resolved again just before delivery.
        Ref<Collider> self;
        Ref<Collider> other;
        Collision collision;
    };
    std::vector<Message> messages;
    auto velocityOf = [](const Rigidbody* body) {
        return body ? body->link_->preStepVelocity : Vec3{};
    };
    auto sideOf = [](Collider* c) {
        Rigidbody* body = c->link_->body;
        return body ? &body->gameObject() : &c->gameObject();
    };
    for (const Touch& t : fresh) {
        Rigidbody* bodyA = t.a->link_->body;
        Rigidbody* bodyB = t.b->link_->body;
        bool trigger = t.a->isTrigger() || t.b->isTrigger();
        // Applies the filter's rule again, to the bodies the colliders have now.
        if (trigger ? !(bodyA || bodyB) : !(IsDynamic(bodyA) || IsDynamic(bodyB))) continue;
        Vec3 point = FromBt(t.point);
        Vec3 normal = FromBt(t.normalOnB).Normalized();
        // The other side's velocity minus the receiver's, for the message to `a`. If `a` moves at
        // 3 m/s and `b` at 1 along the same axis, `a` is told -2 and `b`, through the negated
        // copy, +2. The normal is turned round in the same way.
        Vec3 relative = velocityOf(bodyB) - velocityOf(bodyA);
        messages.push_back({trigger, RefTo(t.a), RefTo(t.b),
                            Collision{t.b, sideOf(t.b), bodyB, point, normal, relative}});
        messages.push_back({trigger, RefTo(t.b), RefTo(t.a),
                            Collision{t.a, sideOf(t.a), bodyA, point, -normal, -relative}});
    }

    std::vector<Ref<Component>> receivers;
    for (Message& msg : messages) {
        Collider* self = msg.self.get();
        Collider* other = msg.other.get();
        if (!self || !other || !self->isRegistered()) continue;
        // A message goes to the collider's own object and then to its body's object, when that is
        // a different one.
        GameObject* objects[2] = {&self->gameObject(), nullptr};
        if (Rigidbody* body = self->link_->body)
            if (&body->gameObject() != objects[0]) objects[1] = &body->gameObject();
        for (GameObject* obj : objects) {
            if (!obj || !obj->alive() || obj->destroyPending() || !obj->activeInHierarchy())
                continue;
            receivers.clear();
            // A snapshot of the components, since a handler may add or destroy some; those gone by
            // their turn are skipped.
            for (Component* c : obj->GetComponents<Component>())
                receivers.push_back(RefTo(c));
            for (auto& ref : receivers) {
                Component* c = ref.get();
                if (!c) continue;
                engine_.Guarded(c, [&] {
                    if (msg.trigger)
                        c->OnTriggerEnter(*other);
                    else
                        c->OnCollisionEnter(msg.collision);
                });
            }
        }
    }
}

// ---- queries ---------------------------------------------------------------------------------

float PhysicsScene::ClampRayLength(Vec3 origin, float maxDistance) const {
    // Written as a negation so that a NaN distance is refused too.
    if (!(maxDistance > 0)) return 0;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    btVector3 o = ToBt(origin);
    // The distance to the farthest corner of the world's bounds, beyond which there is nothing to
    // hit. For bounds of -50 to 50 on each axis and an origin at the centre that is about 86.6, so
    // an infinite ray becomes about 87.6 m long and one of 20 m stays as it is. The calculation of
    // end points needs a finite length.
    btVector3 reach((std::max)(std::fabs(o.x() - lo.x()), std::fabs(o.x() - hi.x())),
                    (std::max)(std::fabs(o.y() - lo.y()), std::fabs(o.y() - hi.y())),
                    (std::max)(std::fabs(o.z() - lo.z()), std::fabs(o.z() - hi.z())));
    return std::min(maxDistance, static_cast<float>(reach.length()) + 1.f);
}

// `direction` has to be the unit vector that `distance` was measured along, or the point would be
// off.
RaycastHit PhysicsScene::MakeHit(Collider* c, Vec3 origin, Vec3 direction, float distance,
                                 const btVector3& normal) {
    RaycastHit hit;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hit.transform = &c->transform();
    hit.rigidbody = c->link_->body;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = FromBt(normal).Normalized();
    return hit;
}

// Finds the nearest accepted collider. Each hit shortens both the limit for the exact shape test
// and, with some slack, the reach of the tree walk. Queued changes are applied first; the poses of
// moved transforms are taken in by SyncTransforms and SyncBodyNow, not here.
std::optional<RaycastHit> PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, bool hitTriggers) {
    Flush();
    Vec3 dir = direction.Normalized();
    float length = ClampRayLength(origin, maxDistance);
    if (dir == Vec3{} || length <= 0) return std::nullopt;
    const btVector3 from = ToBt(origin), unit = ToBt(dir);
    Collider* best = nullptr;
    btScalar bestT = length, reach = length;
    btVector3 bestNormal;
    auto onObject = [&](const btCollisionObject* object) {
        ForEachAcceptedShape(
            object, mask, hitTriggers,
            [&](Collider* c, const btCollisionShape& shape, const btTransform& at) {
                btScalar t;
                btVector3 n;
                if (!RayHitsShape(shape, at, from, unit, bestT, t, n)) return;
                // Equal distances go to the older collider, whatever the order
                // the broadphase visits them in.
                if (best && (t > bestT || (t == bestT && c->link_->id > best->link_->id))) return;
                best = c;
                bestT = t;
                bestNormal = n;
                reach = std::min(length, NearestHitReach(t));
            });
    };
    WalkRayWithin(*broadphase_, from, unit, reach, rayWalk_, onObject);
#ifdef SNIPER_VERIFY_STEP_CACHE
    {
        // Runs the query a second time through Bullet's own walk at full length and compares the
        // winner. As ties are settled by id, the two walks have to agree although they visit
        // different sets of objects.
        Collider* found = best;
        const btScalar foundT = bestT;
        best = nullptr;
        bestT = reach = length;
        RayCandidates<decltype(onObject)> every(unit, length, onObject);
        broadphase_->rayTest(from, from + unit * length, every);
        ++cacheCheck.rayCalls;
        if (best != found || (best && bestT != foundT)) ++cacheCheck.rayWrong;
    }
#endif
    if (!best) return std::nullopt;
    return MakeHit(best, origin, dir, static_cast<float>(bestT), bestNormal);
}

// Every hit is wanted, so nothing can shorten the ray and the broadphase's own walk serves. A body
// made of several colliders can give one hit for each of them.
std::vector<RaycastHit> PhysicsScene::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, bool hitTriggers) {
    Flush();
    std::vector<RaycastHit> out;
    Vec3 dir = direction.Normalized();
    float length = ClampRayLength(origin, maxDistance);
    if (dir == Vec3{} || length <= 0) return out;
    const btVector3 from = ToBt(origin), unit = ToBt(dir);
    auto onObject = [&](const btCollisionObject* object) {
        ForEachAcceptedShape(
            object, mask, hitTriggers,
            [&](Collider* c, const btCollisionShape& shape, const btTransform& at) {
                btScalar t;
                btVector3 n;
                if (RayHitsShape(shape, at, from, unit, length, t, n))
                    out.push_back(MakeHit(c, origin, dir, static_cast<float>(t), n));
            });
    };
    RayCandidates<decltype(onObject)> candidates(unit, length, onObject);
    broadphase_->rayTest(from, from + unit * length, candidates);
    // Ids break ties between equal distances, so the result does not depend on the order in which
    // the broadphase visits objects.
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->link_->id < y.collider->link_->id;
    });
    return out;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   bool hitTriggers) {
    Flush();
    std::vector<Collider*> found;
    // Refuses negative and NaN radii; zero is allowed and asks what lies at the point.
    if (!(radius >= 0)) return found;
    const btVector3 c = ToBt(center);
    const btScalar r = radius;
    auto onObject = [&](const btCollisionObject* object) {
        ForEachAcceptedShape(
            object, mask, hitTriggers,
            [&](Collider* col, const btCollisionShape& shape, const btTransform& at) {
                if (SphereTouchesShape(shape, at, c, r)) found.push_back(col);
            });
    };
    BoxCandidates<decltype(onObject)> candidates(onObject);
    // The box around the sphere is only a first selection; its corners lie outside the sphere, so
    // SphereTouchesShape decides.
    btVector3 extent(r, r, r);
    broadphase_->aabbTest(c - extent, c + extent, candidates);
    // Gives a stable order, and brings equal entries next to each other, which std::unique needs
    // to drop them.
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->link_->id < y->link_->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace platform::detail
