// Rigid bodies: falling, resting, kinematic bodies, constraints, forces, explosions, and the two
// ways transforms and bodies stay in step.
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, OneFrameOfAFixedStepIsOneStep) {
    Steps(10);
    EXPECT_EQ(world.stepCount(), 10);
    // The expected 60 is the 10 steps above plus 50 more: a fixed step of 0.02 s fits 50 times
    // into one second, so some of the 60 frames run no step.
    engine.RunFrames(60);  // one second at 60 fps
    EXPECT_EQ(world.stepCount(), 60);
}

TEST_F(PhysicsTest, FreeFallFollowsGravityStepByStep) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    const int n = 50;
    Steps(n);
    // Semi-implicit Euler: v_k = -g·k·dt, y_n = y0 - g·dt²·n(n+1)/2.
    const float dt = engine.time().fixedDeltaTime();
    // With dt 0.02 and n 50 the drop is 9.81 · 0.0004 · 1275 = 5.003 m. The continuous g·t²/2
    // gives 4.905 m, far outside the 1e-3 tolerance, so this pins the integration order: velocity
    // first, then position.
    const float expected = 10 - 9.81f * dt * dt * n * (n + 1) / 2;
    EXPECT_NEAR(PositionOf(ball).y, expected, 1e-3f);
    EXPECT_NEAR(ball.velocity().y, -9.81f * dt * n, 1e-3f);
}

TEST_F(PhysicsTest, BallComesToRestOnTheFloor) {
    Floor();
    Rigidbody& ball = Ball("ball", {0, 3, 0}, 0.5f);
    Steps(200);
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.velocity().Length(), 0.f, 0.05f);
}

TEST_F(PhysicsTest, GravityCanBeTurnedOffPerBodyAndChangedForTheWorld) {
    Rigidbody& floating = Ball("floating", {0, 10, 0});
    floating.SetUseGravity(false);
    Rigidbody& falling = Ball("falling", {5, 10, 0});
    Steps(25);
    EXPECT_FLOAT_EQ(PositionOf(floating).y, 10.f);
    EXPECT_LT(PositionOf(falling).y, 9.f);

    world.SetGravity({0, 5, 0});
    // After 25 steps the body falls at about 4.9 m/s. The new gravity adds only 5 · 0.2 = 1 m/s
    // over the next 10 steps, so without this reset it would still be going down when checked.
    falling.SetVelocity({});
    float before = PositionOf(falling).y;
    Steps(10);
    EXPECT_GT(PositionOf(falling).y, before);
    EXPECT_FLOAT_EQ(PositionOf(floating).y, 10.f);
}

TEST_F(PhysicsTest, KinematicBodyWaitsUntilMadeDynamic) {
    Floor();
    Rigidbody& crate = Ball("crate", {0, 5, 0});
    crate.SetKinematic(true);
    crate.AddForce({0, -100, 0}, ForceMode::Impulse);  // kinematic bodies take no forces
    Steps(100);
    EXPECT_FLOAT_EQ(PositionOf(crate).y, 5.f);
    // Two seconds without motion must not put a kinematic body to sleep, or the switch to dynamic
    // below could leave it hanging in the air.
    EXPECT_FALSE(crate.IsSleeping());

    crate.SetKinematic(false);
    Steps(10);
    EXPECT_LT(PositionOf(crate).y, 4.9f);
    Steps(200);
    EXPECT_NEAR(PositionOf(crate).y, 0.5f, 0.02f) << "it lands on the floor, not through it";
}

TEST_F(PhysicsTest, BodyThatStartsKinematicFromItsFieldsDoesNotFall) {
    GameObject& o = Object("crate", {0, 5, 0});
    // Components are added and set up while the object is inactive, so the body is already
    // kinematic when it first joins the world and never has a dynamic step.
    o.SetActive(false);
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    o.SetActive(true);
    Steps(50);
    EXPECT_FLOAT_EQ(PositionOf(rb).y, 5.f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody& platform =
        Box("platform", {0, 0, 0}, {4, 0.5f, 4}).gameObject().AddComponent<Rigidbody>();
    platform.SetKinematic(true);
    Rigidbody& ball = Ball("ball", {0, 0.75f, 0});
    Steps(20);
    // Lift the platform 1 cm per step for a second.
    for (int i = 0; i < 50; ++i) {
        platform.transform().Translate({0, 0.01f, 0});
        Steps(1);
    }
    EXPECT_NEAR(PositionOf(platform).y, 0.5f, 1e-4f);
    EXPECT_NEAR(PositionOf(ball).y, 1.25f, 0.03f) << "the ball rides on the platform";
    RaycastHit hit;
    // The ray comes down at x 1.5, clear of the ball but within the platform's half width of 2. It
    // meets the top at 0.5 + 0.25 = 0.75, which shows that the collider moved along with the
    // transform.
    ASSERT_TRUE(world.Raycast({1.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.75f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseAndTeleportsWhenMovedByCode) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({1, 0, 0});
    ball.SetAngularVelocity({0, 1, 0});
    Steps(50);
    EXPECT_NEAR(PositionOf(ball).x, 1.f, 1e-3f);
    EXPECT_GT(Angle(ball.transform().rotation(), Quat::Identity()), 50.f);

    ball.transform().SetPosition({10, 0, 0});
    Steps(1);
    // The step starts from the position set by code and adds 1 m/s · 0.02 s. Had the jump from 1
    // to 10 counted as motion, the velocity would read about 9 / 0.02 = 450 m/s.
    EXPECT_NEAR(PositionOf(ball).x, 10.02f, 1e-3f);
    EXPECT_NEAR(ball.velocity().x, 1.f, 1e-4f) << "a teleport is not a motion";
}

TEST_F(PhysicsTest, NestedDynamicBodiesFallTogetherWithoutDrift) {
    // A ragdoll-like chain: a dynamic child of a dynamic parent must not be moved twice.
    Rigidbody& parent = Ball("parent", {0, 10, 0});
    GameObject& childObject = engine.CreateObject("child", &parent.transform());
    childObject.transform().SetLocalPosition({3, 0, 0});
    childObject.AddComponent<SphereCollider>();
    Rigidbody& child = childObject.AddComponent<Rigidbody>();
    Steps(30);
    // If the parent's fall were also applied to the child through the hierarchy, the child would
    // sink about twice as far: 3.65 m against 1.82 m after 30 steps. The equal heights rule that
    // out.
    EXPECT_NEAR(PositionOf(child).y, PositionOf(parent).y, 1e-3f);
    EXPECT_NEAR(PositionOf(child).x, 3.f, 1e-3f);
    EXPECT_LT(PositionOf(parent).y, 8.5f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    Rigidbody& pinned = Ball("pinned", {0, 10, 0});
    pinned.SetConstraints(RigidbodyConstraints::FreezePositionY);
    pinned.AddForce({2, 0, 0}, ForceMode::VelocityChange);
    Rigidbody& steady = Box("steady", {5, 10, 0}).gameObject().AddComponent<Rigidbody>();
    steady.SetUseGravity(false);
    steady.SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The impulse acts half a metre beside and half a metre above the box's centre, so a free box
    // would spin. With rotation frozen only the motion along z is left: 5 m in one second.
    steady.AddForceAtPosition({0, 0, 5}, {5.5f, 10.5f, 0}, ForceMode::Impulse);
    Steps(50);
    EXPECT_FLOAT_EQ(PositionOf(pinned).y, 10.f);
    EXPECT_NEAR(PositionOf(pinned).x, 2.f, 1e-3f);
    EXPECT_NEAR(PositionOf(steady).z, 5.f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(steady.transform().rotation(), Quat::Identity()));

    // Lifting the constraints lets it fall.
    pinned.SetConstraints(RigidbodyConstraints::None);
    Steps(10);
    EXPECT_LT(PositionOf(pinned).y, 9.9f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsDocumented) {
    struct ModeCase {
        ForceMode mode;
        float expectedSpeed;  // after one step, for 4 units on a 2 kg body
    };
    const float dt = engine.time().fixedDeltaTime();
    // At a step of 0.02 s the speeds are 0.04, 0.08, 2 and 4 m/s: Force and Impulse divide by the
    // mass, while Force and Acceleration act over the length of the step.
    const ModeCase cases[] = {
        {ForceMode::Force, 4 / 2.f * dt},
        {ForceMode::Acceleration, 4 * dt},
        {ForceMode::Impulse, 4 / 2.f},
        {ForceMode::VelocityChange, 4},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new engine per mode keeps velocity and queued forces from carrying over. One Tick of
        // dt must run exactly one step in it.
        Engine local;
        GameObject& o = local.CreateObject("body");
        o.AddComponent<SphereCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(2);
        rb.SetUseGravity(false);
        rb.AddForce({4, 0, 0}, c.mode);
        local.Tick(dt);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
        local.Tick(dt);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsTest, DragSlowsABodyDown) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetUseGravity(false);
    // Drag 1 leaves 0.98^50 = 0.364 of the speed, about 3.64 m/s. Exact exponential decay would
    // leave 3.68, outside the 0.01 tolerance, so the result depends on the step size.
    ball.SetDrag(1);
    ball.SetVelocity({10, 0, 0});
    Steps(50);
    // About (1 - drag·dt) per step.
    EXPECT_NEAR(ball.velocity().x, 10 * std::pow(0.98f, 50.f), 0.01f);
}

TEST(ExplosionPushTest, FallsOffLinearlyAndLifts) {
    struct BlastCase {
        const char* what;
        Vec3 body;
        float radius;
        // How far the blast's origin is lowered when the direction of the push is worked out; the
        // falloff still uses the real centre.
        float upwards;
        Vec3 expected;
    };
    const float s = std::sqrt(0.5f);
    // Strength is 10 · (1 - distance / 4): 7.5 at 1 m, 5 at 2 m, 0.25 at 3.9 m. With upwards 2 the
    // direction runs from (0, -2, 0) to (2, 0, 0), which is 45 degrees, hence s on both axes. With
    // 100 it is almost vertical but the strength stays 5, and 5 · 2 / 100.02 gives the 0.1 on x.
    const BlastCase cases[] = {
        {"at the centre: straight up, full force", {0, 0, 0}, 4, 0, {0, 10, 0}},
        {"a quarter out", {1, 0, 0}, 4, 0, {7.5f, 0, 0}},
        {"half way", {0, 0, -2}, 4, 0, {0, 0, -5}},
        {"just inside", {3.9f, 0, 0}, 4, 0, {0.25f, 0, 0}},
        {"on the edge", {4, 0, 0}, 4, 0, {}},
        {"beyond", {6, 0, 0}, 4, 0, {}},
        {"no radius: full force anywhere", {100, 0, 0}, 0, 0, {10, 0, 0}},
        {"lifted by the upwards modifier", {2, 0, 0}, 4, 2, {5 * s, 5 * s, 0}},
        {"the modifier does not change the falloff", {2, 0, 0}, 4, 100, {0.1f, 5.f, 0}},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 push = ExplosionPush(10, {0, 0, 0}, c.radius, c.upwards, c.body);
        EXPECT_TRUE(ApproxEqual(push, c.expected, 2e-3f))
            << push.x << ", " << push.y << ", " << push.z;
    }
}

TEST_F(PhysicsTest, ExplosionMovesBodiesByDistance) {
    // Bodies of 2 kg at 1, 2 and 5 m from a blast of 10 N·s with a 4 m radius.
    Rigidbody* bodies[3];
    const float distances[3] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        bodies[i] = &Ball("b" + std::to_string(i), {distances[i], 0, 0}, 0.25f, 2.f);
        bodies[i]->SetUseGravity(false);
        bodies[i]->AddExplosionForce(10, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    }
    // No step has run yet, so an impulse must change the velocity at once: 3.75 m/s at 1 m and 2.5
    // m/s at 2 m. The falloff uses the distance to the body's centre, not to the near side of its
    // sphere.
    EXPECT_TRUE(ApproxEqual(bodies[0]->velocity(), {10 * 0.75f / 2, 0, 0}));
    EXPECT_TRUE(ApproxEqual(bodies[1]->velocity(), {10 * 0.5f / 2, 0, 0}));
    EXPECT_TRUE(ApproxEqual(bodies[2]->velocity(), {}));

    // The default mode is a force over one step; kinematic bodies ignore blasts.
    Rigidbody& pushed = Ball("pushed", {0, 0, 2}, 0.25f, 2.f);
    pushed.SetUseGravity(false);
    Rigidbody& fixed = Ball("fixed", {0, 0, -2}, 0.25f, 2.f);
    fixed.SetKinematic(true);
    pushed.AddExplosionForce(100, {0, 0, 0}, 4);
    fixed.AddExplosionForce(100, {0, 0, 0}, 4);
    Steps(1);
    EXPECT_NEAR(pushed.velocity().z, 100 * 0.5f / 2 * engine.time().fixedDeltaTime(), 1e-4f);
    EXPECT_FLOAT_EQ(PositionOf(fixed).z, -2.f);
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheWorld) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    Steps(5);
    const float y = PositionOf(ball).y;
    const int64_t steps = world.stepCount();
    engine.time().SetTimeScale(0);
    engine.RunFrames(120);
    EXPECT_EQ(world.stepCount(), steps);
    EXPECT_FLOAT_EQ(PositionOf(ball).y, y);
    engine.time().SetTimeScale(0.5f);
    engine.RunFrames(60);
    // Sixty frames are one real second, which at half speed is 0.5 s of scaled time, or 25 steps
    // of 0.02 s.
    EXPECT_EQ(world.stepCount(), steps + 25) << "steps follow scaled time";
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    // A body whose only collider sits on a child half a metre below: the child lands on the
    // floor and the hit reports the parent's body.
    Floor();
    GameObject& body = Object("body", {0, 4, 0});
    GameObject& foot = engine.CreateObject("foot", &body.transform());
    foot.transform().SetLocalPosition({0, -1, 0});
    auto& footBox = foot.AddComponent<BoxCollider>();
    Rigidbody& rb = body.AddComponent<Rigidbody>();  // added after the collider: it takes it over
    EXPECT_EQ(footBox.attachedRigidbody(), &rb);
    Steps(200);
    // The foot hangs 1 m below the body and its box reaches 0.5 m further down, so the body rests
    // at 1.5 and the top of the foot is at 1.
    EXPECT_NEAR(PositionOf(rb).y, 1.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &footBox);
    EXPECT_EQ(hit.rigidbody, &rb);

    // Without its body the collider is static again and stays where it is.
    engine.Destroy(rb);
    Steps(1);
    EXPECT_EQ(footBox.attachedRigidbody(), nullptr);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, 1.f, 0.03f);
}

TEST_F(PhysicsTest, DetachedChildBodyStopsRidingOnItsParent) {
    // The heavy-object pattern: a kinematic child hangs from its parent until it is made
    // dynamic and detached.
    GameObject& support = Object("support", {0, 10, 0});
    support.AddComponent<BoxCollider>();
    GameObject& heavy = engine.CreateObject("heavy", &support.transform());
    heavy.transform().SetLocalPosition({0, -2, 0});
    heavy.AddComponent<BoxCollider>();
    auto& rb = heavy.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    Steps(20);
    support.transform().Translate({1, 0, 0});
    Steps(1);
    EXPECT_TRUE(ApproxEqual(PositionOf(rb), {1, 8, 0}));
    // Both calls come before the next step, so the fall starts from (1, 8, 0). Detaching has to
    // keep the world position: if the local (0, -2, 0) became the world position, the x check
    // below would fail.
    rb.SetKinematic(false);
    heavy.transform().SetParent(nullptr);
    Steps(20);
    EXPECT_LT(PositionOf(rb).y, 7.5f);
    EXPECT_NEAR(PositionOf(rb).x, 1.f, 1e-3f);
}

TEST_F(PhysicsTest, InactiveBodyKeepsItsVelocityForWhenItReturns) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({2, 0, 0});
    ball.gameObject().SetActive(false);
    EXPECT_EQ(world.bodyCount(), 0u);
    Steps(10);
    EXPECT_FLOAT_EQ(PositionOf(ball).x, 0.f);
    ball.gameObject().SetActive(true);
    Steps(10);
    // 2 m/s over 10 steps is 0.4 m, so the velocity survived the inactive time and the 10 steps
    // spent inactive added no distance.
    EXPECT_NEAR(PositionOf(ball).x, 0.4f, 1e-3f);
}

TEST_F(PhysicsTest, BlastFreesKinematicBodiesAndPushesThemAtOnce) {
    // What a blast does to a ragdoll: every body in the sphere is made dynamic, unconstrained and
    // still, then pushed, all in the same frame before the next step.
    Floor();
    struct Bone {
        Rigidbody* body;
        Vec3 start;
    };
    std::vector<Bone> bones;
    for (Vec3 p : {Vec3{1, 1, 0}, Vec3{0, 1, 2}, Vec3{-3, 1, 0}, Vec3{8, 1, 0}}) {
        Rigidbody& rb = Ball("bone", p, 0.2f, 2.f);
        rb.SetKinematic(true);
        rb.SetConstraints(RigidbodyConstraints::FreezeAll);
        bones.push_back({&rb, p});
    }
    Steps(5);
    const Vec3 blast{0, 1, 0};
    const float radius = 5;
    for (Collider* c : world.OverlapSphere(blast, radius)) {
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb) continue;
        // A kinematic body takes no forces, so it must become dynamic before the push. The
        // velocity is cleared before the push too, so that earlier motion does not mix into the
        // result.
        rb->SetKinematic(false);
        rb->SetConstraints(RigidbodyConstraints::None);
        rb->SetVelocity({});
        rb->AddExplosionForce(500, blast, radius);
    }
    Steps(1);
    for (const Bone& b : bones) {
        SCOPED_TRACE(b.start.x);
        Vec3 moved = PositionOf(*b.body) - b.start;
        if (Distance(b.start, blast) > radius) {
            EXPECT_TRUE(b.body->isKinematic());
            EXPECT_EQ(moved, Vec3{});
            continue;
        }
        EXPECT_FALSE(b.body->isKinematic());
        Vec3 away = (b.start - blast).Normalized();
        // With 2 kg and one step, the bones at 1, 2 and 3 m reach about 4, 3 and 2 m/s and move
        // 0.08, 0.06 and 0.04 m, all well above 0.01. The first is twice as fast as the third,
        // which leaves room for the factor 1.5 below.
        EXPECT_GT(Dot(moved, away), 0.01f) << "pushed away from the blast in the first step";
    }
    // The nearer bone flies faster: falloff with distance.
    EXPECT_GT(bones[0].body->velocity().Length(), bones[2].body->velocity().Length() * 1.5f);
}

TEST_F(PhysicsTest, CentreOfMassIsTheVolumeWeightedCentreOfTheColliders) {
    GameObject& o = Object("dumbbell", {0, 10, 0});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    o.AddComponent<BoxCollider>().SetCenter({-1, 0, 0});  // 1 m³
    GameObject& heavyEnd = engine.CreateObject("end", &o.transform());
    heavyEnd.transform().SetLocalPosition({2, 0, 0});
    heavyEnd.AddComponent<BoxCollider>().SetSize({3, 1, 1});  // 3 m³
    EXPECT_TRUE(ApproxEqual(rb.centerOfMass(), {(-1 + 2 * 3) / 4.f, 0, 0}, 1e-4f));
    EXPECT_TRUE(ApproxEqual(rb.worldCenterOfMass(), {1.25f, 10, 0}, 1e-4f));

    // A push through the centre of mass moves it without turning it; off-centre it turns.
    rb.AddForce({0, 1, 0}, ForceMode::VelocityChange);
    Steps(25);
    EXPECT_NEAR(PositionOf(rb).y, 10.5f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(rb.rotation(), Quat::Identity()));
    // The arm is 1 m along x from the centre of mass, not from the object's origin, which lies
    // 1.25 m away from it. A push along z on that arm turns the body about y.
    rb.AddForceAtPosition({0, 0, 1}, rb.worldCenterOfMass() + Vec3{1, 0, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_GT(std::fabs(rb.angularVelocity().y), 0.01f);
}

TEST_F(PhysicsTest, TriggerOnABodyRidesWithIt) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    GameObject& aura = engine.CreateObject("aura", &ball.transform());
    auto& zone = aura.AddComponent<SphereCollider>();
    zone.SetRadius(2);
    zone.SetTrigger(true);
    EXPECT_EQ(zone.attachedRigidbody(), &ball);
    Steps(30);
    const Vec3 at = PositionOf(ball);
    ASSERT_LT(at.y, 9.f);
    // The probe covers 1.7 to 1.9 m from the ball's centre, outside the ball but inside the zone.
    // A zone left at the start height, about 1.8 m higher, would be some 2.6 m away and missed.
    auto found = world.OverlapSphere(at + Vec3{1.8f, 0, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u) << "the trigger is where the ball is now";
    EXPECT_EQ(found[0], &zone);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(at + Vec3{5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &zone);
    EXPECT_EQ(hit.rigidbody, &ball);
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    EXPECT_NEAR(ball.velocity().y, -9.81f * 0.6f, 0.05f) << "its own trigger does not hold it up";
}

TEST_F(PhysicsTest, QueriesRightAfterAStepSeeWhereBodiesEndedUp) {
    // A resting ball struck by a fast kinematic paddle: Bullet took its bounds before the hit, so
    // they must be renewed for a query in the same frame to find the ball where it went.
    Rigidbody& paddle = Box("paddle", {-1, 0, 0}, {1, 4, 4}).gameObject().AddComponent<Rigidbody>();
    paddle.SetKinematic(true);
    Rigidbody& ball = Ball("ball", {0.5f, 0, 0}, 0.1f);
    ball.SetUseGravity(false);
    Steps(1);
    int found = 0;
    for (int i = 0; i < 10; ++i) {
        paddle.transform().Translate({0.5f, 0, 0});
        Steps(1);
        Vec3 p = PositionOf(ball);
        RaycastHit hit;
        // Once struck, the ball moves about half a metre per step, more than twice its 0.2 m
        // diameter, so bounds from before the hit would not cover it. A ray that met the paddle
        // instead would not count.
        if (world.Raycast(p + Vec3{0, 0, 5}, {0, 0, -1}, hit, 10.f) && hit.rigidbody == &ball)
            ++found;
    }
    EXPECT_GT(PositionOf(ball).x, 4.f) << "the paddle drove the ball";
    EXPECT_EQ(found, 10);
}

}  // namespace
}  // namespace physics_test
