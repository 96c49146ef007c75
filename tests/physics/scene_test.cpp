// The physics components by name in scene files, their fields, and copies of live bodies.
#include <nlohmann/json.hpp>

#include "physics_fixture.h"
#include "platform/engine/scene_builder.h"
#include "platform/physics/physics_components.h"

namespace physics_test {
namespace {

// Builds bodies, colliders and joints from scene JSON by type name and checks that the fields
// reach live components and shape the simulation. Types are registered first, because the builder
// looks them up by name; the settings are then read back, and stepping shows the ball resting and
// the lamp hanging. The other tests check the name registry by itself and the copying of a
// configured body. All share the fixture's engine and its physics world, apart from the registry
// test, which fills its own registry.
TEST_F(PhysicsTest, SceneFilesBuildBodiesCollidersAndJoints) {
    RegisterPhysicsComponents(engine.registry());
    const nlohmann::json objects = nlohmann::json::parse(R"([
        {"id": "floor", "name": "floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"id": "ball", "name": "ball", "position": [0, 3, 0], "layer": 4, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.25, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "angularDrag": 0.1,
                                              "useGravity": true, "isKinematic": false,
                                              "constraints": 10}}]},
        {"id": "zone", "name": "zone", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 1,
                                                    "height": 4, "direction": 2}}]},
        {"id": "hook", "name": "hook", "position": [-5, 5, 0], "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
        {"id": "lamp", "name": "lamp", "position": [-5, 4, 0], "components": [
            {"type": "BoxCollider"},
            {"type": "Rigidbody"},
            {"type": "HingeJoint", "fields": {"connectedBody": {"ref": "hook",
                "component": "Rigidbody"}, "anchor": [0, 1, 0], "axis": [0, 0, 1]}},
            {"type": "FixedJoint", "fields": {"enableCollision": true}}]}
    ])");
    BuildResult built = BuildObjects(engine, objects, "physics scene", BuildOptions{});
    // The message after the assertion is evaluated only on failure, so front() is not called on an
    // empty list.
    ASSERT_TRUE(built.issues.empty()) << built.issues.front().ToString();

    auto* ball = built.byId["ball"]->GetComponent<Rigidbody>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->mass(), 3.f);
    EXPECT_FLOAT_EQ(ball->drag(), 0.5f);
    EXPECT_FLOAT_EQ(ball->angularDrag(), 0.1f);
    // The file's 10 is the numeric form of these two flags combined; y stays free, so the ball can
    // still fall.
    EXPECT_EQ(ball->constraints(),
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    auto* capsule = built.byId["zone"]->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->direction(), CapsuleCollider::Direction::Z);
    auto* hinge = built.byId["lamp"]->GetComponent<HingeJoint>();
    // The file refers to the hook by object id plus component name, and the joint must end up
    // pointing at that very body.
    EXPECT_EQ(hinge->connectedBody(), built.byId["hook"]->GetComponent<Rigidbody>());
    EXPECT_TRUE(hinge->isHolding());
    EXPECT_TRUE(built.byId["lamp"]->GetComponent<FixedJoint>()->enableCollision());

    Steps(150);
    // The ball's sphere sits 0.25 above its origin, so the origin rests on the floor.
    EXPECT_NEAR(PositionOf(*ball).y, 0.f, 0.02f);
    RaycastHit hit;
    // Height 4 includes the rounded ends, so the capsule at z = 0 reaches from -2 to 2. It is a
    // trigger, and the default query still hits it.
    ASSERT_TRUE(world.Raycast({5, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -2.f, 1e-3f) << "the capsule lies along z, 4 m long";
    EXPECT_TRUE(ApproxEqual(PositionOf(*hinge), {-5, 4, 0}, 0.02f)) << "the lamp hangs";
}

TEST_F(PhysicsTest, EveryPhysicsTypeIsRegisteredByName) {
    // A fresh registry shows that the registration call supplies the names, not something the
    // engine added.
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody",
                             "HingeJoint", "FixedJoint"}) {
        SCOPED_TRACE(name);
        const ComponentType* type = registry.Find(name);
        ASSERT_NE(type, nullptr);
        // Being listed is not enough: the entry also needs a callable factory.
        EXPECT_TRUE(type->create);
    }
}

TEST_F(PhysicsTest, CopiesOfABodyKeepItsSettings) {
    Rigidbody& original = Ball("crate", {0, 5, 0}, 0.3f, 7.f);
    // Kinematic and trigger are changed from their defaults, so a copy that merely built new
    // components would be noticed.
    original.SetKinematic(true);
    original.GetComponent<SphereCollider>()->SetTrigger(true);
    GameObject& copy = engine.Instantiate(original.gameObject(), {10, 5, 0}, Quat::Identity());
    auto* rb = copy.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->mass(), 7.f);
    auto* sphere = copy.GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.3f);
    // The copy must own a second body instead of sharing the original's.
    EXPECT_EQ(world.bodyCount(), 2u);
    // No step has run, so the copied sphere must be in the world at the requested position at
    // once. The original is 10 units away and cannot be the match.
    EXPECT_EQ(world.OverlapSphere({10, 5, 0}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
