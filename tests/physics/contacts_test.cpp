// Contact messages: OnCollisionEnter once per new touching pair, OnTriggerEnter for triggers, and
// dispatch that survives callbacks which destroy, disable or throw.
#include <stdexcept>

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CollisionEnterComesOncePerNewContact) {
    BoxCollider& floor = Floor();
    auto& floorLog = floor.gameObject().AddComponent<ContactLog>();
    Rigidbody& ball = Ball("ball", {0, 2, 0});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    Steps(150);  // falls about 1.5 m, lands, rests
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_EQ(floorLog.collisions.size(), 1u);

    const Collision& seenByBall = ballLog.collisions[0];
    EXPECT_EQ(seenByBall.collider, &floor);
    EXPECT_EQ(seenByBall.gameObject, &floor.gameObject());
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_TRUE(ApproxEqual(seenByBall.normal, {0, 1, 0}, 1e-3f)) << "from the floor to the ball";
    EXPECT_NEAR(seenByBall.point.y, 0.f, 0.05f);
    // Relative velocity is the other side's minus the receiver's own, as it was at impact. A fall
    // of 1.5 m ends at about 5.4 m/s, so the ball sees about +5.4 on y and the floor about -5.4.
    EXPECT_GT(seenByBall.relativeVelocity.y, 4.f) << "the floor comes up at the falling ball";

    const Collision& seenByFloor = floorLog.collisions[0];
    EXPECT_EQ(seenByFloor.collider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(seenByFloor.rigidbody, &ball);
    EXPECT_TRUE(ApproxEqual(seenByFloor.normal, {0, -1, 0}, 1e-3f));
    EXPECT_LT(seenByFloor.relativeVelocity.y, -4.f);
    EXPECT_TRUE(ballLog.triggers.empty());

    // Lifted and dropped again: a new contact.
    ball.transform().SetPosition({0, 2, 0});
    // The teleport ends the contact, so the next landing counts as a new pair. The long rest after
    // the first landing added no message.
    ball.SetVelocity({});
    Steps(150);
    EXPECT_EQ(ballLog.collisions.size(), 2u);
    EXPECT_EQ(floorLog.collisions.size(), 2u);
}

TEST_F(PhysicsTest, EachTouchingPairCountsOnce) {
    // One body resting on two floor tiles touches each of them: two messages, not one per point.
    Box("tileA", {-1, -0.5f, 0}, {2, 1, 4});
    Box("tileB", {1, -0.5f, 0}, {2, 1, 4});
    GameObject& plank = Object("plank", {0, 0.3f, 0});
    // The plank spans x -1.5 to 1.5 across the seam at 0, and its bottom starts at 0.05, so it
    // drops 5 cm and lands flat on both tiles.
    plank.AddComponent<BoxCollider>().SetSize({3, 0.5f, 1});
    plank.AddComponent<Rigidbody>();
    auto& log = plank.AddComponent<ContactLog>();
    Steps(100);
    ASSERT_EQ(log.collisions.size(), 2u);
    EXPECT_NE(log.collisions[0].collider, log.collisions[1].collider);
}

TEST_F(PhysicsTest, ReenabledColliderTouchesAnew) {
    Floor();
    Rigidbody& ball = Ball("ball", {0, 0.5f, 0});
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    Steps(20);
    ASSERT_EQ(log.collisions.size(), 1u);
    auto* sphere = ball.GetComponent<SphereCollider>();
    // No step runs between these two calls, so the pair has to be forgotten when the collider is
    // switched off, not when a later step finds the two apart.
    sphere->SetEnabled(false);
    sphere->SetEnabled(true);
    Steps(20);
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(PhysicsTest, TriggerReportsEntryOnBothSidesOnce) {
    BoxCollider& zone = Box("zone", {0, 2, 0}, {4, 1, 4}, 0, true);
    auto& zoneLog = zone.gameObject().AddComponent<ContactLog>();
    Rigidbody& ball = Ball("ball", {0, 4, 0}, 0.25f);
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    // The ball drops 9.81 · 0.0004 · 1830 = 7.2 m, to about y -3.2, and spends several steps
    // inside the zone between 1.5 and 2.5. Staying inside must not be reported again.
    Steps(60);  // falls through the zone and on below it
    EXPECT_LT(PositionOf(ball).y, 0.f) << "triggers do not stop anything";
    ASSERT_EQ(zoneLog.triggers.size(), 1u);
    EXPECT_EQ(zoneLog.triggers[0], ball.GetComponent<SphereCollider>());
    ASSERT_EQ(ballLog.triggers.size(), 1u);
    EXPECT_EQ(ballLog.triggers[0], &zone);
    EXPECT_TRUE(zoneLog.collisions.empty());
    EXPECT_TRUE(ballLog.collisions.empty());
}

TEST_F(PhysicsTest, MessagesNeedABodyOfTheRightKind) {
    // Which pairs talk: solid contacts need a dynamic body; trigger overlaps any rigid body.
    struct PairCase {
        const char* what;
        bool firstTrigger;
        bool firstHasBody;
        bool firstKinematic;
        int expectedCollisions;
        int expectedTriggers;
    };
    const PairCase cases[] = {
        {"static against static", false, false, false, 0, 0},
        {"kinematic against static", false, true, true, 0, 0},
        {"static trigger against static", true, false, false, 0, 0},
        {"kinematic trigger against static", true, true, true, 0, 1},
        {"dynamic against static", false, true, false, 1, 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine local;
        auto& w = local.Module<PhysicsWorld>();
        GameObject& still = local.CreateObject("still");
        still.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        auto& stillLog = still.AddComponent<ContactLog>();
        GameObject& mover = local.CreateObject("mover");
        // The still box's top is at 0.5 and the mover's bottom at 0.4, so they overlap by 0.1 from
        // the start and nothing has to fall.
        mover.transform().SetPosition({0, 0.9f, 0});  // overlapping the still box
        mover.AddComponent<BoxCollider>().SetTrigger(c.firstTrigger);
        if (c.firstHasBody) {
            auto& rb = mover.AddComponent<Rigidbody>();
            rb.SetKinematic(c.firstKinematic);
            rb.SetUseGravity(false);
        }
        // The second step shows that a lasting overlap is not reported twice. The log sits on the
        // still box, so the counts also show that an object without a body hears its side.
        w.Simulate(0.02f);
        w.Simulate(0.02f);
        EXPECT_EQ(static_cast<int>(stillLog.collisions.size()), c.expectedCollisions);
        EXPECT_EQ(static_cast<int>(stillLog.triggers.size()), c.expectedTriggers);
    }
}

TEST_F(PhysicsTest, ChildColliderMessagesReachTheBodyObjectToo) {
    Floor();
    GameObject& body = Object("body", {0, 2, 0});
    auto& bodyLog = body.AddComponent<ContactLog>();
    GameObject& foot = engine.CreateObject("foot", &body.transform());
    foot.AddComponent<SphereCollider>();
    auto& footLog = foot.AddComponent<ContactLog>();
    body.AddComponent<Rigidbody>();
    Steps(100);
    // The body object has no collider of its own; it hears the landing because its rigid body has
    // taken over the foot's collider. The foot hears the same landing once.
    EXPECT_EQ(bodyLog.collisions.size(), 1u);
    EXPECT_EQ(footLog.collisions.size(), 1u);
}

// Counts contacts while its own enabled flag is off, to show that the flag does not filter this
// callback.
struct Disabled : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision&) override { ++heard; }
};

TEST_F(PhysicsTest, DisabledComponentsStillHearContacts) {
    Floor();
    Rigidbody& ball = Ball("ball", {0, 1, 0});
    auto& listener = ball.gameObject().AddComponent<Disabled>();
    listener.SetEnabled(false);
    Steps(60);
    EXPECT_EQ(listener.heard, 1);
}

// Counts into the test's own tally, which outlives the object the callback destroys.
struct Tally : Component {
    // Must point to a live counter before the first contact, since the callback dereferences it
    // without a check.
    int* heard = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*heard; }
};

// Destroys both objects of the contact and disables the other collider from inside the callback.
struct Wrecker : Tally {
    void OnCollisionEnter(const Collision& c) override {
        // This override replaces the base's counting, so the base is called by name; otherwise the
        // test could not tell that the wrecking ran.
        Tally::OnCollisionEnter(c);
        c.collider->SetEnabled(false);
        engine().Destroy(*c.gameObject);
        engine().Destroy(gameObject());
    }
};

struct Thrower : Component {
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, CallbacksMayDestroyDisableAndThrow) {
    std::vector<std::string> errors;
    engine.log().AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // Three balls land on one floor in the same step; the first one's components throw, then
    // wreck the floor, then count; the other two still hear their contacts.
    Floor().gameObject().AddComponent<ContactLog>();
    int wrecked = 0, afterThrow = 0;
    Rigidbody& first = Ball("first", {-3, 0.6f, 0});
    // The order of adding matters: the throw has to come before the wrecking, and the last Tally
    // must still be reached after both, although its object is already marked for destruction.
    first.gameObject().AddComponent<Thrower>();
    first.gameObject().AddComponent<Wrecker>().heard = &wrecked;
    first.gameObject().AddComponent<Tally>().heard = &afterThrow;
    Rigidbody& second = Ball("second", {0, 0.6f, 0});
    auto& secondLog = second.gameObject().AddComponent<ContactLog>();
    Rigidbody& third = Ball("third", {3, 0.6f, 0});
    auto& thirdLog = third.gameObject().AddComponent<ContactLog>();
    // The balls start level, 0.1 m above the floor, and reach it together at about the seventh
    // step, so the floor is disabled and destroyed while the contacts of that step are being
    // delivered.
    Steps(10);
    EXPECT_EQ(wrecked, 1);
    EXPECT_EQ(afterThrow, 1) << "a throwing component does not stop the rest";
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(engine.Find("floor"), nullptr);
    EXPECT_EQ(engine.Find("first"), nullptr);
    EXPECT_EQ(secondLog.collisions.size(), 1u);
    EXPECT_EQ(thirdLog.collisions.size(), 1u);
    Steps(50);
    EXPECT_LT(PositionOf(second).y, 0.f) << "with the floor gone the others fall";
}

// The heavy object as a mission builds it: a support holding a kinematic child by a joint. A shot
// removes the joint, makes the child dynamic and detaches it; its first landing is reported once.
struct HeavyObject : Component {
    int impacts = 0;
    void OnCollisionEnter(const Collision&) override { ++impacts; }
};

TEST_F(PhysicsTest, ShotSupportDropsTheHeavyObjectWhichLandsOnce) {
    Floor();
    GameObject& support = Object("support", {0, 10, 0});
    support.SetTag("Intreactable");
    support.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& supportBody = support.AddComponent<Rigidbody>();
    supportBody.SetKinematic(true);
    GameObject& heavy = engine.CreateObject("heavy", &support.transform());
    heavy.transform().SetLocalPosition({0, -3, 0});
    heavy.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    auto& heavyBody = heavy.AddComponent<Rigidbody>();
    heavyBody.SetKinematic(true);
    heavyBody.SetMass(500);
    auto& log = heavy.AddComponent<HeavyObject>();
    auto& joint = support.AddComponent<FixedJoint>();
    joint.SetConnectedBody(&heavyBody);
    Steps(50);
    // Both bodies are kinematic, so gravity moves neither and the heavy one stays at 10 - 3 = 7.
    EXPECT_TRUE(ApproxEqual(PositionOf(heavyBody), {0, 7, 0}));

    RaycastHit hit;
    // The ray passes at y 10, above the heavy box, which spans 6 to 8, so it meets the support.
    ASSERT_TRUE(world.Raycast({0, 10, -20}, {0, 0, 1}, hit));
    ASSERT_TRUE(hit.collider->CompareTag("Intreactable"));
    engine.Destroy(joint);
    // The switch and the detaching both happen before the next step, so the body starts its fall
    // from its world position at y 7 and no longer depends on the support's transform.
    heavyBody.SetKinematic(false);
    heavy.transform().SetParent(nullptr);
    Steps(150);
    EXPECT_NEAR(PositionOf(heavyBody).y, 1.f, 0.03f);
    // The fall of 6 m takes about 1.1 s, or 55 steps. The remaining steps are spent settling and
    // resting on the floor and must not add a second impact.
    EXPECT_EQ(log.impacts, 1);
    EXPECT_TRUE(ApproxEqual(PositionOf(supportBody), {0, 10, 0})) << "the support stays";
}

}  // namespace
}  // namespace physics_test
