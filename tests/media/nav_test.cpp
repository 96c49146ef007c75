/*
 * Walks agents through an engine at 100 frames per second and compares positions with speed times
 * time, then tests the path search by itself. SetDestination turns a goal into a list of corners,
 * and later frames move the agent along them until it is within its stopping distance. Without a
 * NavArea the path is a straight line; with one, the goal is reached over the area's points and
 * edges unless both ends share a region or no route exists.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_area.h"
#include "platform/navigation/nav_path.h"

using namespace platform;

namespace {

class NavTest : public ::testing::Test {
protected:
    NavMeshAgent& MakeAgent(Vec3 at, float speed) {
        auto& obj = engine.CreateObject("rig");
        obj.transform().SetPosition(at);
        auto& agent = obj.AddComponent<NavMeshAgent>();
        agent.speed = speed;
        engine.Tick(0.01);  // Start runs; the agent moves from the next frame
        return agent;
    }
    // Frames of 1/100 s.
    void Run(double seconds) { engine.RunFor(seconds, 100.0); }
    Engine engine;
};

TEST_F(NavTest, WalksStraightAtItsSpeedAndArrivesExactly) {
    auto& agent = MakeAgent({0, 0, 0}, 2);
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 10);
    Run(1.0);
    // 1 s at speed 2; the tolerance of 0.03 is a little more than one frame's step of 0.02.
    EXPECT_NEAR(agent.transform().position().x, 2, 0.03);
    EXPECT_NEAR(agent.velocity().x, 2, 1e-3);
    EXPECT_FALSE(agent.hasArrived());
    Run(4.5);
    EXPECT_TRUE(ApproxEqual(agent.transform().position(), {10, 0, 0}));
    EXPECT_TRUE(agent.hasArrived());
    EXPECT_EQ(agent.velocity(), Vec3{});
    // Faces where it walked (+X is a yaw of 90 degrees).
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90, 0.5);
}

TEST_F(NavTest, HaltsAtTheStoppingDistance) {
    // The rest point is 6 minus the stopping distance; a distance of 10 exceeds the whole way, so
    // the agent stays at 0 and remains 6 away, which is why the check takes the smaller value.
    struct Case {
        float stopping;
        float expectedX;
    } cases[] = {{0, 6}, {0.5f, 5.5f}, {2, 4}, {10, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stopping);
        auto& agent = MakeAgent({0, 0, 0}, 5);
        agent.stoppingDistance = c.stopping;
        agent.SetDestination({6, 0, 0});
        Run(3.0);
        EXPECT_NEAR(agent.transform().position().x, c.expectedX, 1e-4);
        EXPECT_TRUE(agent.hasArrived());
        EXPECT_NEAR(agent.remainingDistance(), std::min(6.f, c.stopping), 1e-4);
        engine.Destroy(agent.gameObject());
    }
}

TEST_F(NavTest, StoppedAgentHoldsAndResumesTheSameWay) {
    auto& agent = MakeAgent({0, 0, 0}, 1);
    agent.SetDestination({0, 0, 5});
    Run(1.0);
    agent.isStopped = true;
    agent.SetVelocity({});
    Vec3 held = agent.transform().position();
    Run(2.0);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vec3{});
    agent.isStopped = false;
    // 4 of the 5 units are left at speed 1, and no new destination is given: the path outlived the
    // stop.
    Run(4.5);
    EXPECT_TRUE(agent.hasArrived());
}

TEST_F(NavTest, ScaledTimeDrivesTheAgent) {
    auto& agent = MakeAgent({0, 0, 0}, 2);
    agent.SetDestination({10, 0, 0});
    engine.time().SetTimeScale(0.5f);
    Run(1.0);
    EXPECT_NEAR(agent.transform().position().x, 1, 0.03);
}

TEST_F(NavTest, DisabledAgentRefusesADestination) {
    auto& agent = MakeAgent({0, 0, 0}, 2);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({1, 0, 0}));
}

// A U-shaped corridor: 0 (0,0,0) - 1 (0,0,10) - 2 (10,0,10) - 3 (10,0,0); the way from near 0 to
// near 3 must go round, not straight across the wall between them.
NavArea& MakeCorridor(Engine& engine) {
    auto& area = engine.CreateObject("nav").AddComponent<NavArea>();
    area.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    // Index pairs into points. There is no edge 0-3, which closes the direct way.
    area.edges = {{0, 1}, {1, 2}, {2, 3}};
    area.regions = {{{-1, 0, -1}, {1, 0, 11}}};  // the first leg is open ground
    return area;
}

TEST_F(NavTest, FollowsTheGraphAroundWhatIsNotWalkable) {
    MakeCorridor(engine);
    auto& agent = MakeAgent({0, 0, 0}, 10);
    agent.SetDestination({10, 0, 0});
    // The start itself is no corner: what remains is (0,0,10), (10,0,10) and the goal, three legs
    // of 10 that add up to 30.
    ASSERT_EQ(agent.corners().size(), 3u);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 30);
    // 15 units at speed 10: the first leg of 10 and half of the second.
    Run(1.5);
    EXPECT_TRUE(ApproxEqual(agent.transform().position(), {5, 0, 10}, 0.2f));
    Run(2.0);
    EXPECT_TRUE(ApproxEqual(agent.transform().position(), {10, 0, 0}));
}

TEST(NavPath, StraightWithinOneRegionOrWithoutAreas) {
    Engine engine;
    EXPECT_EQ(FindNavPath({}, {0, 0, 0}, {3, 0, 4}), (std::vector<Vec3>{{3, 0, 4}}));
    auto& area = MakeCorridor(engine);
    EXPECT_EQ(FindNavPath({&area}, {0, 0, 1}, {0.5f, 0, 9}), (std::vector<Vec3>{{0.5f, 0, 9}}));
    // A moved environment moves its graph.
    area.transform().SetPosition({100, 0, 0});
    auto way = FindNavPath({&area}, {100, 0, 0}, {110, 0, 0});
    EXPECT_EQ(way.front(), (Vec3{100, 0, 10}));
    EXPECT_EQ(way.back(), (Vec3{110, 0, 0}));
}

TEST(NavPath, DisconnectedGraphFallsBackToAStraightLine) {
    Engine engine;
    auto& area = engine.CreateObject("nav").AddComponent<NavArea>();
    area.points = {{0, 0, 0}, {5, 0, 0}};
    // Two points with no edge give no route, and the goal is returned as the one corner rather
    // than an empty path.
    EXPECT_EQ(FindNavPath({&area}, {0, 0, 0}, {5, 0, 1}), (std::vector<Vec3>{{5, 0, 1}}));
}

}  // namespace
