// The game-side ad placements: each rewarded placement asks with its own name and grants its
// reward once, from a watched video only; the interstitials go with their flags.
#include <gtest/gtest.h>

#include "game/rewards/banner_helper_script.h"
#include "reward_world.h"

namespace reward_test {
namespace {

using game::rewards::AdsOverlayScript;

// One row per rewarded placement. The member pointer lets a single test body drive every row; gold
// and bullets are the gain of one grant, and a 0 checks that the placement leaves that balance
// alone.
struct RewardedCase {
    const char* name;
    void (AdsOverlayScript::*request)();
    const char* placement;
    int gold;
    int bullets;
};

class RewardedPlacement : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedPlacement, AsksByNameAndGrantsOncePerWatchedVideo) {
    const RewardedCase& c = GetParam();
    MissionWorld w(WorldOptions{.storedLevel = 7});
    AdsOverlayScript& overlay = AddOverlay(w);
    w.Frames(3);
    // Known balances, set after the start-up frames, make the totals easy to follow: CoinPack goes
    // 500, 1500, 2500 with bullets staying at 2, and MoreBullets goes 2, 5, 8 with gold staying at
    // 500.
    w.engine.prefs().SetInt("_Gold", 500);
    w.session->TotalBullets = 2;
    // Empties the call log, so that the front entry read below is the request's own call and not
    // one from the start-up.
    w.Take();
    (overlay.*c.request)();
    EXPECT_EQ(w.Take().front(), std::string("ShowRewardedVideo ") + c.placement);
    EXPECT_EQ(w.Stored("_Gold"), 500) << "nothing before the reward";
    EXPECT_EQ(w.session->TotalBullets, 2);
    w.ads->Grant();
    w.ads->Grant();  // a second grant of the same video has nothing left to run
    EXPECT_EQ(w.Stored("_Gold"), 500 + c.gold);
    EXPECT_EQ(w.session->TotalBullets, 2 + c.bullets);
    // A second watched video grants again, exactly once.
    (overlay.*c.request)();
    // The grant above used up the pending reward, so this one pays only because the second request
    // has set a new one.
    w.ads->Grant();
    EXPECT_EQ(w.Stored("_Gold"), 500 + 2 * c.gold);
    EXPECT_EQ(w.session->TotalBullets, 2 + 2 * c.bullets);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RewardedPlacement,
    ::testing::Values(
        RewardedCase{"FreeGold", &AdsOverlayScript::OnFreeGoldVideo, "OnFreeGoldVideo", 1000, 0},
        RewardedCase{"CoinPack", &AdsOverlayScript::ShowVideoRewards_CoinPack, "OnCoinPack", 1000,
                     0},
        RewardedCase{"MoreBullets", &AdsOverlayScript::WatchAdForMoreBullets, "MoreBullets", 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The mission disappears between the request and the reward, so the reward has to cope with a
// manager that existed when the video was asked for.
TEST(AdPlacements, MoreBulletsOutsideAMissionGrantsNothing) {
    MissionWorld w;
    AdsOverlayScript& overlay = AddOverlay(w);
    w.Frames(2);
    overlay.WatchAdForMoreBullets();
    w.engine.Destroy(w.session->gameObject());
    w.Frames(1);
    w.ads->Grant();  // no mission manager: nothing to add to, nothing breaks
    // Confirms the situation under test, namely that no manager is left; the behaviour itself is
    // checked by Grant having returned.
    EXPECT_EQ(game::core::GameManager::Class(w.engine).instance.get(), nullptr);
}

TEST(AdPlacements, TheReviveVideoRevivesThroughTheCountdown) {
    MissionWorld w(WorldOptions{.storedLevel = 7});
    Revive r = AddRevive(w);
    AdsOverlayScript& overlay = AddOverlay(w);
    w.Frames(3);
    // Both counts are set before SetBulletText, so the refresh sees a player without bullets and
    // one enemy still alive.
    w.session->TotalBullets = 0;
    w.session->EnemysLeft = 1;
    w.session->SetBulletText();
    w.Take();
    overlay.OnChanceClaimBtn();
    // The whole log is compared, so the claim may make this one call and no other.
    EXPECT_EQ(w.Take(), mission_test::CallLog{"ShowRewardedVideo OnRevive"});
    w.ads->Grant();
    // The count started at 0, so the 3 bullets all come from the revive.
    EXPECT_EQ(w.session->TotalBullets, 3);
    EXPECT_FALSE(w.session->ChancePanal->activeSelf());
}

class SkipLevel : public ::testing::TestWithParam<bool> {};

// Runs once per mission set; the parameter is true for the new one. Both sets share the stored
// level SS_MN, while the overlay has to find the loader of the set in use.
TEST_P(SkipLevel, AWatchedVideoAdvancesTheMissionSetInUse) {
    const bool newLevels = GetParam();
    MissionWorld w(WorldOptions{.storedLevel = 7, .newLevels = newLevels});
    AdsOverlayScript& overlay = AddOverlay(w);
    auto& skip = w.Child(*w.session->LosePanalObj.get(), "Skip").AddComponent<platform::Button>();
    // Wired before the first frames run, so the overlay has its button from the start.
    overlay.defeatClaimBtn = RefTo(skip);
    w.Frames(3);
    EXPECT_EQ(overlay.addtiveScript.get(), newLevels ? w.newLoader : w.oldLoader);
    w.session->GameCompelteDefeat();
    // Drops whatever the defeat itself logged, which leaves the skip request as the sole entry to
    // compare below.
    w.Take();
    overlay.OnDefeatClaimBtn();
    EXPECT_FALSE(skip.IsInteractable()) << "one request per defeat screen";
    // Calls the handler directly, past the disabled button. The log still holds one request, so
    // the handler refuses the repeat itself and does not rely on the button.
    overlay.OnDefeatClaimBtn();
    EXPECT_EQ(w.Take(), mission_test::CallLog{"ShowRewardedVideo OnDefeatSkipBtn"});
    EXPECT_EQ(w.Stored("SS_MN"), 7);
    w.ads->Grant();
    EXPECT_EQ(w.Stored("SS_MN"), 8) << "the lost level counts as passed";
}

INSTANTIATE_TEST_SUITE_P(Sets, SkipLevel, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NewSet" : "OldSet"; });

TEST(AdPlacements, ASkipVideoClosedEarlyLeavesTheLevelAndTheButtonDisabled) {
    MissionWorld w(WorldOptions{.storedLevel = 7});
    AdsOverlayScript& overlay = AddOverlay(w);
    auto& skip = w.Child(*w.session->LosePanalObj.get(), "Skip").AddComponent<platform::Button>();
    overlay.defeatClaimBtn = RefTo(skip);
    w.Frames(3);
    overlay.OnDefeatClaimBtn();
    // Stands for a video closed before its end: the waiting reward is dropped without being run.
    w.ads->pendingReward = nullptr;
    w.Run(2);
    EXPECT_EQ(w.Stored("SS_MN"), 7);
    EXPECT_FALSE(skip.IsInteractable());
}

// The expected call is the complete log entry, with the placement name followed by its arguments.
// Three placements share "1 false false"; Call_ShowAds differs with "1 true true".
struct InterstitialCase {
    void (AdsOverlayScript::*request)();
    const char* call;
};

class InterstitialPlacement : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(InterstitialPlacement, GoesToTheMediationNetworkWithItsFlags) {
    MissionWorld w;
    AdsOverlayScript& overlay = AddOverlay(w);
    w.Frames(2);
    w.Take();
    (overlay.*GetParam().request)();
    // Only the first entry is compared, because PauseHome logs a second one that has its own test
    // below.
    EXPECT_EQ(w.Take().front(), GetParam().call);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, InterstitialPlacement,
    ::testing::Values(InterstitialCase{&AdsOverlayScript::GameEnd_Call_ShowAds,
                                       "ShowIntersitial GameEnd_Call_ShowAds 1 false false"},
                      InterstitialCase{&AdsOverlayScript::PauseBtn_Call_ShowAds,
                                       "ShowIntersitial PauseBtn_Call_ShowAds 1 false false"},
                      InterstitialCase{&AdsOverlayScript::PauseHome_Call_ShowAds,
                                       "ShowIntersitial PauseHome_Call_ShowAds 1 false false"},
                      InterstitialCase{&AdsOverlayScript::Call_ShowAds,
                                       "ShowIntersitial Call_ShowAds 1 true true"}));

TEST(AdPlacements, PauseHomeReportsItsActionsAfterTheRequest) {
    MissionWorld w;
    AdsOverlayScript& overlay = AddOverlay(w);
    w.Frames(2);
    w.Take();
    overlay.PauseHome_Call_ShowAds();
    // Take empties the log, so the result is kept to check both its size and its second entry.
    const mission_test::CallLog calls = w.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "SendActions normal 1 InterstitialAd,HomeButton_PauseScreen");
}

// A screen's banner helper: its layout on opening, its other layout on closing, each side
// switched off on its own, and nothing without a facade.
struct BannerCase {
    const char* name;
    bool onEnableCheck, onDisableCheck, facade;
    // The calls expected on each side, each written as banner type, banner position and square
    // banner position. Both at BottomCenter with the square one at Center reads "3 1 4";
    // SimpleBanner at TopRight with the square position left at its default reads "1 3 0".
    std::vector<std::string> opened, closed;
};

class BannerHelper : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerHelper, SwitchesTheLayoutAsItsScreenOpensAndCloses) {
    using KorvaneMediation::BannerPosition;
    using KorvaneMediation::BannerType;
    const BannerCase& c = GetParam();
    MissionWorld w(WorldOptions{.facade = c.facade});
    w.Frames(2);
    GameObject& screen = w.engine.CreateObject("Screen");
    // The screen stays closed while the helper is added and filled in, so the opening below is the
    // first to use these values.
    screen.SetActive(false);
    auto& helper = screen.AddComponent<game::rewards::BannerHelperScript>();
    helper.OnEnableBannerType = BannerType::Both;
    helper.OnEnablebannerPosition = BannerPosition::BottomCenter;
    helper.OnEnableSqaurebannerPosition = BannerPosition::Center;
    helper.OnEnableCheck = c.onEnableCheck;
    helper.OnDisableBannerType = BannerType::SimpleBanner;
    helper.OnDisablebannerPosition = BannerPosition::TopRight;
    helper.OnDisableCheck = c.onDisableCheck;
    // Without a facade there is no ad log to read. The empty local one takes its place, and the
    // case then shows that opening and closing run through without it.
    mission_test::CallLog none;
    mission_test::CallLog& banners = c.facade ? w.ads->banners : none;
    banners.clear();
    screen.SetActive(true);
    w.Frames(1);
    EXPECT_EQ(banners, c.opened) << "opened";
    // Cleared between the two sides, so a call made on opening cannot pass for one made on
    // closing.
    banners.clear();
    screen.SetActive(false);
    w.Frames(1);
    EXPECT_EQ(banners, c.closed) << "closed";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, BannerHelper,
    ::testing::Values(BannerCase{"Both", true, true, true, {"3 1 4"}, {"1 3 0"}},
                      BannerCase{"OpeningOnly", true, false, true, {"3 1 4"}, {}},
                      BannerCase{"ClosingOnly", false, true, true, {}, {"1 3 0"}},
                      BannerCase{"NoFacade", true, true, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdPlacements, AScreenWhoseHelperOpensOnNoneHidesTheBannersWhileItIsOpen) {
    MissionWorld w;
    w.Frames(2);
    GameObject& screen = w.engine.CreateObject("Screen");
    screen.SetActive(false);
    auto& helper = screen.AddComponent<game::rewards::BannerHelperScript>();
    helper.OnDisableBannerType = KorvaneMediation::BannerType::SimpleBanner;
    helper.OnDisablebannerPosition = KorvaneMediation::BannerPosition::BottomCenter;
    w.ads->banners.clear();
    screen.SetActive(true);
    // Closed again with no frame in between: both calls must come from the activation change
    // itself, in this order.
    screen.SetActive(false);
    EXPECT_EQ(w.ads->banners, (mission_test::CallLog{"0 0 0", "1 1 0"}))
        << "the defaults hide both kinds; the banner comes back as the screen closes";
}

TEST(AdPlacements, TheOverlayOfASceneIsTheFirstAlive) {
    MissionWorld w;
    AdsOverlayScript& first = AddOverlay(w);
    // The second overlay is created while the first is alive and must not take over Instance.
    AddOverlay(w);
    EXPECT_EQ(AdsOverlayScript::Class(w.engine).Instance.get(), &first);
}

}  // namespace
}  // namespace reward_test
