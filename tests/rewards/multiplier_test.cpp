// The victory multiplier: the offer under the pointer, the grant by video, and the one victory
// payment that Next, 2X and the multiplier's video race for.
#include <gtest/gtest.h>

#include "reward_world.h"

namespace reward_test {
namespace {

// The amounts expected below are multiples of this: 80 for 2, 120 for 3, 160 for 4.
constexpr int kBase = 40;
// After 0.25 s the pointer is on the first zone (3); the lowest zone is 2.
const std::vector<int> kZones = {3, 5, 2};

// A level 7 mission that has just been won, with the multiplier added and the gold at 0. The win
// count and the mission's money are set before GameCompelteWin so that the victory works with
// them. The final Take drops the calls logged up to the win, so later checks see only what the
// test itself causes.
struct Victory {
    explicit Victory(int wins = 0) : w(WorldOptions{.storedLevel = 7}) {
        m = AddMultiplier(w, kZones);
        w.engine.prefs().SetInt("WinCount", wins);
        w.engine.prefs().SetInt("_Gold", 0);
        w.Frames(3);
        w.session->MissionWinMoney = kBase;
        w.session->GameCompelteWin();
        w.Take();
    }
    int Gold() { return w.Stored("_Gold"); }
    // Counts log entries that start with the request's name, whatever placement follows, since the
    // last Take; a test that calls Take itself starts the count again.
    int Requests() {
        int n = 0;
        for (const auto& call : w.calls)
            if (call.rfind("ShowRewardedVideo", 0) == 0) ++n;
        return n;
    }
    MissionWorld w;
    Multiplier m;
};

// The first zone in the list is 3, yet the offer starts from the lowest: 40 x 2 = 80. Once the
// pointer is on the first zone it becomes 40 x 3 = 120.
TEST(VictoryMultiplier, OffersTheLowestZoneBeforeThePointerReachesOne) {
    Victory v;
    EXPECT_EQ(v.m.multiplier->baseRewardValue, kBase);
    EXPECT_EQ(v.m.multiplier->multiplierValue, 2);
    EXPECT_EQ(v.m.value->text, "80");
    v.w.Run(0.25);
    EXPECT_EQ(v.m.value->text, "120");
    EXPECT_EQ(v.m.labels[1]->text, "x5");
}

// Two earlier wins make this victory a boosted one, so zones 3, 5, 2 count as 4, 6, 3. The offer
// starts at 40 x 3 = 120 and is 40 x 4 = 160 on the first zone.
TEST(VictoryMultiplier, ABoostedVictoryRaisesEveryZoneByOne) {
    Victory v(/*wins=*/2);
    v.w.Frames(1);
    EXPECT_EQ(v.m.multiplier->additionValue, 1);
    EXPECT_EQ(v.m.value->text, "120") << "the lowest zone, 2, plus 1";
    EXPECT_EQ(v.m.labels[0]->text, "x4");
    v.w.Run(0.25);
    EXPECT_EQ(v.m.value->text, "160");
}

TEST(VictoryMultiplier, TheClaimStopsThePointerAndGrantsOnlyWithTheVideo) {
    Victory v;
    v.w.Run(0.25);
    ASSERT_TRUE(v.m.claim->Press());
    EXPECT_EQ(v.w.Take(), mission_test::CallLog{"ShowRewardedVideo VictoryRewardMultiplier"});
    // A moving pointer would have had a full second to change the offer, and the gold must stay 0
    // until the video grants.
    v.w.Run(1);
    EXPECT_EQ(v.m.value->text, "120") << "the pointer stopped on its zone";
    EXPECT_EQ(v.Gold(), 0);
    v.w.ads->Grant();
    EXPECT_EQ(v.Gold(), 120);
    EXPECT_TRUE(v.m.multiplier->IsRewardGiven());
    EXPECT_FALSE(v.m.claim->IsInteractable());
    EXPECT_TRUE(v.w.Has("SendActions normal 7 WinScreen,Reward2XGranted"));
    v.w.Run(1.1);
    EXPECT_EQ(v.w.session->WHeaderMoney->text, "120") << "the header follows a second later";
}

// One victory, several payers: a step list and the coins it must end with.
enum class Step { Claim, X2, Grant, Next, Wait, Close };

// `gold` tells who paid: 40 is Next, 80 is 2X and 120 is the multiplier on zone 3. `videos` is the
// number of requests made, granted or not.
struct RaceCase {
    const char* name;
    std::vector<Step> steps;
    int gold;
    int videos;
};

class PaymentRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(PaymentRace, PaysTheVictoryOnce) {
    Victory v;
    v.w.Run(0.25);  // the pointer on zone 3
    // The steps call the handlers directly, not through the buttons, so a disabled button cannot
    // hide a double payment; the handlers themselves must refuse it.
    for (Step step : GetParam().steps) {
        switch (step) {
            case Step::Claim:
                v.m.multiplier->OnClickCollectRewardFunction();
                break;
            case Step::X2:
                v.w.loader().GotoNextLevel_2X_Reward();
                break;
            case Step::Grant:
                v.w.ads->Grant();
                break;
            case Step::Next:
                v.w.loader().GotoNextLevel();
                break;
            case Step::Wait:
                // Leaves the reward pending, unlike Close. Next pressed straight after Claim pays
                // nothing and the grant brings 120, but after this wait Next pays 40 and the late
                // grant adds nothing.
                v.w.Run(2);
                break;
            case Step::Close:
                // The player closes the video before its reward.
                v.w.ads->pendingReward = nullptr;
                // Dropping the reward is not noticed at once; this time lets the game give up on
                // the video, so that the next step can pay or ask again.
                v.w.Run(2);
                break;
        }
    }
    EXPECT_EQ(v.Gold(), GetParam().gold);
    EXPECT_EQ(v.Requests(), GetParam().videos);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PaymentRace,
    ::testing::Values(
        RaceCase{"VideoThenNext", {Step::Claim, Step::Grant, Step::Next}, 120, 1},
        RaceCase{"VideoSkippedThenNext", {Step::Claim, Step::Close, Step::Next}, 40, 1},
        RaceCase{"NextWhileTheVideoIsPending", {Step::Claim, Step::Next, Step::Grant}, 120, 1},
        RaceCase{"NextThenClaim", {Step::Next, Step::Claim, Step::Grant}, 40, 0},
        RaceCase{"TwoXThenClaim", {Step::X2, Step::Grant, Step::Claim, Step::Next}, 80, 1},
        RaceCase{"ClaimWhileTwoXIsPending", {Step::X2, Step::Claim, Step::Grant}, 80, 1},
        RaceCase{"TwoXWhileTheClaimIsPending", {Step::Claim, Step::X2, Step::Grant}, 120, 1},
        RaceCase{
            "ALateRewardAfterNextPaid", {Step::Claim, Step::Wait, Step::Next, Step::Grant}, 40, 1},
        RaceCase{"ClaimAgainAfterASkippedVideo",
                 {Step::Claim, Step::Close, Step::Claim, Step::Grant},
                 120,
                 2},
        RaceCase{"NextTwice", {Step::Next, Step::Next}, 40, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The button side of the race above: one pending video blocks all three payers, and how it ends
// decides which of them come back.
TEST(VictoryMultiplier, NextAndTwoXAreDisabledWhileAVictoryVideoIsPending) {
    Victory v;
    platform::Button& next = *v.w.loader().winNextBtn.get();
    platform::Button& x2 = *v.w.loader().x2MultiplierBtn.get();
    ASSERT_TRUE(v.m.claim->Press());
    EXPECT_FALSE(next.IsInteractable());
    EXPECT_FALSE(x2.IsInteractable());
    EXPECT_FALSE(v.m.claim->IsInteractable());
    // Closed without a reward: once the reward can no longer come, all three take taps again.
    v.w.ads->pendingReward = nullptr;
    v.w.Run(2);
    EXPECT_TRUE(next.IsInteractable());
    EXPECT_TRUE(x2.IsInteractable());
    EXPECT_TRUE(v.m.claim->IsInteractable());
    // Granted: the multiplier paid; Next goes on, 2X and the claim are done.
    ASSERT_TRUE(v.m.claim->Press());
    v.w.ads->Grant();
    EXPECT_TRUE(next.IsInteractable());
    EXPECT_FALSE(x2.IsInteractable());
    EXPECT_FALSE(v.m.claim->IsInteractable());
}

}  // namespace
}  // namespace reward_test
