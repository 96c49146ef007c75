// The revive countdown: the number it shows, running out, the revive video watched, closed
// early or arriving too late, and a second chance in the same mission.
#include <gtest/gtest.h>

#include "reward_world.h"

namespace reward_test {
namespace {

using game::rewards::ChanceTimeout_Script;

// Follows the revive countdown from the number it shows to the end of the mission. SecondsShown is
// checked alone; the other tests spend the last bullet on level 7, which opens the chance panel,
// and then let time pass or call the countdown's buttons. A claim holds the countdown, Grant
// delivers the reward, and the defeat comes from no thanks or from five seconds without a claim.
struct ShownCase {
    float fill;
    float shown;
};

class CountdownNumber : public ::testing::TestWithParam<ShownCase> {};

TEST_P(CountdownNumber, IsFiveLessTheWholeFifthsFilled) {
    EXPECT_EQ(ChanceTimeout_Script::SecondsShown(5, GetParam().fill), GetParam().shown);
}

// A fill of 0.5 is 2.5 fifths, of which 2 are whole, so 5 - 2 shows 3. The pairs 0.19 and 0.2 sit
// on either side of a step, and 0.99 still shows 1 because only a full bar reaches 0.
INSTANTIATE_TEST_SUITE_P(Fills, CountdownNumber,
                         ::testing::Values(ShownCase{0, 5}, ShownCase{0.19f, 5}, ShownCase{0.2f, 4},
                                           ShownCase{0.5f, 3}, ShownCase{0.99f, 1},
                                           ShownCase{1, 0}));

// A mission whose chance panel is already open. The set-up's calls are taken from the log last, so
// a test's first Take returns only its own.
struct OutOfBullets {
    OutOfBullets() : w(WorldOptions{.storedLevel = 7}) {
        r = AddRevive(w);
        AddOverlay(w);
        w.Frames(3);
        RunOut();
        w.Take();
    }
    // Setting the fields opens nothing by itself; SetBulletText is the call that finds no bullets
    // with an enemy left and brings up the panel.
    void RunOut() {
        w.session->TotalBullets = 0;
        w.session->EnemysLeft = 1;
        w.session->SetBulletText();
    }
    bool Lost() { return w.session->LosePanalObj->activeSelf(); }
    bool PanelUp() { return w.session->ChancePanal->activeSelf(); }

    MissionWorld w;
    Revive r;
};

TEST(ReviveCountdown, CountsDownFromFiveAndEndsInDefeat) {
    OutOfBullets o;
    ASSERT_TRUE(o.PanelUp());
    o.w.Frames(2);
    EXPECT_EQ(o.r.seconds->text, "5");
    // About 2.6 of 5 seconds is 0.52 of the bar, two whole fifths, so 3 is shown. The second run
    // passes 5.2 seconds and ends it.
    o.w.Run(2.6);
    EXPECT_EQ(o.r.seconds->text, "3");
    EXPECT_FALSE(o.Lost());
    o.w.Run(2.6);
    EXPECT_TRUE(o.Lost());
    EXPECT_FALSE(o.PanelUp());
    EXPECT_EQ(o.r.seconds->text, "0");
    EXPECT_EQ(o.w.Count("SendLevelEnd 1 normal"), 1);
}

TEST(ReviveCountdown, AWatchedVideoAddsThreeBulletsAndPlayGoesOn) {
    OutOfBullets o;
    o.w.Run(3);  // 2 seconds left
    o.r.countdown->OnClaimBullets();
    EXPECT_EQ(o.w.Take(), mission_test::CallLog{"ShowRewardedVideo OnRevive"});
    EXPECT_TRUE(o.r.countdown->inAdsMode);
    o.w.Run(0.5);
    o.w.ads->Grant();
    EXPECT_EQ(o.w.session->TotalBullets, 3);
    EXPECT_FALSE(o.PanelUp());
    EXPECT_FALSE(o.r.countdown->inAdsMode);
    EXPECT_FALSE(o.w.session->MainPanal->activeSelf()) << "the play screen is unlocked";
    EXPECT_EQ(o.w.session->BulletText->text, "X 3");
    // Longer than a whole countdown, so one still running would have ended in defeat by now.
    o.w.Run(8);
    EXPECT_FALSE(o.Lost());
}

TEST(ReviveCountdown, AVideoClosedEarlyHoldsTheCountdownUntilNoThanks) {
    OutOfBullets o;
    o.w.Run(1.5);
    o.r.countdown->OnClaimBullets();
    const std::string held = o.r.seconds->text;
    o.w.ads->pendingReward = nullptr;  // closed without the reward
    o.w.Run(10);
    EXPECT_FALSE(o.Lost());
    EXPECT_TRUE(o.PanelUp());
    EXPECT_EQ(o.r.seconds->text, held) << "the number stops changing";
    EXPECT_EQ(o.w.session->TotalBullets, 0);
    o.r.countdown->OnNothanksBtn();
    EXPECT_TRUE(o.Lost()) << "no thanks: the defeat at once";
    EXPECT_FALSE(o.PanelUp());
}

// The claim's reward is still pending when no thanks ends the mission; granting it then must add
// no bullets and leave the end screen alone.
TEST(ReviveCountdown, ARewardArrivingAfterTheDefeatLeavesTheDefeatScreen) {
    OutOfBullets o;
    o.r.countdown->OnClaimBullets();
    o.r.countdown->OnNothanksBtn();
    ASSERT_TRUE(o.Lost());
    o.w.ads->Grant();
    EXPECT_EQ(o.w.session->TotalBullets, 0);
    EXPECT_TRUE(o.w.session->MainPanal->activeSelf()) << "the end screen stays up";
    EXPECT_TRUE(o.Lost());
}

// The first countdown had used 4 seconds. Had the second carried on from there it would end after
// about 1; instead it survives 4 more and ends by 5.2.
TEST(ReviveCountdown, ASecondChanceStartsANewCountdown) {
    OutOfBullets o;
    o.w.Run(4);
    o.r.countdown->OnClaimBullets();
    o.w.ads->Grant();
    ASSERT_FALSE(o.PanelUp());
    o.w.Run(1);
    o.RunOut();
    ASSERT_TRUE(o.PanelUp());
    o.w.Frames(2);
    EXPECT_EQ(o.r.seconds->text, "5");
    o.w.Run(4);
    EXPECT_FALSE(o.Lost());
    o.w.Run(1.2);
    EXPECT_TRUE(o.Lost());
}

// No overlay is added here, so no reward comes, yet the claim alone holds the countdown past its
// five seconds.
TEST(ReviveCountdown, WithoutTheAdPlacementsTheClaimHoldsUntilNoThanks) {
    MissionWorld w(WorldOptions{.storedLevel = 7});
    Revive r = AddRevive(w);
    w.Frames(3);
    w.session->TotalBullets = 0;
    w.session->EnemysLeft = 1;
    w.session->SetBulletText();
    r.countdown->OnClaimBullets();
    w.Run(7);
    EXPECT_FALSE(w.session->LosePanalObj->activeSelf());
    r.countdown->OnNothanksBtn();
    EXPECT_TRUE(w.session->LosePanalObj->activeSelf());
}

}  // namespace
}  // namespace reward_test
