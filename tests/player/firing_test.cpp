// The scope's release rules, the fire delay, the cancel button and the zoom.
#include <gtest/gtest.h>

#include "player_world.h"

namespace player_test {
namespace {

// One row of the release table. firstPress and fireCheck are put in place before the button goes
// down; fires and firstPressAfter are what must hold two frames after the hold of heldFrames ends.
struct ReleaseCase {
    const char* name;
    int heldFrames;
    bool firstPress;
    bool fireCheck;
    bool fires;
    bool firstPressAfter;
};

class ReleaseRules : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseRules, TapLengthFirstPressAndFireCheck) {
    const ReleaseCase c = GetParam();
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    // Both flags are written after ScopeUp, so the row's values are the ones in force when the
    // press begins, whatever raising the scope left in them.
    w.firingClass().FirstPress = c.firstPress;
    w.firing->FireCheck = c.fireCheck;
    const int bullets = w.session->TotalBullets;
    w.script().HoldButton("Fire1", c.heldFrames);
    // The two extra frames let the release be handled before the checks; with 3 held frames the
    // world runs 5.
    w.Frames(c.heldFrames + 2);
    EXPECT_EQ(w.session->TotalBullets, bullets - (c.fires ? 1 : 0));
    // An ignored release must not use up the confirmation either: the 12-frame row with FireCheck
    // set expects FirstPress still true, while the same hold without FireCheck fires and clears
    // it.
    EXPECT_EQ(w.firingClass().FirstPress, c.firstPressAfter);
    // A shot keeps further releases out until the fire delay is over.
    EXPECT_EQ(w.firing->FireCheck, c.fires || c.fireCheck);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseRules,
    ::testing::Values(
        // A short tap while FirstPress is set only confirms aim mode and costs nothing.
        ReleaseCase{"ShortTapConfirms", 3, true, false, false, false},
        ReleaseCase{"HeldLongEnoughFires", 12, true, false, true, false},
        // After the confirming tap the next release fires at once, however short.
        ReleaseCase{"ShortTapAfterConfirmFires", 3, false, false, true, false},
        ReleaseCase{"HandlingIgnoresTheRelease", 12, true, true, false, true},
        ReleaseCase{"HandlingIgnoresAShortTapToo", 3, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three releases, two bullets. The second release falls inside the delay started by the first and
// costs nothing; the third comes after the delay and fires again.
TEST(Firing, TwoReleasesWithinTheFireDelayFireOnce) {
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    w.firingClass().FirstPress = false;
    const int bullets = w.session->TotalBullets;
    w.script().HoldButton("Fire1", 2);
    w.script().HoldButton("Fire1", 2);
    // Long enough for both two-frame holds to finish, short enough that the delay is still running
    // at the second release.
    w.Frames(8);
    EXPECT_EQ(w.session->TotalBullets, bullets - 1);
    w.engine.RunFor(1.0);  // FireDelayTime 1 s: TurnFireBtnOn
    EXPECT_FALSE(w.firing->FireCheck);
    w.script().HoldButton("Fire1", 2);
    w.Frames(4);
    EXPECT_EQ(w.session->TotalBullets, bullets - 2);
}

TEST(Firing, AShotSpendsABulletPlaysTheHapticAndRecoils) {
    PlayerWorld w;
    w.engine.prefs().SetInt("_Vibration", 1);
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    w.firingClass().FirstPress = false;
    w.script().HoldButton("Fire1", 2);
    w.Frames(4);
    // Exactly one, so a haptic repeated while the button is held would fail here as well as a
    // missing one.
    EXPECT_EQ(w.engine.Module<platform::Haptics>().count(platform::HapticType::SoftImpact), 1);
}

// The pointer reaches the cancel button in the middle of a hold, and the release that follows must
// lower the scope and leave the player ready to aim again.
TEST(Firing, AReleaseOverTheCancelButtonLeavesAimModeWithoutAShot) {
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    const int bullets = w.session->TotalBullets;
    w.script().Press({100, 100});  // the finger, as the input module sees it
    w.Frames(1);
    // Twelve frames is a hold that fires in the ReleaseRules table, so an unchanged bullet count
    // here comes from the cancel and not from a tap that was too short.
    w.script().HoldButton("Fire1", 12);
    w.Frames(6);
    // Called directly with 6 of the 12 frames gone; the 10 frames run below cover the rest of the
    // hold and its release.
    w.firing->OnPointerEnterOnCancelButon();
    EXPECT_TRUE(w.firing->CanCancelAim);
    w.Frames(10);
    EXPECT_EQ(w.session->TotalBullets, bullets);
    EXPECT_FALSE(w.movement->InAimMode);
    EXPECT_TRUE(w.movement->CanAim);
    EXPECT_FALSE(w.movement->GunCamera->activeSelf());
    // A cancelled release starts no fire delay and uses up the armed cancel, so neither flag may
    // leak into the next time the scope goes up.
    EXPECT_FALSE(w.firing->FireCheck);
    EXPECT_FALSE(w.firing->CanCancelAim);
}

struct GraceCase {
    const char* name;
    // Time run after the pointer leaves, or after it has come back when reenters is set. The rows
    // 0.05 and 0.2 bracket the grace period: the first must still cancel, the second must fire.
    double secondsAfterExit;
    bool reenters;
    bool cancels;
};

class CancelGrace : public ::testing::TestWithParam<GraceCase> {};

TEST_P(CancelGrace, TheCancelStaysArmedBrieflyAfterThePointerLeaves) {
    const GraceCase c = GetParam();
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    // With the confirming tap out of the way, even the one-frame hold below fires unless the
    // cancel is armed, so each row ends in either a shot or a cancel.
    w.firingClass().FirstPress = false;
    w.firing->OnPointerEnterOnCancelButon();
    w.firing->OnPointerExitrOnCancelButon();
    if (c.reenters) {
        // Two frames are shorter than the grace, so the pointer returns while the disarming begun
        // by the exit is still pending. That pending step must not disarm the button later, during
        // the 0.2 s run.
        w.Frames(2);
        w.firing->OnPointerEnterOnCancelButon();
    }
    w.engine.RunFor(c.secondsAfterExit);
    const int bullets = w.session->TotalBullets;
    w.script().HoldButton("Fire1", 1);
    w.Frames(3);
    EXPECT_EQ(w.session->TotalBullets, bullets - (c.cancels ? 0 : 1));
    // A shot at scenery keeps the scope up, so aim mode tells the two outcomes apart independently
    // of the bullet count.
    EXPECT_EQ(w.movement->InAimMode, !c.cancels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CancelGrace,
    ::testing::Values(GraceCase{"JustAfterLeavingStillCancels", 0.05, false, true},
                      GraceCase{"AfterTheGraceFires", 0.2, false, false},
                      // A pointer back on the button keeps it armed past the stale grace.
                      GraceCase{"BackOnTheButtonStaysArmed", 0.2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Firing, TheZoomEndsAtTheLastStepNotBelowItsGoalAndRunsOnceAtATime) {
    PlayerWorld w;
    w.ScopeUp();
    w.firing->ZoomDec = 0.75f;
    // Sets the goal only; the view must stay at 40 until the zoom itself runs. The goal is chosen
    // to fall between two steps of 0.75: 16 is still above 15.4, and the next step, 15.25, would
    // be below it.
    w.firing->ChangeZoomValue(15.4f);
    EXPECT_FLOAT_EQ(w.scope->fieldOfView, 40.f);
    w.firing->ZoomerMode = true;
    // Held for longer than the 120 frames of the loop, so no release interrupts the zoom.
    w.script().HoldButton("Fire1", 150);
    int starts = 0;
    float last = 40.f;
    bool rising = false;
    for (int i = 0; i < 120; ++i) {
        // As during the 1 s arrival window: the zoom is asked for again every frame.
        if (i < 60) w.firing->ZoomerMode = true;
        // Sampled before the frame so that a change from idle to zooming counts as one start,
        // however many frames the zoom then lasts.
        const bool before = w.firing->zooming();
        w.Frames(1);
        if (!before && w.firing->zooming()) ++starts;
        // Narrowing only lowers the field of view. A restart would jump back up to 40, which this
        // catches even if the final value came out right.
        rising = rising || w.scope->fieldOfView > last;
        last = w.scope->fieldOfView;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(rising) << "a second zoom would start over from IniZoom";
    // 40 - 32 x 0.75 = 16 is the last value not below 15.4.
    EXPECT_FLOAT_EQ(w.scope->fieldOfView, 16.f);
    EXPECT_FALSE(w.firing->zooming());
}

// Checks the wait from both sides: at 0.65 s the view is untouched, at 0.85 s it has begun to
// narrow. The goal value plays no part in the timing.
TEST(Firing, TheZoomWaitsAFrameOf0_7SecondsBeforeNarrowing) {
    PlayerWorld w;
    w.ScopeUp();
    w.firing->ChangeZoomValue(20);
    w.firing->ZoomerMode = true;
    w.script().HoldButton("Fire1", 100);
    w.engine.RunFor(0.65);
    EXPECT_FLOAT_EQ(w.scope->fieldOfView, 40.f);
    w.engine.RunFor(0.2);
    EXPECT_LT(w.scope->fieldOfView, 40.f);
}

TEST(Firing, NothingHappensOnceTheMissionHasEnded) {
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 30}, {20, 20, 1});
    w.ScopeUp();
    w.firingClass().FirstPress = false;
    // Set with the scope already up and FirstPress cleared, the state in which a three-frame tap
    // normally fires, so the ended mission is what holds the shot back.
    GameManager::Class(w.engine).IsGameEnd = true;
    const int bullets = w.session->TotalBullets;
    w.script().HoldButton("Fire1", 3);
    w.Frames(5);
    EXPECT_EQ(w.session->TotalBullets, bullets);
}

// Class-level state is looked up through the engine, so two worlds in one process must not see
// each other's flags or instances. State shared between engines would show the values written for
// a when b is read.
TEST(Firing, TwoEnginesKeepTheirOwnClassLevelState) {
    PlayerWorld a;
    PlayerWorld b;
    // Only b's scope goes up, and b is the world whose FiringSystem instance is compared at the
    // end; for a the comparison uses PlayerMovement.
    b.ScopeUp();
    FiringSystem::Class(a.engine).PlayerMissed = true;
    game::core::SlowMoBulletPort::Class(a.engine).lstbult = true;
    PlayerMovement::Class(a.engine).DoNextMove = true;
    EXPECT_FALSE(FiringSystem::Class(b.engine).PlayerMissed);
    EXPECT_FALSE(game::core::SlowMoBulletPort::Class(b.engine).lstbult);
    EXPECT_FALSE(PlayerMovement::Class(b.engine).DoNextMove);
    EXPECT_EQ(FiringSystem::Class(b.engine).instance.get(), b.firing);
    EXPECT_EQ(PlayerMovement::Class(a.engine).instance.get(), a.movement);
}

}  // namespace
}  // namespace player_test
