// The first ad network's stand-in: initialisation, fill per format and unit, the show sequence of
// each close mode, show failures, banner views and their impressions.
#include <atomic>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

// Load and ShowRecorded share the work of the tests: Load runs frames until the ad is answered,
// and ShowRecorded turns each event into a label in `heard`, so a test can compare a whole show
// with one list of strings.
class FirstAdNetworkTest : public ServicesTest {
protected:
    FirstAdNetworkTest() {
        // Quick answers so each step takes a frame or two.
        stand.firstAdNetwork.SetInitialize({Outcome::Succeed, Latency::Frames(1)});
    }

    // A failed ASSERT returns only from this helper, not from the test that called it, so the
    // later checks of that test still run and may fail as well.
    void Initialize() {
        services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {});
        // One frame is enough because the constructor set initialisation to a latency of one
        // frame.
        Frames(1);
        ASSERT_TRUE(stand.firstAdNetwork.initialized());
    }

    // Controls for an ad that fills and shows a frame after each call, pays, and closes by itself.
    // Tests take a copy, change the one field they are about and hand it to SetFormat or SetUnit.
    FirstAdUnitControls Quick() {
        FirstAdUnitControls c;
        c.ad.load = {Outcome::Succeed, Latency::Frames(1)};
        c.ad.show = {Outcome::Succeed, Latency::Frames(1)};
        // The reward time must stay below the close time, so that a watched ad grants its reward
        // first and closes afterwards.
        c.ad.rewardAfterSeconds = 0.5;
        c.ad.closeAfterSeconds = 1.0;
        // Events report this in millionths: 0.0125 * 1,000,000 = 12500, which is the number in the
        // "paid:12500USD" labels.
        c.ad.revenue = 0.0125;
        return c;
    }

    /// Loads one ad of `format` and returns it (none on failure); `error` gets the failure.
    std::shared_ptr<FullScreenAd> Load(FirstAdFormat format, const std::string& unit,
                                       std::optional<FirstAdError>* error = nullptr) {
        std::shared_ptr<FullScreenAd> got;
        std::optional<FirstAdError> failed;
        // The loop below polls this from the test thread while the callback sets it from a service
        // thread.
        std::atomic<bool> answered{false};
        services.firstAdNetwork().LoadAd(
            format, unit, {}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<FirstAdError> e) {
                got = std::move(ad);
                failed = e;
                // Set last, so that once the loop sees it, the ad and the error have both been
                // written.
                answered = true;
            });
        // Stops at the first frame with an answer, so a quick load costs one frame. The limit of
        // 120 frames, two seconds at 60 fps, keeps a load that never answers from hanging the
        // test.
        for (int i = 0; i < 120 && !answered; ++i)
            Frames(1);
        EXPECT_TRUE(answered.load());
        if (error) *error = failed;
        return got;
    }

    /// Attaches recording handlers and shows the ad.
    void ShowRecorded(FullScreenAd& ad) {
        // Handlers are attached before Show, so that the earliest event of the show is recorded
        // too.
        ad.SetEvents(
            {.opened = [&] { heard.Add("opened"); },
             .closed = [&] { heard.Add("closed"); },
             .failedToShow = [&](const FirstAdError& e) { heard.Add("failed:" + e.message); },
             .paid =
                 [&](const FirstAdValue& v) {
                     heard.Add("paid:" + std::to_string(v.valueMicros) + v.currencyCode);
                 },
             .impression = [&] { heard.Add("impression"); },
             .clicked = [&] { heard.Add("clicked"); }});
        // The reward comes through the callback given to Show and not through the event set;
        // adding it to the same list puts it in order with the events.
        ad.Show([&](const FirstAdReward& r) { heard.Add("reward:" + r.type); });
    }
};

TEST_F(FirstAdNetworkTest, NothingLoadsBeforeInitialisationCompletes) {
    std::optional<FirstAdError> error;
    // Initialize was not called, and the load still answers through its callback, with an error
    // and no ad, instead of throwing.
    EXPECT_EQ(Load(FirstAdFormat::Rewarded, "u", &error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, FirstAdErrorCode::InternalError);
}

TEST_F(FirstAdNetworkTest, AFailedInitialisationCompletesNotReadyAndServesNothing) {
    // Fail still completes the callback, with `ready` false; compare Throw in the next test, where
    // the callback does not run.
    stand.firstAdNetwork.SetInitialize({Outcome::Fail, Latency::Frames(1)});
    std::optional<FirstAdInitStatus> status;
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus& s) { status = s; });
    Frames(2);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->ready);
    std::optional<FirstAdError> error;
    EXPECT_EQ(Load(FirstAdFormat::Interstitial, "u", &error), nullptr);
    EXPECT_TRUE(error);
}

TEST_F(FirstAdNetworkTest, AThrowingInitialiseThrowsAndNeverCompletes) {
    // The exception leaves the Initialize call itself, so the latency plays no part.
    stand.firstAdNetwork.SetInitialize({Outcome::Throw, Latency{}});
    std::atomic<bool> completed{false};
    EXPECT_THROW(
        services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { completed = true; }),
        ServiceError);
    // Leaves time for a late callback to show itself before the check that none came.
    Seconds(1);
    EXPECT_FALSE(completed.load());
    // The call is counted although it threw, so a test can still see that it was made.
    EXPECT_EQ(services.calls().Count("first-ad-network", "Initialize"), 1u);
}

TEST_F(FirstAdNetworkTest, FillPerFormatWithUnitOverrides) {
    Initialize();
    // The same as Quick() but with the load failing, so the outcome is the only difference between
    // the filled and unfilled cases.
    FirstAdUnitControls noFill = Quick();
    noFill.ad.load.outcome = Outcome::Fail;
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Interstitial, noFill);
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Rewarded, Quick());
    // A unit's own controls win over those of its format: "splash" fills although it is loaded as
    // an interstitial, while "regular" has none of its own and gets the format's no fill.
    stand.firstAdNetwork.SetUnit("splash", Quick());

    struct Case {
        FirstAdFormat format;
        std::string unit;
        bool filled;
    };
    for (const Case& c : {Case{FirstAdFormat::Interstitial, "regular", false},
                          Case{FirstAdFormat::Interstitial, "splash", true},
                          Case{FirstAdFormat::Rewarded, "rewarded", true}}) {
        std::optional<FirstAdError> error;
        auto ad = Load(c.format, c.unit, &error);
        // Not an ASSERT, so that a wrong fill in one case is reported with its unit name. On a
        // match the ad is non-null in the filled branch.
        EXPECT_EQ(ad != nullptr, c.filled) << c.unit;
        if (c.filled) {
            EXPECT_TRUE(ad->CanShowAd());
            EXPECT_EQ(ad->format(), c.format);
            EXPECT_EQ(ad->adUnitId(), c.unit);
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, FirstAdErrorCode::NoFill);
        }
    }
}

TEST_F(FirstAdNetworkTest, OfflineLoadsFailWithANetworkError) {
    Initialize();
    // These controls would fill the request, and initialisation is done, so the failure can come
    // only from the network state set next.
    stand.firstAdNetwork.SetFormat(FirstAdFormat::AppOpen, Quick());
    // The single entry starts at 0, so the device is offline for the whole timeline whatever time
    // has already passed.
    services.SetReachability(ReachabilityTimeline({{0, NetworkReachability::NotReachable}}));
    std::optional<FirstAdError> error;
    EXPECT_EQ(Load(FirstAdFormat::AppOpen, "u", &error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, FirstAdErrorCode::NetworkError);
}

TEST_F(FirstAdNetworkTest, AThrowingLoadThrowsAndNeverAnswers) {
    Initialize();
    FirstAdUnitControls c = Quick();
    c.ad.load.outcome = Outcome::Throw;
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Rewarded, c);
    std::atomic<bool> answered{false};
    // A throwing load reports in one way only: the caller gets the exception and the callback
    // stays silent, so calling code must handle both routes.
    EXPECT_THROW(
        services.firstAdNetwork().LoadAd(
            FirstAdFormat::Rewarded, "u", {},
            [&](std::shared_ptr<FullScreenAd>, std::optional<FirstAdError>) { answered = true; }),
        ServiceError);
    Seconds(1);
    EXPECT_FALSE(answered.load());
}

TEST_F(FirstAdNetworkTest, BannerFormatsLoadOnlyThroughTheirView) {
    Initialize();
    // The refusal is thrown at once as a misuse of the call, so the empty callback is never
    // needed.
    EXPECT_THROW(services.firstAdNetwork().LoadAd(FirstAdFormat::Banner, "u", {}, {}),
                 std::invalid_argument);
}

struct CloseCase {
    const char* name;
    FirstAdFormat format;
    AdCloseMode close;
    // The complete list of labels in order; an extra, missing or misplaced event fails the case.
    std::vector<std::string> expected;
};

class FirstAdShowTest : public FirstAdNetworkTest,
                        public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FirstAdShowTest, ShowSequence) {
    Initialize();
    FirstAdUnitControls c = Quick();
    c.ad.close = GetParam().close;
    stand.firstAdNetwork.SetFormat(GetParam().format, c);
    auto ad = Load(GetParam().format, "u");
    ASSERT_TRUE(ad);
    ShowRecorded(*ad);
    // Checked before a frame has run: Show uses the ad up at once, not when it appears on screen.
    EXPECT_FALSE(ad->CanShowAd());
    // Long enough for the one-frame show latency and the close after 1.0 s, with room for an event
    // that should not come.
    Seconds(3);
    EXPECT_EQ(heard.labels(), GetParam().expected);
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, ThreadKind::Service) << h.what;
    // An ad left open must still be reported as showing, and in the other modes the screen must be
    // free again.
    EXPECT_EQ(stand.firstAdNetwork.showing().has_value(),
              GetParam().close == AdCloseMode::StayOpen);
}

// The revenue label is the same in each case because the ads share Quick(). The cases differ in
// whether a reward is granted, which needs a rewarded format and WithReward, and in whether
// "closed" follows.
INSTANTIATE_TEST_SUITE_P(
    CloseModes, FirstAdShowTest,
    ::testing::Values(
        CloseCase{"rewarded_watched",
                  FirstAdFormat::Rewarded,
                  AdCloseMode::WithReward,
                  {"opened", "impression", "paid:12500USD", "reward:coins", "closed"}},
        CloseCase{"rewarded_closed_early",
                  FirstAdFormat::Rewarded,
                  AdCloseMode::WithoutReward,
                  {"opened", "impression", "paid:12500USD", "closed"}},
        CloseCase{"rewarded_interstitial_watched",
                  FirstAdFormat::RewardedInterstitial,
                  AdCloseMode::WithReward,
                  {"opened", "impression", "paid:12500USD", "reward:coins", "closed"}},
        // Interstitials grant nothing, whatever the close mode.
        CloseCase{"interstitial",
                  FirstAdFormat::Interstitial,
                  AdCloseMode::WithReward,
                  {"opened", "impression", "paid:12500USD", "closed"}},
        CloseCase{"app_open_stays",
                  FirstAdFormat::AppOpen,
                  AdCloseMode::StayOpen,
                  {"opened", "impression", "paid:12500USD"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstAdNetworkTest, TheRewardComesWhileTheAdIsStillOnScreen) {
    Initialize();
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Rewarded, Quick());
    auto ad = Load(FirstAdFormat::Rewarded, "u");
    ASSERT_TRUE(ad);
    bool showingAtReward = false;
    ad->Show([&](const FirstAdReward&) {
        // Read inside the reward callback, since a check made after the frames have run could not
        // tell whether the ad was on screen at that moment.
        showingAtReward = stand.firstAdNetwork.showing().has_value();
        heard.Add("reward");
    });
    // The reward is set for 0.5 s and the close for 1.0 s. This stops at 0.45 s, before the
    // reward; the next step reaches 0.65 s, after the reward and before the close.
    Seconds(0.45);
    EXPECT_FALSE(heard.Has("reward")) << "reward before its time";
    Seconds(0.2);
    EXPECT_TRUE(heard.Has("reward"));
    EXPECT_TRUE(showingAtReward);
}

TEST_F(FirstAdNetworkTest, AStayingAdClosesWhenTheTestClosesIt) {
    Initialize();
    FirstAdUnitControls c = Quick();
    c.ad.close = AdCloseMode::StayOpen;
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Rewarded, c);
    auto ad = Load(FirstAdFormat::Rewarded, "u");
    ASSERT_TRUE(ad);
    ShowRecorded(*ad);
    // Far beyond the 1.0 s close time in the controls, which StayOpen must ignore.
    Seconds(5);
    EXPECT_FALSE(heard.Has("closed"));
    // Passing true closes the ad as watched, so the reward comes just before "closed"; the result
    // says whether there was an ad to close.
    EXPECT_TRUE(stand.firstAdNetwork.CloseShowing(true));
    Frames(1);
    auto labels = heard.labels();
    // Must stop the test here: with fewer than two labels the unsigned size() - 2 below would wrap
    // round and index outside the list.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[labels.size() - 2], "reward:coins");
    EXPECT_EQ(labels.back(), "closed");
    EXPECT_FALSE(stand.firstAdNetwork.CloseShowing(true)) << "nothing left on screen";
}

TEST_F(FirstAdNetworkTest, AShowFailureRaisesFailedToShowWithTheUnitsError) {
    Initialize();
    FirstAdUnitControls c = Quick();
    c.ad.show.outcome = Outcome::Fail;
    c.showError.message = "renderer lost";
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Interstitial, c);
    auto ad = Load(FirstAdFormat::Interstitial, "u");
    ASSERT_TRUE(ad);
    ShowRecorded(*ad);
    Seconds(3);
    // The failure is the only event: an ad that did not open has no impression, no revenue and no
    // close.
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"failed:renderer lost"}));
    EXPECT_FALSE(stand.firstAdNetwork.showing());
}

TEST_F(FirstAdNetworkTest, AnAdShowsOnceAndOneFullScreenAdIsOnScreenAtATime) {
    Initialize();
    FirstAdUnitControls c = Quick();
    // Keeps the first ad on screen, so the second show meets an occupied screen however many
    // frames run.
    c.ad.close = AdCloseMode::StayOpen;
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Interstitial, c);
    auto first = Load(FirstAdFormat::Interstitial, "a");
    auto second = Load(FirstAdFormat::Interstitial, "b");
    ASSERT_TRUE(first && second);
    first->Show();
    std::optional<FirstAdError> secondError, againError;
    // Handlers not named here stay empty, so only a failure to show is recorded.
    second->SetEvents({.failedToShow = [&](const FirstAdError& e) { secondError = e; }});
    second->Show();
    Frames(2);
    ASSERT_TRUE(secondError);
    EXPECT_EQ(secondError->code, FirstAdErrorCode::InternalError);
    EXPECT_TRUE(second->CanShowAd()) << "a refused show does not use the ad up";

    // Frees the screen first, so that the next refusal can only be about the ad having been shown
    // already.
    stand.firstAdNetwork.CloseShowing(false);
    Frames(1);
    first->SetEvents({.failedToShow = [&](const FirstAdError& e) { againError = e; }});
    first->Show();
    Frames(2);
    ASSERT_TRUE(againError);
    // A different code from the occupied screen above: the caller can retry an ad refused with
    // InternalError here, but must load a new one after AdAlreadyUsed.
    EXPECT_EQ(againError->code, FirstAdErrorCode::AdAlreadyUsed);
}

TEST_F(FirstAdNetworkTest, ADestroyedAdRaisesNothingMore) {
    Initialize();
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Rewarded, Quick());
    auto ad = Load(FirstAdFormat::Rewarded, "u");
    ASSERT_TRUE(ad);
    ShowRecorded(*ad);
    // Comes before any frame has run, while the show is still waiting out its one-frame latency,
    // so not even "opened" may be heard.
    ad->Destroy();
    Seconds(3);
    EXPECT_EQ(heard.size(), 0u);
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(stand.firstAdNetwork.showing());
}

TEST_F(FirstAdNetworkTest, MainThreadDeliveryWhenSwitchedOn) {
    // Set before Initialize so that its completion is covered too; by default these answers run on
    // a service thread.
    services.firstAdNetwork().SetEventsOnMainThread(true);
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { heard.Add("init"); });
    Frames(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.heard()[0].thread, ThreadKind::Main);
}

class FirstBannerTest : public FirstAdNetworkTest {
protected:
    std::shared_ptr<BannerView> MakeBanner() {
        // Banner controls are set before the view exists, so its first load already finds them.
        stand.firstAdNetwork.SetFormat(FirstAdFormat::Banner, Quick());
        auto view = services.firstAdNetwork().CreateBannerView(FirstAdFormat::Banner, "banner-unit",
                                                               FirstAdSize::AnchoredAdaptive(),
                                                               FirstAdPosition::Bottom);
        // One list for all four events, so the tests can check that revenue follows the impression
        // and how often each comes.
        view->SetEvents({.loaded = [&] { heard.Add("loaded"); },
                         .failedToLoad = [&](const FirstAdError&) { heard.Add("failed"); },
                         .paid = [&](const FirstAdValue&) { heard.Add("paid"); },
                         .impression = [&] { heard.Add("impression"); }});
        return view;
    }
};

TEST_F(FirstBannerTest, AHiddenBannerEarnsItsImpressionWhenFirstShown) {
    Initialize();
    auto view = MakeBanner();
    view->LoadAd({});
    // The load answers a frame later, so the view is already hidden when the ad arrives and only
    // "loaded" is heard.
    view->Hide();  // as the kit does right after loading
    Frames(3);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_FALSE(view->IsVisible());

    view->Show();
    Frames(2);
    view->Hide();
    // The ad has had its impression, so hiding and showing it again must not earn or pay a second
    // time.
    view->Show();
    Frames(2);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"loaded", "impression", "paid"}))
        << "one impression per load";
}

TEST_F(FirstBannerTest, AVisibleBannerEarnsItsImpressionOnLoadAndEachReload) {
    Initialize();
    auto view = MakeBanner();
    view->LoadAd({});
    Frames(3);
    // A new load on the same view brings a new ad, which earns its own impression and revenue; the
    // view was never hidden, so no Show is needed.
    view->LoadAd({});
    Frames(3);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"loaded", "impression", "paid", "loaded",
                                                        "impression", "paid"}));
}

TEST_F(FirstBannerTest, TheStandInReportsWhereEachBannerIs) {
    Initialize();
    auto view = MakeBanner();
    view->LoadAd({});
    Frames(3);
    view->SetPosition(FirstAdPosition::TopLeft);
    auto banners = stand.firstAdNetwork.banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, FirstAdPosition::TopLeft);
    // The point is set only while the banner is placed by coordinates; a named position leaves it
    // empty.
    EXPECT_FALSE(banners[0].point);
    EXPECT_TRUE(banners[0].size.adaptive);
    EXPECT_EQ(banners[0].size.height, 50);
    view->SetPosition(12, 34);
    banners = stand.firstAdNetwork.banners();
    EXPECT_EQ(banners[0].point, (std::pair{12, 34}));
    view->Destroy();
    EXPECT_TRUE(stand.firstAdNetwork.banners().empty());
    EXPECT_TRUE(view->IsDestroyed());
}

TEST_F(FirstBannerTest, ABannerLoadFailureClearsLoaded) {
    Initialize();
    auto view = MakeBanner();
    view->LoadAd({});
    Frames(3);
    FirstAdUnitControls c = Quick();
    c.ad.load.outcome = Outcome::Fail;
    // Replaced only after the first load has succeeded, so the view has a loaded state to lose.
    // The existing view picks up the new controls at its next load.
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Banner, c);
    view->LoadAd({});
    Frames(3);
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_EQ(heard.labels().back(), "failed");
}

}  // namespace
}  // namespace platform::testing
