// Ray casts and overlap spheres: masks, triggers, distances, shapes and what a hit reports.
#include <algorithm>
#include <set>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Along +z from the origin: a trigger at 4.5, a wall at 9.5, an "Ignore Raycast" box at 14.5 and
// a "Water" box at 19.5 (front faces).
class RayLayers : public PhysicsTest {
protected:
    // Each box is 1 deep along z, so its front face is half a unit before its centre: the wall at
    // z 10 is hit at 9.5. The last arguments of Box are the layer and the trigger flag, so the
    // trigger and the wall both sit on layer 0 and differ in the flag alone.
    void SetUp() override {
        Box("trigger", {0, 0, 5}, {4, 4, 1}, 0, true);
        Box("wall", {0, 0, 10}, {4, 4, 1});
        Box("ignored", {0, 0, 15}, {4, 4, 1}, 2);
        Box("water", {0, 0, 20}, {4, 4, 1}, 4);
    }
};

// One ray along +z with its filters, and the object it should report first.
struct RayCase {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    // World-wide setting for the row; it decides the result when `triggers` is UseGlobal, while
    // Ignore and Collide override it.
    bool globalHitsTriggers;
    const char* expected;  // nullptr: no hit
    // Expected hit distance; not looked at when `expected` is nullptr.
    float distance;
};

TEST_F(RayLayers, ClosestHitHonoursMaskTriggersAndDistance) {
    using Q = QueryTriggerInteraction;
    const int water = LayerMask::Of(4);
    // The last two rows bracket the wall's front face at 9.5: a ray of 9.4 stops short and one of
    // 9.6 reaches it. They ignore triggers, as otherwise the trigger at 4.5 would answer both.
    const RayCase cases[] = {
        {"default query hits the trigger first", PhysicsWorld::kDefaultRaycastLayers, Q::UseGlobal,
         PhysicsWorld::kInfinity, true, "trigger", 4.5f},
        {"ignoring triggers reaches the wall", PhysicsWorld::kDefaultRaycastLayers, Q::Ignore,
         PhysicsWorld::kInfinity, true, "wall", 9.5f},
        {"global setting off skips triggers", PhysicsWorld::kDefaultRaycastLayers, Q::UseGlobal,
         PhysicsWorld::kInfinity, false, "wall", 9.5f},
        {"collide overrides the global setting", PhysicsWorld::kDefaultRaycastLayers, Q::Collide,
         PhysicsWorld::kInfinity, false, "trigger", 4.5f},
        {"water only", water, Q::Collide, PhysicsWorld::kInfinity, true, "water", 19.5f},
        {"ignore-raycast layer when asked for", LayerMask::Of(2) | water, Q::UseGlobal,
         PhysicsWorld::kInfinity, true, "ignored", 14.5f},
        {"default mask passes over the ignore-raycast layer", ~LayerMask::Of(0), Q::UseGlobal,
         PhysicsWorld::kInfinity, true, "ignored", 14.5f},
        {"empty mask", 0, Q::Collide, PhysicsWorld::kInfinity, true, nullptr, 0},
        {"too short", PhysicsWorld::kAllLayers, Q::Ignore, 9.4f, true, nullptr, 0},
        {"just long enough", PhysicsWorld::kAllLayers, Q::Ignore, 9.6f, true, "wall", 9.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row because the rows share one world; otherwise a row that turns the
        // setting off would change the UseGlobal rows after it.
        world.SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool any = world.Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        // The overload that fills a RaycastHit and the one that returns an optional must agree on
        // whether there is a hit.
        EXPECT_EQ(
            any,
            world.Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers).has_value());
        if (!c.expected) {
            EXPECT_FALSE(any);
            continue;
        }
        // ASSERT rather than EXPECT, since without a hit the gameObject pointer read next would
        // not be usable.
        ASSERT_TRUE(any);
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

// The full list must come sorted by distance, whatever order the world finds the colliders in. The
// trigger is in it because no trigger mode is passed and the global setting is left at its
// default.
TEST_F(RayLayers, RaycastAllListsEachColliderNearestFirst) {
    std::vector<RaycastHit> hits =
        world.RaycastAll({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"trigger", "wall", "ignored", "water"}));
    // Stops the test here on a wrong count, before hits[1] is read.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);

    // Every filter has something to remove: Ignore drops the trigger, the default mask drops the
    // layer 2 box although its face at 14.5 is within 16, and the length drops the water at 19.5.
    hits = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 16.f, PhysicsWorld::kDefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "wall");
}

TEST_F(PhysicsTest, HitReportsPointNormalColliderAndBody) {
    BoxCollider& wall = Box("wall", {0, 0, 10}, {4, 4, 1});
    Rigidbody& ball = Ball("ball", {3, 0, 0});
    ball.SetUseGravity(false);

    RaycastHit hit;
    // The ray runs at y 1, off the wall's centre line, so the reported point (0, 1, 9.5) can't be
    // mistaken for the object's position (0, 0, 10).
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 2}, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(hit.gameObject, &wall.gameObject());
    EXPECT_EQ(hit.transform, &wall.transform());
    // The wall has a collider but no Rigidbody, so the hit carries a null body; callers have to
    // check before using it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 1, 9.5f}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(hit.normal, {0, 0, -1}, 1e-3f));

    // From x 10 towards -x the ball's surface is at 3 + 0.5 = 3.5, which gives a distance of 6.5.
    // The normal points back at the ray's origin.
    ASSERT_TRUE(world.Raycast({10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &ball);
    EXPECT_EQ(hit.collider, ball.GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(hit.normal, {1, 0, 0}, 1e-3f));
}

// A zero direction, a zero length and a negative length are answered with no hit, though the wall
// stands straight ahead on +z.
TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    Box("wall", {0, 0, 10}, {4, 4, 1});
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 0.f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, -5.f));
    // A valid ray this time, but it points away from the wall: nothing behind the origin may
    // count.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_TRUE(world.RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

// Where the first surface along +z from the origin is, for shapes with scale, centre offsets,
// parents and rotations.
TEST_F(PhysicsTest, ShapesFollowSizeScaleCentreAndParents) {
    struct ShapeCase {
        const char* what;
        // Fills an empty engine with the shape under test; the ray is cast by the loop below.
        std::function<void(Engine&)> build;
        float front;
    };
    // Places an object at z 10 without a collider, so each row adds its own shape. The expected
    // front is then 10 plus any centre shift, minus the shape's half depth after scaling.
    auto at = [](Engine& e, Vec3 scale = Vec3::One()) -> GameObject& {
        GameObject& o = e.CreateObject("target");
        o.transform().SetPosition({0, 0, 10});
        o.transform().SetLocalScale(scale);
        return o;
    };
    const ShapeCase cases[] = {
        {"box",
         [&](Engine& e) {
             at(e).AddComponent<BoxCollider>().SetSize({2, 2, 2});
         },
         9.f},
        {"box scaled along z",
         [&](Engine& e) {
             // The default box is 1 deep; scaled by 4 its half depth is 2, so the front is at 8.
             at(e, {1, 1, 4}).AddComponent<BoxCollider>();
         },
         8.f},
        {"box with a centre offset",
         [&](Engine& e) {
             at(e).AddComponent<BoxCollider>().SetCenter({0, 0, -1});
         },
         8.5f},
        {"centre offset scales with the object",
         [&](Engine& e) {
             // The offset of -1 doubles to -2, putting the centre at 8, and the half depth doubles
             // to 1, so the front is at 7. An unscaled offset would give 8.
             at(e, {2, 2, 2}).AddComponent<BoxCollider>().SetCenter({0, 0, -1});
         },
         7.f},
        {"sphere scaled",
         [&](Engine& e) {
             at(e, {2, 2, 2}).AddComponent<SphereCollider>();
         },
         9.f},
        {"sphere takes the largest scale axis",
         [&](Engine& e) {
             // A sphere can't stretch along one axis, so the y scale of 3 applies to the whole
             // radius: the front is at 10 - 3 = 7 even though the z scale is 1.
             at(e, {1, 3, 1}).AddComponent<SphereCollider>().SetRadius(1);
         },
         7.f},
        {"capsule along y shows its side",
         [&](Engine& e) { at(e).AddComponent<CapsuleCollider>(); }, 9.5f},
        {"capsule along z shows its cap",
         [&](Engine& e) {
             // Turned along z the capsule reaches 1 from its centre, against 0.5 when its side
             // faces the ray as in the row before.
             at(e).AddComponent<CapsuleCollider>().SetDirection(CapsuleCollider::Direction::Z);
         },
         9.f},
        {"child under a scaled parent",
         [&](Engine& e) {
             GameObject& parent = at(e, {2, 2, 2});
             GameObject& child = e.CreateObject("child", &parent.transform());
             // The parent's scale applies to the child's offset and to its size: centre at 10 - 2
             // = 8, half depth 1, front at 7.
             child.transform().SetLocalPosition({0, 0, -1});
             child.AddComponent<BoxCollider>();
         },
         7.f},
        {"child under a turned parent",
         [&](Engine& e) {
             GameObject& parent = at(e);
             parent.transform().SetRotation(Quat::Euler(0, 90, 0));
             GameObject& child = e.CreateObject("child", &parent.transform());
             // The quarter turn about y lays the long side of 3 along the world's x, so the ray
             // meets the side of 1: 9.5. If the parent's rotation were ignored the front would be
             // at 8.5.
             child.AddComponent<BoxCollider>().SetSize({1, 1, 3});
         },
         9.5f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine per row keeps the targets of earlier rows out of the ray's way.
        Engine local;
        c.build(local);
        RaycastHit hit;
        // No step or sync runs after the shape is built, so new colliders and their size and
        // centre settings must show in queries at once.
        ASSERT_TRUE(local.Module<PhysicsWorld>().Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, c.front, 2e-3f);
    }
}

// Four colliders around the origin: ball "a" (radius 0.5) at the origin, trigger box "b" at x 2,
// capsule "c" (layer 4) at z 3, box "d" far off at x 10.
class Overlaps : public PhysicsTest {
protected:
    void SetUp() override {
        Object("a", {0, 0, 0}).AddComponent<SphereCollider>();
        Box("b", {2, 0, 0}, Vec3::One(), 0, true);
        Object("c", {0, 0, 3}, 4).AddComponent<CapsuleCollider>();
        Box("d", {10, 0, 0});
    }
    // Turns a result into a set, so the tests don't depend on the order of the colliders. A set
    // would also hide duplicates, hence the size check, which relies on the names in this fixture
    // being distinct.
    std::set<std::string> Names(const std::vector<Collider*>& found) {
        std::set<std::string> names;
        for (Collider* c : found)
            names.insert(c->gameObject().name());
        EXPECT_EQ(names.size(), found.size()) << "a collider was reported twice";
        return names;
    }
};

TEST_F(Overlaps, SphereHonoursMaskAndTriggers) {
    using Q = QueryTriggerInteraction;
    struct OverlapCase {
        const char* what;
        Vec3 center;
        float radius;
        int mask;
        Q triggers;
        std::set<std::string> expected;
    };
    // The sphere at x 1 with radius 1 covers x 0 to 2, overlapping the ball, which ends at 0.5,
    // and the trigger box, which begins at 1.5. At z 2 the same radius reaches z 3, past the
    // capsule's side at 2.5, but stays clear of the ball. The rows around the far box check that
    // containment counts as overlap in both directions.
    const OverlapCase cases[] = {
        {"ball and trigger", {1, 0, 0}, 1.f, PhysicsWorld::kAllLayers, Q::UseGlobal, {"a", "b"}},
        {"triggers left out", {1, 0, 0}, 1.f, PhysicsWorld::kAllLayers, Q::Ignore, {"a"}},
        {"other layer only", {1, 0, 0}, 1.f, LayerMask::Of(4), Q::Collide, {}},
        {"capsule by its side", {0, 0, 2}, 1.f, PhysicsWorld::kAllLayers, Q::UseGlobal, {"c"}},
        {"capsule off the mask", {0, 0, 2}, 1.f, LayerMask::Of(0), Q::UseGlobal, {}},
        {"nothing near", {5, 5, 5}, 1.f, PhysicsWorld::kAllLayers, Q::Collide, {}},
        {"inside a box", {10, 0, 0}, 0.1f, PhysicsWorld::kAllLayers, Q::Collide, {"d"}},
        {"box inside the sphere", {10, 0, 0}, 5.f, PhysicsWorld::kAllLayers, Q::Collide, {"d"}},
        {"everything", {3, 0, 1}, 8.f, PhysicsWorld::kAllLayers, Q::Collide, {"a", "b", "c", "d"}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(world.OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
    }
}

TEST_F(Overlaps, GlobalTriggerSettingApplies) {
    world.SetQueriesHitTriggers(false);
    // With no trigger mode given the query follows the global setting, so the trigger "b" drops
    // out.
    EXPECT_EQ(Names(world.OverlapSphere({1, 0, 0}, 1.f)), (std::set<std::string>{"a"}));
    // An explicit Collide wins over the setting that is still off, here through the Physics
    // function that takes the engine.
    EXPECT_EQ(Names(Physics::OverlapSphere(engine, {1, 0, 0}, 1.f, PhysicsWorld::kAllLayers,
                                           QueryTriggerInteraction::Collide)),
              (std::set<std::string>{"a", "b"}));
}

TEST_F(PhysicsTest, BodyChildrenAreFilteredOneByOne) {
    // One body whose two child colliders sit on different layers: masks pick the child.
    GameObject& body = Object("body", {0, 0, 10});
    body.AddComponent<Rigidbody>().SetKinematic(true);
    // Its centre is at z 8 and its front at 7.5, ahead of "far", which sits at the body's own
    // position with its front at 9.5.
    GameObject& near = engine.CreateObject("near", &body.transform());
    near.transform().SetLocalPosition({0, 0, -2});
    near.SetLayer(4);
    near.AddComponent<BoxCollider>();
    GameObject& far = engine.CreateObject("far", &body.transform());
    far.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, &near);
    // Layer 0 leaves out "near", and the ray must go on to the other child of the same body
    // instead of giving up on the body as a whole.
    ASSERT_TRUE(
        world.Raycast({0, 0, 0}, {0, 0, 1}, hit, PhysicsWorld::kInfinity, LayerMask::Of(0)));
    EXPECT_EQ(hit.gameObject, &far);
    // The colliders are on the children, yet the hit names the Rigidbody of the parent they belong
    // to.
    EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // This sphere spans z 7.4 to 8.6 and so touches "near" alone, which the mask rejects; "far"
    // begins at 9.5.
    std::vector<Collider*> found = world.OverlapSphere({0, 0, 8}, 0.6f, LayerMask::Of(0));
    EXPECT_TRUE(found.empty());
    found = world.OverlapSphere({0, 0, 9}, 2.f, PhysicsWorld::kAllLayers);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersLeaveTheWorld) {
    BoxCollider& wall = Box("wall", {0, 0, 10});
    // Casts anew on each call, so every check below sees the world as it is at that moment.
    auto hits = [&] { return world.Raycast({0, 0, 0}, {0, 0, 1}); };
    ASSERT_TRUE(hits());
    wall.SetEnabled(false);
    EXPECT_FALSE(hits());
    wall.SetEnabled(true);
    EXPECT_TRUE(hits());
    wall.gameObject().SetActive(false);
    EXPECT_FALSE(hits());
    EXPECT_TRUE(world.OverlapSphere({0, 0, 10}, 1.f).empty());
    wall.gameObject().SetActive(true);
    EXPECT_TRUE(hits());
    engine.Destroy(wall.gameObject());
    EXPECT_TRUE(hits()) << "destruction takes effect at the end of the frame";
    // Ends the frame, which carries out the pending destruction.
    engine.Tick(0.01);
    EXPECT_FALSE(hits());
    // The collider must be gone from the world's count too, not merely hidden from queries.
    EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(PhysicsTest, MovedCollidersCountAfterTheNextStepOrASync) {
    BoxCollider& wall = Box("wall", {0, 0, 10});
    RaycastHit hit;
    wall.transform().SetPosition({0, 0, 20});
    // Pushes the new position into the physics world without running a step.
    world.SyncTransforms();
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    wall.transform().SetPosition({0, 0, 30});
    wall.transform().SetLocalScale({1, 1, 3});
    // A step picks up moved and scaled transforms by itself: the depth of 3 puts the front at 30 -
    // 1.5 = 28.5.
    Steps(1);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 28.5f, 1e-3f);

    // A new parent is noticed as well.
    GameObject& holder = Object("holder", {0, 0, -40});
    // With false the wall keeps its local position of z 30 under the holder at -40, so it ends up
    // at world z -10, behind the origin. The ray from there must miss, and one from z -100 must
    // find the front at -11.5.
    wall.transform().SetParent(&holder.transform(), false);
    Steps(1);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(world.Raycast({0, 0, -100}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 30 - 40 - 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, LayerChangesApplyToQueriesAtOnce) {
    BoxCollider& wall = Box("wall", {0, 0, 10});
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    // Layer 2 is outside the default mask. Unlike a move, the change needs no step or sync before
    // the next ray.
    wall.gameObject().SetLayer(2);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, RayStartingInsideAColliderPassesThroughIt) {
    // Reaches 2 units from the origin on each side. Neither its inside nor the face the ray leaves
    // by at z 2 may be reported.
    Box("around", {0, 0, 0}, {4, 4, 4});
    BoxCollider& ahead = Box("ahead", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &ahead);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, BoundsFollowTheShapeWhereTheWorldPlacedIt) {
    BoxCollider& box = Box("box", {1, 2, 3}, {2, 4, 6});
    // Halves the size to (1, 2, 3), so the extents, which are half sizes, become (0.5, 1, 1.5).
    // The far corner is then (1.5, 3, 4.5), just beyond the point tested with Contains.
    box.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    world.SyncTransforms();
    Bounds b = box.bounds();
    EXPECT_TRUE(ApproxEqual(b.center, {1, 2, 3}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(b.extents, {0.5f, 1, 1.5f}, 1e-2f));
    EXPECT_TRUE(b.Contains({1.4f, 2.9f, 4.4f}));

    // A compound member's bounds move with its body.
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    Steps(10);
    Bounds ballBounds = ball.GetComponent<SphereCollider>()->bounds();
    EXPECT_NEAR(ballBounds.center.y, PositionOf(ball).y, 1e-3f);
    EXPECT_LT(ballBounds.center.y, 9.9f);

    box.SetEnabled(false);
    // A disabled collider has no shape in the world, and its bounds have zero extents.
    EXPECT_EQ(box.bounds().extents, Vec3{});
}

// The nearest hit stops looking past the nearest hit so far: over a crowd of resting and moving
// shapes, with two boxes in the same place, it must agree with the full list's first entry.
TEST_F(PhysicsTest, NearestHitIsTheFirstOfAllHitsInACrowd) {
    Floor();
    for (int x = -4; x <= 4; ++x)
        for (int z = 1; z <= 9; ++z) {
            // The height varies with x + z, so rays of different slopes meet different shapes: x
            // 0, z 2 gives y 3, and x 0, z 4 gives y 2.
            const Vec3 at{x * 6.f, 1.f + (x + z) % 3, z * 7.f};
            if ((x + z) % 4 == 0)
                Object("ball", at).AddComponent<SphereCollider>().SetRadius(0.4f + z * 0.1f);
            else if ((x + z) % 4 == 1)
                Object("capsule", at).AddComponent<CapsuleCollider>().SetHeight(3);
            else
                Box("box", at, {1.f + z % 3, 2, 0.5f + x % 2});
        }
    Box("twin", {0, 1, 3}, {2, 2, 2});
    Box("twin", {0, 1, 3}, {2, 2, 2});  // the same place: the older one is the hit
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 4; ++i) {
        Rigidbody& rb = Ball("mover", {i * 5.f - 7.5f, 1.5f, 12.f + i * 9.f}, 1.f);
        // Kinematic, so the transforms set in the loop below place these balls and gravity does
        // not; "faller" is the dynamic one.
        rb.SetKinematic(true);
        movers.push_back(&rb);
    }
    Ball("faller", {3, 6, 20});
    const Vec3 origins[] = {{0, 1.5f, -5}, {-20, 3, 30}, {25, 8, 70}, {0, 40, 30}};
    for (int step = 0; step < 40; ++step) {
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().SetPosition(
                {i * 5.f - 7.5f + (step % 10) * 0.7f, 1.5f, 12.f + i * 9.f});
        Steps(1);
        // Compares at steps 12, 25 and 38, with the movers in a different place each time.
        if (step % 13 != 12) continue;  // resting shapes settle into the broadphase's other tree
        for (const Vec3& from : origins)
            for (int yaw = -60; yaw <= 60; yaw += 6)
                for (int pitch = -30; pitch <= 10; pitch += 10) {
                    // Despite their names yaw and pitch are not angles but shift the point aimed
                    // at. From x -20 with yaw 12 the target is x 10 + 6 = 16 and z 47; pitch moves
                    // its height between -1.5 and 2.5.
                    const Vec3 to{from.x * -0.5f + yaw * 0.5f, 1.5f + pitch * 0.1f, 35.f + yaw};
                    const Vec3 dir = (to - from).Normalized();
                    SCOPED_TRACE(testing::Message()
                                 << "step " << step << " yaw " << yaw << " pitch " << pitch);
                    auto all = world.RaycastAll(from, dir, 200);
                    auto nearest = world.Raycast(from, dir, 200);
                    ASSERT_EQ(nearest.has_value(), !all.empty());
                    // Both queries found nothing, which counts as agreement; the list has no
                    // front() to read.
                    if (!nearest) continue;
                    EXPECT_EQ(nearest->collider, all.front().collider);
                    // Compared without a tolerance: both queries must arrive at exactly the same
                    // distance.
                    EXPECT_EQ(nearest->distance, all.front().distance);
                }
    }
    RaycastHit hit;
    // Both twins have their front at z 2, a tie at distance 7, ahead of the rest of the crowd.
    ASSERT_TRUE(world.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "twin");
    // Entry [1] of the full list is the other twin, and the lower instance id marks the hit as the
    // older of the two.
    EXPECT_LT(hit.collider->gameObject().instanceId(),
              world.RaycastAll({0, 1, -5}, {0, 0, 1})[1].gameObject->instanceId());
}

}  // namespace
}  // namespace physics_test
