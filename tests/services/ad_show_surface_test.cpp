// The show surface over both stand-in networks (what is on screen, the close button, a reward
// given by hand, banner placement) and the networks' misbehaviours.
#include <atomic>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

AdBehaviour Quick() {
    AdBehaviour a;
    a.load = {Outcome::Succeed, Latency::Frames(1)};
    a.show = {Outcome::Succeed, Latency::Frames(1)};
    a.rewardAfterSeconds = 0.5;
    a.closeAfterSeconds = 1.0;
    a.closeButtonAfterSeconds = 0.25;
    return a;
}

class AdSurfaceTest : public ServicesTest {
protected:
    AdSurfaceTest() {
        stand.firstAdNetwork.SetInitialize({Outcome::Succeed, Latency::Frames(1)});
        stand.mediationNetwork.SetInitialize({Outcome::Succeed, Latency::Frames(1)});
        services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {});
        services.mediationNetwork().Initialize([](const MediationSdkConfiguration&) {});
        // One frame more than the initialize latency set above, so both networks have answered
        // before a test loads anything.
        Frames(2);
        // These subscriptions belong to the rewarded format and last for the whole test. They use
        // the same labels as the handlers in ShowFirst, so one expected list can serve both
        // networks; only "loaded" is heard from this network alone.
        auto& ch = services.mediationNetwork().events(MediationFormat::Rewarded);
        ch.loaded.Subscribe(
            [this](const std::string&, const MediationAdInfo&) { heard.Add("loaded"); });
        ch.displayed.Subscribe(
            [this](const std::string&, const MediationAdInfo&) { heard.Add("opened"); });
        ch.revenuePaid.Subscribe(
            [this](const std::string&, const MediationAdInfo&) { heard.Add("paid"); });
        ch.receivedReward.Subscribe([this](const std::string&, const MediationReward&,
                                           const MediationAdInfo&) { heard.Add("reward"); });
        ch.hidden.Subscribe(
            [this](const std::string&, const MediationAdInfo&) { heard.Add("closed"); });
    }

    void SetFirst(FirstAdFormat format, AdBehaviour ad) {
        FirstAdUnitControls c;
        c.ad = ad;
        stand.firstAdNetwork.SetFormat(format, c);
    }
    void SetMediation(AdBehaviour ad) {
        MediationUnitControls c;
        c.ad = ad;
        stand.mediationNetwork.SetFormat(MediationFormat::Rewarded, c);
    }

    /// Loads a first-network ad, attaches recording handlers and shows it with `placement`.
    std::shared_ptr<FullScreenAd> ShowFirst(FirstAdFormat format, const std::string& placement) {
        std::shared_ptr<FullScreenAd> ad;
        // The load answer runs on a service thread. The flag is set only after `ad` has been
        // assigned, so once the loop reads true the pointer can be read without a lock.
        std::atomic<bool> answered{false};
        services.firstAdNetwork().LoadAd(format, "ca-app-pub-0000/1111", {},
                                         [&](std::shared_ptr<FullScreenAd> a, auto) {
                                             ad = std::move(a);
                                             answered = true;
                                         });
        // Stops at the first frame with an answer and gives up after 30, half a second at 60 fps.
        // A load latency beyond that makes this helper return null.
        for (int i = 0; i < 30 && !answered; ++i)
            Frames(1);
        if (!ad) return nullptr;
        // The handlers go on before Show because an ad can report opened and paid before Show
        // returns, as the showBeforeLoadAnswer test at the end demands.
        ad->SetEvents({.opened = [this] { heard.Add("opened"); },
                       .closed = [this] { heard.Add("closed"); },
                       .paid = [this](const FirstAdValue&) { heard.Add("paid"); }});
        stand.adSurface.AnnouncePlacement(AdNetworkId::First, placement);
        ad->Show([this](const FirstAdReward&) { heard.Add("reward"); });
        // Callers may drop this pointer at once, as ASSERT_TRUE(ShowFirst(...)) does; the show
        // still runs through to its close.
        return ad;
    }

    void ShowMediation(const std::string& placement) {
        services.mediationNetwork().LoadAd(MediationFormat::Rewarded, "0123456789abcdef");
        // A fixed wait, unlike the loop in ShowFirst: three frames cover the one-frame load of
        // Quick(), but a slower load would need more.
        Frames(3);
        // Drops the "loaded" label, so that expected lists start at "opened" as they do for the
        // first network.
        heard.Clear();
        stand.adSurface.AnnouncePlacement(AdNetworkId::Mediation, placement);
        services.mediationNetwork().ShowAd(MediationFormat::Rewarded, "0123456789abcdef");
    }
};

TEST_F(AdSurfaceTest, ARewardedAdOnScreenCountsDownToItsRewardThenCloses) {
    SetFirst(FirstAdFormat::Rewarded, Quick());
    ASSERT_TRUE(ShowFirst(FirstAdFormat::Rewarded, "OnRevive"));
    // The show answers after one frame, so the ad is up with at most two frames, about 0.03 s,
    // gone. That keeps secondsLeft within 0.05 of 0.5 and is well before the button at 0.25 s.
    Frames(2);
    auto shown = stand.adSurface.fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->network, AdNetworkId::First);
    EXPECT_EQ(shown->kind, FullScreenAdKind::Rewarded);
    EXPECT_EQ(shown->placement, "OnRevive");
    EXPECT_TRUE(shown->rewarded);
    EXPECT_FALSE(shown->rewardEarned);
    EXPECT_FALSE(shown->closeOffered);
    EXPECT_NEAR(shown->secondsLeft, 0.5, 0.05);
    EXPECT_EQ(shown->adUnit.find("0000"), std::string::npos) << "the unit id is masked";

    // Brings the show to about 0.63 s: past the button and the reward, short of the close at 1.0
    // s. The further 0.5 s below passes the close.
    Seconds(0.6);
    shown = stand.adSurface.fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->rewardEarned);
    EXPECT_TRUE(shown->closeOffered);
    EXPECT_EQ(shown->secondsLeft, 0);
    Seconds(0.5);
    EXPECT_FALSE(stand.adSurface.fullScreen());
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid", "reward", "closed"}));
    // The placement reaches the call log with the show and its answers.
    auto shows = services.calls().Find(service_names::kFirstAdNetwork, "FullScreenAd.Show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].params["placement"], "OnRevive");
    auto rewards = services.calls().Find(service_names::kFirstAdNetwork, "Answer.Reward");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].params["placement"], "OnRevive");
    EXPECT_EQ(rewards[0].thread, ThreadKind::Service);
}

TEST_F(AdSurfaceTest, TheCloseButtonWorksOnlyOnceItIsUp) {
    AdBehaviour a = Quick();
    // With UserCloses the closeAfterSeconds of 1.0 no longer ends the ad, while the reward still
    // comes by its own timer.
    a.close = AdCloseMode::UserCloses;
    SetMediation(a);
    ShowMediation("OnRevive");
    Frames(2);
    EXPECT_FALSE(stand.adSurface.PressClose()) << "the button is not up yet";
    Seconds(0.6);
    auto shown = stand.adSurface.fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->rewardEarned) << "user_closes still grants the reward at its time";
    // About 2.6 s in all, far beyond the 1.0 s at which Quick() would have closed the ad by
    // itself.
    Seconds(2);
    ASSERT_TRUE(stand.adSurface.fullScreen()) << "user_closes waits for the player";
    EXPECT_TRUE(stand.adSurface.PressClose());
    // The press is accepted at once, but the ad's leaving and its closed event are checked only
    // after another frame.
    Frames(1);
    EXPECT_FALSE(stand.adSurface.fullScreen());
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid", "reward", "closed"}));
}

TEST_F(AdSurfaceTest, AClosedEarlyRewardedAdGivesNoRewardAndAHandGivenRewardComesAtOnce) {
    AdBehaviour a = Quick();
    a.close = AdCloseMode::StayOpen;
    SetFirst(FirstAdFormat::RewardedInterstitial, a);
    auto ad = ShowFirst(FirstAdFormat::RewardedInterstitial, "Resume");
    ASSERT_TRUE(ad);
    // Aims at the gap between the button at 0.25 s and the reward at 0.5 s. Less the one-frame
    // show latency the ad has been up for about 0.28 s, so the press works and no reward has been
    // earned.
    Seconds(0.3);
    EXPECT_TRUE(stand.adSurface.PressClose());
    Frames(1);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid", "closed"}));

    heard.Clear();
    ad = ShowFirst(FirstAdFormat::RewardedInterstitial, "Resume");
    ASSERT_TRUE(ad);
    // Only two frames in, the timed reward at 0.5 s is far off, so the "reward" heard below can
    // come only from GrantReward.
    Frames(2);
    EXPECT_TRUE(stand.adSurface.GrantReward());
    Frames(1);
    EXPECT_FALSE(stand.adSurface.GrantReward()) << "one reward per show";
    ASSERT_TRUE(stand.adSurface.fullScreen());
    EXPECT_TRUE(stand.adSurface.fullScreen()->rewardEarned);
    // Close(true) succeeds a few frames into the show, long before the 0.25 s at which the button
    // appears; PressClose would still be refused here.
    EXPECT_TRUE(stand.adSurface.Close(true));
    Frames(1);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid", "reward", "closed"}));
}

TEST_F(AdSurfaceTest, VisibleBannersOfBothNetworksWithTheirPlaces) {
    auto view = services.firstAdNetwork().CreateBannerView(
        FirstAdFormat::Banner, "ca-app-pub-0000/2222", FirstAdSize::AnchoredAdaptive(),
        FirstAdPosition::Bottom);
    view->LoadAd({});
    services.mediationNetwork().CreateView(MediationFormat::MRec, "mrec-unit",
                                           MediationViewPosition::TopCenter);
    // No behaviour was set for either banner format, so this wait has to outlast the default load
    // latencies.
    Frames(40);
    // This network's view is shown by an explicit call, whereas the first network's view counts as
    // visible without one.
    services.mediationNetwork().ShowView(MediationFormat::MRec, "mrec-unit");
    auto banners = stand.adSurface.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].network, AdNetworkId::First);
    EXPECT_TRUE(banners[0].fullWidth);
    EXPECT_TRUE(banners[0].loaded);
    // On the 400 x 800 screen the full-width view takes all 400, and a bottom edge at 800 with y
    // at 750 means a height of 50.
    const AdRect r0 = BannerRect(banners[0], 400, 800);
    EXPECT_FLOAT_EQ(r0.width, 400);
    EXPECT_FLOAT_EQ(r0.y, 750);
    EXPECT_TRUE(banners[1].square);
    // Top centre puts a 300-wide view at x = (400 - 300) / 2 = 50.
    const AdRect r1 = BannerRect(banners[1], 400, 800);
    EXPECT_FLOAT_EQ(r1.x, 50);
    EXPECT_FLOAT_EQ(r1.y, 0);
    EXPECT_FLOAT_EQ(r1.height, 250);

    // Set before the view is hidden and read after it is shown again, so the check covers two
    // rules: an explicit position replaces the Bottom anchor, and it survives Hide and Show.
    view->SetPosition(10, 20);
    view->Hide();
    EXPECT_EQ(stand.adSurface.banners().size(), 1u) << "a hidden view is not on screen";
    view->Show();
    const AdRect moved = BannerRect(stand.adSurface.banners()[0], 400, 800);
    EXPECT_FLOAT_EQ(moved.x, 10);
    EXPECT_FLOAT_EQ(moved.y, 20);
}

// Every anchor's corner on a 400 x 800 screen for a 100 x 50 view.
TEST(BannerRectTest, EachAnchorPlacesTheViewOnItsRowAndColumn) {
    struct Case {
        AdAnchor anchor;
        float x, y;
    };
    // Centre columns give x = (400 - 100) / 2 = 150 and right ones 400 - 100 = 300; middle rows
    // give y = (800 - 50) / 2 = 375 and bottom ones 800 - 50 = 750.
    const Case cases[] = {
        {AdAnchor::TopLeft, 0, 0},         {AdAnchor::TopCenter, 150, 0},
        {AdAnchor::TopRight, 300, 0},      {AdAnchor::CenterLeft, 0, 375},
        {AdAnchor::Center, 150, 375},      {AdAnchor::CenterRight, 300, 375},
        {AdAnchor::BottomLeft, 0, 750},    {AdAnchor::BottomCenter, 150, 750},
        {AdAnchor::BottomRight, 300, 750},
    };
    for (const Case& c : cases) {
        ShownBanner banner;
        banner.anchor = c.anchor;
        banner.width = 100;
        banner.height = 50;
        const AdRect r = BannerRect(banner, 400, 800);
        EXPECT_FLOAT_EQ(r.x, c.x) << AdAnchorName(c.anchor);
        EXPECT_FLOAT_EQ(r.y, c.y) << AdAnchorName(c.anchor);
        EXPECT_FLOAT_EQ(r.width, 100) << AdAnchorName(c.anchor);
    }
}

// ---- misbehaviours --------------------------------------------------------------------------

struct MisbehaviourCase {
    // Also used as the test name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    AdMisbehaviour misbehaviour;
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name in
// failures, where it would otherwise dump the struct's bytes.
void PrintTo(const MisbehaviourCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<MisbehaviourCase> MisbehaviourCases() {
    AdMisbehaviour twice, closeTwice, afterClose, never, late;
    twice.rewardTwice = true;
    closeTwice.closeTwice = true;
    afterClose.rewardAfterClose = true;
    never.rewardNever = true;
    // Lateness shifts the callbacks without reordering them, so this case expects the same list as
    // a well-behaved ad. LateCallbacksTrailTheScreen checks the delay itself.
    late.lateSeconds = 2;
    return {
        {"reward_twice", twice, {"opened", "paid", "reward", "reward", "closed"}},
        {"close_twice", closeTwice, {"opened", "paid", "reward", "closed", "closed"}},
        {"reward_after_close", afterClose, {"opened", "paid", "closed", "reward"}},
        {"reward_never", never, {"opened", "paid", "closed"}},
        {"late_callbacks", late, {"opened", "paid", "reward", "closed"}},
    };
}

class MisbehaviourTest : public AdSurfaceTest,
                         public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehaviourTest, FirstNetworkRewardedKinds) {
    for (FirstAdFormat format : {FirstAdFormat::Rewarded, FirstAdFormat::RewardedInterstitial}) {
        // Both formats share one recorder, so the labels of the previous pass must go before the
        // next show.
        heard.Clear();
        AdBehaviour a = Quick();
        a.misbehaviour = GetParam().misbehaviour;
        SetFirst(format, a);
        ASSERT_TRUE(ShowFirst(format, "p"));
        // Long enough for the slowest case: the close at 1.0 s reported 2 s late arrives at about
        // 3 s.
        Seconds(4);
        EXPECT_EQ(heard.labels(), GetParam().expected) << FirstAdFormatName(format);
        EXPECT_FALSE(stand.adSurface.fullScreen());
    }
}

TEST_P(MisbehaviourTest, MediationRewarded) {
    AdBehaviour a = Quick();
    a.misbehaviour = GetParam().misbehaviour;
    SetMediation(a);
    ShowMediation("p");
    Seconds(4);
    EXPECT_EQ(heard.labels(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MisbehaviourTest, ::testing::ValuesIn(MisbehaviourCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSurfaceTest, LateCallbacksTrailTheScreen) {
    AdBehaviour a = Quick();
    a.misbehaviour.lateSeconds = 2;
    SetMediation(a);
    ShowMediation("p");
    // The ad leaves the screen at 1.0 s, but its reward is reported at about 2.5 s and its close
    // at about 3.0 s. At 1.2 s neither has been heard; the 2 s more below reach 3.2 s and pass
    // both.
    Seconds(1.2);
    EXPECT_FALSE(stand.adSurface.fullScreen()) << "the ad has left the screen";
    EXPECT_FALSE(heard.Has("reward"));
    EXPECT_FALSE(heard.Has("closed"));
    Seconds(2);
    EXPECT_TRUE(heard.Has("closed"));
}

TEST_F(AdSurfaceTest, ShowBeforeLoadAnswerOnTheMediationNetwork) {
    AdBehaviour a = Quick();
    a.misbehaviour.showBeforeLoadAnswer = true;
    SetMediation(a);
    // Loads directly instead of through ShowMediation, which clears the recorder and shows at
    // once, leaving no point at which to check for readiness without a loaded event.
    services.mediationNetwork().LoadAd(MediationFormat::Rewarded, "u");
    Frames(3);
    EXPECT_TRUE(services.mediationNetwork().IsAdReady(MediationFormat::Rewarded, "u"));
    EXPECT_FALSE(heard.Has("loaded")) << "ready before its loaded event";
    services.mediationNetwork().ShowAd(MediationFormat::Rewarded, "u");
    // Answered on the network's thread before ShowAd returned.
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid", "loaded"}));
    EXPECT_EQ(heard.heard()[0].thread, ThreadKind::Service);
}

TEST_F(AdSurfaceTest, ShowBeforeLoadAnswerOnTheFirstNetwork) {
    AdBehaviour a = Quick();
    a.misbehaviour.showBeforeLoadAnswer = true;
    SetFirst(FirstAdFormat::Interstitial, a);
    // ShowFirst runs no frame after calling Show, so labels found right after it must have been
    // recorded inside that call. An interstitial adds no reward to them.
    ASSERT_TRUE(ShowFirst(FirstAdFormat::Interstitial, "p"));
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"opened", "paid"}))
        << "answered before Show returned";
}

}  // namespace
}  // namespace platform::testing
