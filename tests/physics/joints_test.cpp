// Joints: a heavy object hangs on them; removing one frees the body at once.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class Hanging : public PhysicsTest {
protected:
    // A 50 kg crate held in the air at y 5 by a joint to the world.
    Rigidbody& crate = [this]() -> Rigidbody& {
        GameObject& o = Object("crate", {0, 5, 0});
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(50);
        return rb;
    }();
    FixedJoint& joint = crate.gameObject().AddComponent<FixedJoint>();
};

TEST_F(Hanging, JointHoldsTheBodyUntilRemoved) {
    Floor();
    EXPECT_TRUE(joint.isHolding());
    Steps(250);  // long enough for the resting body to fall asleep
    EXPECT_NEAR(PositionOf(crate).y, 5.f, 0.01f);
    EXPECT_TRUE(crate.IsSleeping()) << "the case that matters: a sleeping body must still fall";

    engine.Destroy(joint);
    Steps(1);  // the joint goes at the end of this frame
    EXPECT_FALSE(crate.IsSleeping());
    const float released = PositionOf(crate).y;
    Steps(5);
    EXPECT_LT(PositionOf(crate).y, released - 0.01f) << "falls at the first steps after removal";
    Steps(200);
    EXPECT_NEAR(PositionOf(crate).y, 0.5f, 0.02f);
}

TEST_F(Hanging, DisablingTheJointFreesTheBodyAndEnablingHoldsItAgain) {
    joint.SetEnabled(false);
    EXPECT_FALSE(joint.isHolding());
    Steps(10);
    const float y = PositionOf(crate).y;
    EXPECT_LT(y, 4.9f);
    joint.SetEnabled(true);
    EXPECT_TRUE(joint.isHolding());
    crate.SetVelocity({});
    Steps(50);
    EXPECT_NEAR(PositionOf(crate).y, y, 0.01f) << "held where it was when the joint came back";
}

TEST_F(PhysicsTest, HingeSwingsAboutItsAnchor) {
    // A pendulum: a kinematic support and a bob 2 m below it on a hinge about the z axis, pushed
    // sideways; it swings but keeps its distance from the pivot.
    GameObject& support = Object("support", {0, 10, 0});
    auto& supportBody = support.AddComponent<Rigidbody>();
    supportBody.SetKinematic(true);
    Rigidbody& bob = Ball("bob", {0, 8, 0}, 0.25f);
    auto& hinge = bob.gameObject().AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    hinge.SetAnchor({0, 2, 0});
    hinge.SetConnectedBody(&supportBody);
    ASSERT_TRUE(hinge.isHolding());
    bob.SetVelocity({3, 0, 0});
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        EXPECT_NEAR(Distance(PositionOf(bob), {0, 10, 0}), 2.f, 0.02f);
        EXPECT_NEAR(PositionOf(bob).z, 0.f, 1e-3f) << "a hinge about z keeps the bob in its plane";
        highest = std::max(highest, PositionOf(bob).y);
    }
    EXPECT_GT(highest, 8.3f);
}

TEST_F(PhysicsTest, LosingTheConnectedBodyLetsGo) {
    GameObject& support = Object("support", {0, 10, 0});
    auto& supportBody = support.AddComponent<Rigidbody>();
    supportBody.SetKinematic(true);
    Rigidbody& bob = Ball("bob", {0, 8, 0});
    auto& joint = bob.gameObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&supportBody);
    Steps(20);
    EXPECT_NEAR(PositionOf(bob).y, 8.f, 0.01f);

    support.SetActive(false);
    Steps(10);
    EXPECT_LT(PositionOf(bob).y, 7.9f) << "an inactive support holds nothing";
    support.SetActive(true);
    EXPECT_TRUE(joint.isHolding()) << "remade when the support comes back";

    engine.Destroy(support);
    Steps(1);
    EXPECT_FALSE(joint.isHolding());
    const float y = PositionOf(bob).y;
    Steps(10);
    EXPECT_LT(PositionOf(bob).y, y - 0.05f) << "a destroyed support does not become the world";
}

TEST_F(PhysicsTest, JointWaitsForItsBody) {
    // The joint comes before the body in the object's component list (as a scene may order it).
    GameObject& o = Object("crate", {0, 5, 0});
    auto& joint = o.AddComponent<FixedJoint>();
    EXPECT_FALSE(joint.isHolding());
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    EXPECT_TRUE(joint.isHolding());
    Steps(50);
    EXPECT_NEAR(PositionOf(rb).y, 5.f, 0.01f);
}

TEST_F(PhysicsTest, HeavyObjectOnItsSupportsFallsWhenTheShotSupportLetsGo) {
    // A dynamic heavy object hangs from two kinematic supports by two joints; removing one joint
    // leaves it swinging on the other, removing both drops it onto the floor.
    Floor();
    auto support = [&](const char* name, float x) -> Rigidbody& {
        BoxCollider& box = Box(name, {x, 10, 0}, {0.2f, 0.2f, 0.2f});
        auto& rb = box.gameObject().AddComponent<Rigidbody>();
        rb.SetKinematic(true);
        return rb;
    };
    Rigidbody& left = support("left", -2);
    Rigidbody& right = support("right", 2);
    GameObject& heavy = Object("heavy", {0, 8, 0});
    heavy.AddComponent<BoxCollider>().SetSize({4, 1, 1});
    auto& heavyBody = heavy.AddComponent<Rigidbody>();
    heavyBody.SetMass(200);
    auto& leftJoint = heavy.AddComponent<HingeJoint>();
    leftJoint.SetAxis({0, 0, 1});
    leftJoint.SetAnchor({-2, 2, 0});
    leftJoint.SetConnectedBody(&left);
    auto& rightJoint = heavy.AddComponent<HingeJoint>();
    rightJoint.SetAxis({0, 0, 1});
    rightJoint.SetAnchor({2, 2, 0});
    rightJoint.SetConnectedBody(&right);
    Steps(100);
    EXPECT_TRUE(ApproxEqual(PositionOf(heavyBody), {0, 8, 0}, 0.02f));

    engine.Destroy(rightJoint);
    Steps(50);
    EXPECT_NEAR(Distance(heavyBody.transform().TransformPoint({-2, 2, 0}), {-2, 10, 0}), 0.f, 0.05f)
        << "still hangs on the left support";
    EXPECT_LT(PositionOf(heavyBody).y, 7.8f);

    engine.Destroy(leftJoint);
    Steps(300);
    EXPECT_LT(PositionOf(heavyBody).y, 2.5f);
}

TEST_F(PhysicsTest, OverloadedJointBreaksAndIsDestroyed) {
    GameObject& crate = Object("crate", {0, 5, 0});
    crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.SetMass(10);
    auto& strong = crate.AddComponent<FixedJoint>();
    Ref<FixedJoint> weak = RefTo(crate.AddComponent<FixedJoint>());
    weak->SetBreakForce(50);  // less than the crate's weight once the strong joint goes
    Steps(20);
    EXPECT_TRUE(weak) << "two joints share the load";
    EXPECT_NEAR(PositionOf(rb).y, 5.f, 0.01f);
    engine.Destroy(strong);
    Steps(5);
    EXPECT_FALSE(weak) << "the weak joint broke and its component is gone";
    Steps(20);
    EXPECT_LT(PositionOf(rb).y, 4.5f);
}

TEST_F(PhysicsTest, HingeLimitsStopTheSwing) {
    GameObject& support = Object("support", {0, 10, 0});
    auto& supportBody = support.AddComponent<Rigidbody>();
    supportBody.SetKinematic(true);
    Rigidbody& door = Ball("door", {0, 8, 0}, 0.25f);
    auto& hinge = door.gameObject().AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    hinge.SetAnchor({0, 2, 0});
    hinge.SetConnectedBody(&supportBody);
    hinge.SetUseLimits(true);
    hinge.SetLimits({-20, 20});
    door.SetVelocity({6, 0, 0});  // enough to swing far past 20 degrees without the limit
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        widest = std::max(widest, std::fabs(hinge.angle()));
    }
    EXPECT_GT(widest, 15.f);
    EXPECT_LT(widest, 23.f);
}

}  // namespace
}  // namespace physics_test
