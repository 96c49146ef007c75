// The rig's travel: first move, stances and their ramp, arrival windows, departures, the end.
#include <gtest/gtest.h>

#include "game/player/stance_pose.h"
#include "platform/render_model/figure_renderer.h"
#include "player_world.h"

namespace player_test {
namespace {

using game::core::MovePointType;
using Point = PlayerWorld::Point;

/// Runs until the rig is within 0.2 m of move point `i`; the time it got there.
double ReachPoint(PlayerWorld& w, int i, double limit = 20) {
    // RunFor stops at the condition or at the limit without failing by itself, so the check after
    // it is what reports a rig that stalls. After such a failure the time returned is not an
    // arrival time.
    w.engine.RunFor(limit, 60, [&] { return w.DistanceTo(i) <= 0.2f; });
    EXPECT_LE(w.DistanceTo(i), 0.2f);
    return w.engine.time().time();
}

// The animator number that stands for the stance: 0 standing, 0.3 crouching, 0.6 prone. The ramps
// pass through other values.
float MoveType(PlayerWorld& w) {
    return w.animator->GetFloat("MoveType");
}

TEST(Movement, TheFirstMoveComesOneSecondAfterTheFirstFrameAndRunsToAPointWithDetails) {
    PlayerWorld w;
    w.Route({{{0, 0, 6}, true, MovePointType::Standing, true, false, /*shouldRun*/ false}},
            {0, 0, 12});
    w.Go();
    w.Frames(1);
    const double released = w.engine.time().time();
    // MovePoint goes from 0 to 1 when the leg to the first point begins, so on the way to point i
    // it reads i + 1. The tolerance of 1.5 / 60 allows one and a half frames, as time advances by
    // whole frames.
    w.engine.RunFor(2, 60, [&] { return w.movement->MovePoint == 1; });
    EXPECT_NEAR(w.engine.time().time() - released, 1.0, 1.5 / 60);
    EXPECT_FLOAT_EQ(w.animator->GetFloat("Move"), 0.2f) << "the first leg always runs";
}

TEST(Movement, AHeldFirstMoveWaitsForItsReleaseThenOneSecond) {
    PlayerWorld w;
    w.Route({{{0, 0, 6}}}, {0, 0, 12});
    // Held before the first frame (StartFirstMove stays true), as an offer at mission start.
    w.engine.RunFor(3);
    // Three seconds is well past the one-second delay, so a 0 here shows that the delay does not
    // count down while the move is held.
    EXPECT_EQ(w.movement->MovePoint, 0);
    w.Go();
    w.Frames(1);
    const double released = w.engine.time().time();
    w.engine.RunFor(2, 60, [&] { return w.movement->MovePoint == 1; });
    EXPECT_NEAR(w.engine.time().time() - released, 1.0, 1.5 / 60);
}

/// A stance change without a ramp.
constexpr float kInstant = -9.f;

// One arrival at a move point, from the MoveType the rig comes with to the stance the point asks
// for. `via` need not lie on the way to `end`: StandToProne goes from 0 down to -0.1 and then
// jumps up to 0.6.
struct RampCase {
    const char* name;
    float from;
    MovePointType to;
    /// The value the ramp heads for (the in-between pose), or kInstant.
    float via;
    float end;
    float speed;
    /// The animator's stance state during the ramp and after it.
    const char* pose;
    const char* stance;
};

class StanceRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(StanceRamp, MoveTypeRampsInSeventeenStepsThenJumps) {
    const RampCase c = GetParam();
    PlayerWorld w;
    // Differs from the 5 that the rig starts with, so the check of WalkingSpeed shows that the
    // arrival set it.
    w.movement->StandWalkSpeed = 3.5f;
    w.Route({{{0, 0, 4}, true, c.to}}, {0, 0, 12});
    w.Go();
    w.engine.RunFor(10, 60, [&] { return w.DistanceTo(0) < 1.f; });
    // Written in the last metre, before the 0.2 m that counts as arrival, so that the arrival
    // finds this stance and ramps from it.
    w.animator->SetFloat("MoveType", c.from);
    ReachPoint(w, 0);
    const int layer = w.animator->GetLayerIndex("Stance");
    ASSERT_GE(layer, 0);
    // The first sample belongs to the arrival frame, in which the ramp has already made step 1.
    // Sample k - 1 therefore holds step k, and 20 more frames give 21 samples: 17 steps and 4
    // after the jump.
    std::vector<float> seen{MoveType(w)};
    std::vector<std::string> states;
    for (int i = 0; i < 20; ++i) {
        w.Frames(1);
        seen.push_back(MoveType(w));
        // During a blend the state being entered counts, since the current one is still the stance
        // being left.
        states.push_back(w.animator->IsInTransition(layer)
                             ? w.animator->GetNextAnimatorStateInfo(layer).name
                             : w.animator->GetCurrentAnimatorStateInfo(layer).name);
    }
    EXPECT_EQ(states[8], c.via == kInstant ? c.stance : c.pose) << "the pose between stances";
    EXPECT_EQ(states.back(), c.stance);
    EXPECT_FLOAT_EQ(w.movement->WalkingSpeed, c.speed);
    if (c.via == kInstant) {
        for (float v : seen)
            EXPECT_FLOAT_EQ(v, c.end);
        return;
    }
    // One step a frame (each wait is 0.01 s): old + min(0.06 k, 1) x (via - old), k = 1..17.
    for (int k = 1; k <= 17; ++k)
        EXPECT_NEAR(seen[k - 1], c.from + std::min(0.06f * k, 1.f) * (c.via - c.from), 1e-5)
            << "step " << k;
    for (size_t k = 17; k < seen.size(); ++k)
        EXPECT_FLOAT_EQ(seen[k], c.end);
}

// The nine rows pair three starting stances with three targets, and those with equal start and
// target are the instant ones. The speeds 2.5 and 1.5 come from MakeRig, 3.5 from the test itself.
INSTANTIATE_TEST_SUITE_P(Table, StanceRamp,
                         ::testing::Values(RampCase{"StandStays", 0.f, MovePointType::Standing,
                                                    kInstant, 0.f, 3.5f, "", "Stand"},
                                           RampCase{"CrouchToStand", 0.3f, MovePointType::Standing,
                                                    0.2f, 0.f, 3.5f, "CrouchToStand", "Stand"},
                                           RampCase{"ProneToStand", 0.6f, MovePointType::Standing,
                                                    0.7f, 0.f, 3.5f, "ProneToStand", "Stand"},
                                           RampCase{"StandToCrouch", 0.f, MovePointType::Crouch,
                                                    0.1f, 0.3f, 2.5f, "StandToCrouch", "Crouch"},
                                           RampCase{"CrouchStays", 0.3f, MovePointType::Crouch,
                                                    kInstant, 0.3f, 2.5f, "", "Crouch"},
                                           RampCase{"ProneToCrouch", 0.6f, MovePointType::Crouch,
                                                    0.5f, 0.3f, 2.5f, "ProneToCrouch", "Crouch"},
                                           RampCase{"StandToProne", 0.f, MovePointType::Prone,
                                                    -0.1f, 0.6f, 1.5f, "StandToProne", "Prone"},
                                           RampCase{"CrouchToProne", 0.3f, MovePointType::Prone,
                                                    0.4f, 0.6f, 1.5f, "CrouchToProne", "Prone"},
                                           RampCase{"ProneStays", 0.6f, MovePointType::Prone,
                                                    kInstant, 0.6f, 1.5f, "", "Prone"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, TheFigureShowsTheStanceTheRampHeadsFor) {
    PlayerWorld w;
    auto& figure = w.rig->AddComponent<platform::FigureRenderer>();
    auto& shows = w.rig->AddComponent<game::player::StancePose>();
    shows.animator = RefTo(*w.animator);
    shows.figure = RefTo(figure);
    w.Route({{{0, 0, 4}, true, MovePointType::Prone}, {{0, 0, 8}, true, MovePointType::Standing}},
            {0, 0, 12});
    w.Go();
    // One second goes to the delay and 0.4 s to travel, about 2 m at 5 m/s, which leaves the rig
    // on its first leg. The assertion guards that, as the pose check means nothing after the
    // arrival.
    w.engine.RunFor(1.4);
    ASSERT_GT(w.DistanceTo(0), 0.5f);
    EXPECT_EQ(figure.pose, "aim") << "standing on the way";
    ReachPoint(w, 0);
    // Four steps in, MoveType is at 0.24 x -0.1 = -0.024, further from prone's 0.6 than at the
    // start, and yet the figure must lie down already.
    w.Frames(3);
    EXPECT_EQ(figure.pose, "prone") << "already while the ramp runs";
    w.Frames(30);
    EXPECT_EQ(figure.pose, "prone");
}

TEST(Movement, AStanceAskedForDuringARampIsIgnored) {
    PlayerWorld w;
    w.Route({{{0, 0, 4}, true, MovePointType::Standing}}, {0, 0, 12});
    w.Go();
    w.engine.RunFor(10, 60, [&] { return w.DistanceTo(0) < 1.f; });
    w.animator->SetFloat("MoveType", 0.6f);
    ReachPoint(w, 0);
    w.Frames(3);
    // The arrival window asks every frame; now it asks for crouching, mid-ramp.
    auto* details = w.movement->MovePoints[0]->GetComponent<game::player::MovePointDetails>();
    details->movepointtype = MovePointType::Crouch;
    // The arrival frame made step 1, and 3 + 13 frames bring it to step 17, where the value is 0.7
    // but the jump is still to come. That is why the ramp still counts as running.
    w.Frames(13);
    EXPECT_TRUE(w.movement->rampRunning());
    EXPECT_NEAR(MoveType(w), 0.7f, 1e-5) << "still heading for standing";
    w.Frames(1);
    EXPECT_FLOAT_EQ(MoveType(w), 0.f) << "the prone-to-stand ramp ran to its end";
    // Once it has ended, the window's next request starts the crouch ramp from standing.
    w.Frames(1);
    // Step 1 towards the crouch ramp's 0.1: 0 + 0.06 x 0.1 = 0.006.
    EXPECT_NEAR(MoveType(w), 0.006f, 1e-5);
}

// One way to leave a move point. `delay` counts in seconds from the arrival, or from the reported
// kill if `kill` is set.
struct DepartureCase {
    const char* name;
    bool shouldKill;
    bool noDelay;
    bool kill;
    PerkBulletType perk;
    double delay;
};

class Departures : public ::testing::TestWithParam<DepartureCase> {};

TEST_P(Departures, FromArrivalOrKillToTheNextLeg) {
    const DepartureCase c = GetParam();
    PlayerWorld w;
    w.firing->perkBulletSelected = c.perk;
    Point p{{0, 0, 5}};
    p.shouldKill = c.shouldKill;
    p.noDelay = c.noDelay;
    w.Route({p, Point{{0, 0, 12}}}, {0, 0, 20});
    w.Go();
    double from = ReachPoint(w, 0);
    if (c.kill) {
        // Longer than the one second after which a pass-through point is left, so a rig that
        // ignored ShouldKill would be gone by now.
        w.engine.RunFor(1.5);
        EXPECT_EQ(w.movement->MovePoint, 1) << "a firing position waits for a kill";
        // A kill reaches the movement through this class-wide flag. The clock restarts here
        // because the wait before the kill is not part of the delay.
        PlayerMovement::Class(w.engine).DoNextMove = true;
        from = w.engine.time().time();
    }
    w.engine.RunFor(3, 60, [&] { return w.movement->MovePoint == 2; });
    EXPECT_EQ(w.movement->MovePoint, 2);
    EXPECT_NEAR(w.engine.time().time() - from, c.delay, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Table, Departures,
                         ::testing::Values(DepartureCase{"KillLeavesAfterOneSecond", true, false,
                                                         true, PerkBulletType::None, 1.0},
                                           DepartureCase{"PerkKillLeavesAfterTwo", true, false,
                                                         true, PerkBulletType::Ice, 2.0},
                                           DepartureCase{"PassThroughLeavesAfterOneSecond", false,
                                                         false, false, PerkBulletType::None, 1.0},
                                           DepartureCase{"NoDelayLeavesInTheFrameItIsReached",
                                                         false, true, false, PerkBulletType::None,
                                                         0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, AtTheEndPointTheMissionIsWonOneAndAHalfSecondsLater) {
    PlayerWorld w;
    Point pass{{0, 0, 4}};
    pass.shouldKill = false;
    pass.noDelay = true;
    w.Route({pass}, {0, 0, 10});
    w.Go();
    w.engine.RunFor(20, 60, [&] { return w.movement->reachedEnd(); });
    ASSERT_TRUE(w.movement->reachedEnd());
    const double arrived = w.engine.time().time();
    w.engine.RunFor(3, 60, [&] { return w.session->IsWin; });
    EXPECT_NEAR(w.engine.time().time() - arrived, 1.5, 1.5 / 60);
}

TEST(Movement, ThreeKillsMoveThePlayerThreeTimesAndTheLastLegGoesToTheEnd) {
    PlayerWorld w;
    w.Route({Point{{0, 0, 4}}, Point{{3, 0, 8}}, Point{{0, 0, 12}}}, {2, 0, 16});
    w.Go();
    for (int i = 0; i < 3; ++i) {
        ReachPoint(w, i);
        w.engine.RunFor(1.2);
        EXPECT_TRUE(w.movement->CanAim) << "a firing position lets the scope up";
        PlayerMovement::Class(w.engine).DoNextMove = true;
        w.engine.RunFor(1.1);
        // After the last firing position this is 4, one more than the number of move points, which
        // is how the end point is counted.
        EXPECT_EQ(w.movement->MovePoint, i + 2);
    }
    w.engine.RunFor(20, 60, [&] { return w.movement->reachedEnd(); });
    EXPECT_TRUE(w.movement->reachedEnd());
}

TEST(Movement, AFiringPositionPointsTheScopeEveryFrameOfItsWindowThenLetsTheDragTurnIt) {
    PlayerWorld w;
    GameObject& look = w.engine.CreateObject("Look");
    // At scope height, so only the yaw matters: seen from z = 4 it is about atan2(10, 26) = 21
    // degrees.
    look.transform().SetPosition({10, 1.6f, 30});
    // Route empties EnemyPoints but not the list this call fills, so the follow point outlives the
    // Route call below.
    w.movement->AddTargetFollowPoint_Enemy(look.transform());
    w.Route({Point{{0, 0, 4}}}, {0, 0, 12});
    w.Go();
    ReachPoint(w, 0);
    auto facing = [&] {
        const platform::Transform& gun = w.movement->GunCamera->transform();
        return gun.forward().Normalized();
    };
    auto toLook = [&] {
        const platform::Transform& gun = w.movement->GunCamera->transform();
        return (look.transform().position() - gun.position()).Normalized();
    };
    w.Frames(5);
    w.movement->GunCamera->transform().SetRotation(platform::Quat::Euler(0, -40, 0));
    w.Frames(1);
    EXPECT_TRUE(platform::ApproxEqual(facing(), toLook(), 1e-3f)) << "pointed again";
    // The wide range from -30 to 50 holds the expected 21 or so and leaves out the -40 forced
    // above.
    EXPECT_NEAR(w.aim->yaw, 10.f, 40.f) << "the aim view continues from the new direction";
    w.engine.RunFor(1.1);
    EXPECT_TRUE(w.movement->arrivalDone());
    // After the window the drag (the aim view's wanted angles) turns the scope freely.
    w.ScopeUp();
    w.aim->yaw -= 15.f;
    w.engine.RunFor(1.0);
    // A turn of 15 degrees moves a unit vector by about 0.26, far over the tolerance of 0.01.
    EXPECT_FALSE(platform::ApproxEqual(facing(), toLook(), 1e-2f));
}

TEST(Movement, APointWithoutDetailsIsWhereThePlayerStays) {
    PlayerWorld w;
    Point bare{{0, 0, 4}};
    bare.hasDetails = false;
    w.Route({bare}, {0, 0, 12});
    w.Go();
    ReachPoint(w, 0);
    w.engine.RunFor(4);
    EXPECT_EQ(w.movement->MovePoint, 1);
    EXPECT_FALSE(w.movement->CanAim);
}

TEST(Movement, SkippingToTheEndLeavesForTheEndPoint) {
    PlayerWorld w;
    w.Route({Point{{0, 0, 4}}, Point{{0, 0, 8}}}, {0, 0, 12});
    w.Go();
    ReachPoint(w, 0);
    w.movement->MovetolastPoint();
    w.engine.RunFor(1.1);
    // With two move points the end counts as 3; on the way to the second point MovePoint would
    // read 2.
    EXPECT_EQ(w.movement->MovePoint, 3) << "heading for the end point";
}

TEST(Movement, NothingMovesOnceTheMissionHasEnded) {
    PlayerWorld w;
    w.Route({Point{{0, 0, 4}}}, {0, 0, 12});
    w.Go();
    GameManager::Class(w.engine).IsGameEnd = true;
    w.engine.RunFor(2);
    EXPECT_EQ(w.movement->MovePoint, 0);
}

TEST(Movement, FollowPointsKeepOrderAndDuplicatesAndAnEnemyRemovalClearsTheOthers) {
    PlayerWorld w;
    auto& a = w.engine.CreateObject("A").transform();
    auto& b = w.engine.CreateObject("B").transform();
    PlayerMovement& m = *w.movement;
    m.AddTargetFollowPoint_Enemy(a);
    m.AddTargetFollowPoint_Enemy(b);
    m.AddTargetFollowPoint_Enemy(a);
    m.AddTargetFollowPoint_Explosive(b);
    m.AddTargetFollowPoint_Destroyable(a);
    // Takes out just the first match, so A, B, A becomes B, A. The other two lists are emptied
    // whatever they hold: the explosive one held B, which was not the one removed.
    m.RemoveTargetFollowPoint_Enmey(a);
    ASSERT_EQ(m.EnemyTargetFollowPoints.size(), 2u);
    EXPECT_EQ(m.EnemyTargetFollowPoints[0].get(), &b.gameObject());
    EXPECT_EQ(m.EnemyTargetFollowPoints[1].get(), &a.gameObject());
    EXPECT_TRUE(m.ExplosiveTargetFollowPoints.empty());
    EXPECT_TRUE(m.DestroyableTargetFollowPoints.empty());
}

}  // namespace
}  // namespace player_test
