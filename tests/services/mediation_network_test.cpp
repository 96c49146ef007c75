// The mediation network's stand-in: serving by ad-unit id, the per-format channels and their
// threads, ready ads used up by a show, views that load by themselves and earn one impression per
// load, the consent flags.
#include <atomic>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

class MediationNetworkTest : public ServicesTest {
protected:
    // Sets quick controls for the four formats and subscribes before any test makes a call, so no
    // event is missed. MRec gets controls but no listener, so its events would not appear in
    // `heard`.
    MediationNetworkTest() {
        stand.mediationNetwork.SetInitialize({Outcome::Succeed, Latency::Frames(1)});
        MediationUnitControls quick;
        quick.ad.load = {Outcome::Succeed, Latency::Frames(1)};
        quick.ad.show = {Outcome::Succeed, Latency::Frames(1)};
        quick.ad.rewardAfterSeconds = 0.5;
        quick.ad.closeAfterSeconds = 1.0;
        quick.ad.revenue = 0.034;
        quick.networkName = "Liftoff";
        for (MediationFormat f : {MediationFormat::Banner, MediationFormat::MRec,
                                  MediationFormat::Interstitial, MediationFormat::Rewarded})
            stand.mediationNetwork.SetFormat(f, quick);
        Listen(MediationFormat::Rewarded);
        Listen(MediationFormat::Interstitial);
        Listen(MediationFormat::Banner);
    }

    // Results arrive on shared channels, one per format, not through a callback for each call. The
    // format name in front of each label, as in "REWARDED:hidden", keeps the channels apart in the
    // one list.
    void Listen(MediationFormat f) {
        auto& ch = network().events(f);
        std::string tag = std::string(MediationFormatName(f)) + ":";
        // Captures `tag` by copy, because the handlers run long after this function has returned.
        ch.loaded.Subscribe([=, this](const std::string& u, const MediationAdInfo&) {
            heard.Add(tag + "loaded:" + u);
        });
        ch.loadFailed.Subscribe([=, this](const std::string&, const MediationErrorInfo& e) {
            heard.Add(tag + "load failed:" + std::string(MediationErrorCodeName(e.code)));
        });
        ch.displayed.Subscribe([=, this](const std::string&, const MediationAdInfo&) {
            heard.Add(tag + "displayed");
        });
        ch.displayFailed.Subscribe(
            [=, this](const std::string&, const MediationErrorInfo& e, const MediationAdInfo&) {
                heard.Add(tag + "display failed:" + std::string(MediationErrorCodeName(e.code)));
            });
        ch.hidden.Subscribe(
            [=, this](const std::string&, const MediationAdInfo&) { heard.Add(tag + "hidden"); });
        ch.revenuePaid.Subscribe([=, this](const std::string&, const MediationAdInfo& info) {
            // The handler runs on a service thread while the test reads `lastRevenue` on its own,
            // so both sides take this lock.
            std::lock_guard lock(infoMutex);
            lastRevenue = info;
            heard.Add(tag + "revenue");
        });
        ch.receivedReward.Subscribe(
            [=, this](const std::string&, const MediationReward& r, const MediationAdInfo&) {
                heard.Add(tag + "reward:" + std::to_string(r.amount));
            });
    }

    MediationNetwork& network() { return services.mediationNetwork(); }

    void Initialize() {
        network().Initialize([](const MediationSdkConfiguration&) {});
        // Matches the one-frame latency set in the constructor.
        Frames(1);
        ASSERT_TRUE(network().IsInitialized());
    }

    std::mutex infoMutex;
    MediationAdInfo lastRevenue;
};

TEST_F(MediationNetworkTest, LoadsBeforeInitialisationFailNotInitialized) {
    // The call itself neither throws nor returns a result; the failure comes through the format's
    // loadFailed channel a frame later.
    network().LoadAd(MediationFormat::Rewarded, "r1");
    Frames(2);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"REWARDED:load failed:NotInitialized"}));
    EXPECT_FALSE(network().IsAdReady(MediationFormat::Rewarded, "r1"));
}

TEST_F(MediationNetworkTest, InitialisationOutcomes) {
    struct Case {
        Outcome outcome;
        bool throws, called, initialized;
    };
    // Fail and Succeed both run the callback, so the callback alone does not prove success: only
    // IsInitialized tells them apart. Throw and NeverAnswer both leave it silent, but only Throw
    // tells the caller.
    for (const Case& c :
         {Case{Outcome::Succeed, false, true, true}, Case{Outcome::Fail, false, true, false},
          Case{Outcome::Throw, true, false, false},
          Case{Outcome::NeverAnswer, false, false, false}}) {
        // A new engine for each case, so that a successful initialisation does not carry over into
        // the next one. The fixture's engine stays unused here.
        Engine engine;
        auto& s = engine.Module<Services>();
        // Set by hand because this engine is not the fixture's; without it a frame could end
        // before the service thread has run the callback.
        s.SetSettleEachFrame(true);
        s.standIns().mediationNetwork.SetInitialize({c.outcome, Latency::Frames(1)});
        std::atomic<bool> called{false};
        // Wrapped once so that both the throwing and the non-throwing check make exactly the same
        // call.
        auto init = [&] {
            s.mediationNetwork().Initialize(
                [&](const MediationSdkConfiguration&) { called = true; });
        };
        if (c.throws)
            EXPECT_THROW(init(), ServiceError);
        else
            EXPECT_NO_THROW(init());
        engine.RunFrames(5);
        EXPECT_EQ(called.load(), c.called) << OutcomeName(c.outcome);
        EXPECT_EQ(s.mediationNetwork().IsInitialized(), c.initialized) << OutcomeName(c.outcome);
    }
}

TEST_F(MediationNetworkTest, ARewardedAdIsServedByUnitAndUsedUpByItsShow) {
    Initialize();
    network().LoadAd(MediationFormat::Rewarded, "r1");
    // The load answers after one frame; the second is slack.
    Frames(2);
    EXPECT_TRUE(network().IsAdReady(MediationFormat::Rewarded, "r1"));
    EXPECT_FALSE(network().IsAdReady(MediationFormat::Rewarded, "r2")) << "another unit";
    EXPECT_FALSE(network().IsAdReady(MediationFormat::Interstitial, "r1")) << "another format";

    network().ShowAd(MediationFormat::Rewarded, "r1");
    // No frame has run since ShowAd, so the ad is used up by the call itself and the unit needs a
    // new load before its next show.
    EXPECT_FALSE(network().IsAdReady(MediationFormat::Rewarded, "r1"));
    // Covers the show latency, the reward at 0.5 s and the close at 1.0 s.
    Seconds(2);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"REWARDED:loaded:r1", "REWARDED:displayed",
                                                        "REWARDED:revenue", "REWARDED:reward:1",
                                                        "REWARDED:hidden"}));
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, ThreadKind::Service) << h.what;
    std::lock_guard lock(infoMutex);
    EXPECT_EQ(lastRevenue.adUnitIdentifier, "r1");
    EXPECT_EQ(lastRevenue.adFormat, "REWARDED");
    EXPECT_EQ(lastRevenue.networkName, "Liftoff");
    // The channel reports the revenue as set in the controls, not in millionths as the first ad
    // network does.
    EXPECT_DOUBLE_EQ(lastRevenue.revenue, 0.034);
}

TEST_F(MediationNetworkTest, ShowRefusals) {
    Initialize();
    // Starts from the controls the constructor set and changes only the close mode, so the load
    // and show latencies stay at one frame.
    MediationUnitControls stay =
        stand.mediationNetwork.ControlsFor(MediationFormat::Interstitial, "");
    stay.ad.close = AdCloseMode::StayOpen;
    stand.mediationNetwork.SetFormat(MediationFormat::Interstitial, stay);
    network().ShowAd(MediationFormat::Interstitial, "i1");  // nothing loaded
    Frames(2);
    EXPECT_EQ(heard.labels().back(), "INTER:display failed:FullscreenAdNotReady");

    network().LoadAd(MediationFormat::Interstitial, "i1");
    network().LoadAd(MediationFormat::Rewarded, "r1");
    Frames(2);
    network().ShowAd(MediationFormat::Interstitial, "i1");
    // This ad was loaded and is ready, so the refusal can only come from the occupied screen.
    network().ShowAd(MediationFormat::Rewarded, "r1");  // the interstitial is still up
    Frames(2);
    EXPECT_EQ(heard.labels().back(), "REWARDED:display failed:FullscreenAdAlreadyShowing");
    ASSERT_TRUE(stand.mediationNetwork.showing());
    // The refused show must not disturb the ad that is already up.
    EXPECT_EQ(stand.mediationNetwork.showing()->adUnitId, "i1");
}

TEST_F(MediationNetworkTest, ARewardedAdClosedEarlyGrantsNothing) {
    Initialize();
    MediationUnitControls c = stand.mediationNetwork.ControlsFor(MediationFormat::Rewarded, "");
    c.ad.close = AdCloseMode::WithoutReward;
    // Set for the one unit, so the format's own controls keep their close mode.
    stand.mediationNetwork.SetUnit("r1", c);
    network().LoadAd(MediationFormat::Rewarded, "r1");
    Frames(2);
    network().ShowAd(MediationFormat::Rewarded, "r1");
    Seconds(2);
    // The search is case-sensitive: the "REWARDED:" prefix does not match "reward", so only a
    // granted reward would fail this.
    for (auto& label : heard.labels())
        EXPECT_EQ(label.find("reward"), std::string::npos) << label;
    // Shows that the ad did run to its close; without it the loop would also pass if nothing had
    // been shown.
    EXPECT_TRUE(heard.Has("REWARDED:hidden"));
}

TEST_F(MediationNetworkTest, OfflineLoadsFailWithNoNetwork) {
    Initialize();
    // Initialisation is already done, so the load fails with NoNetwork and not with
    // NotInitialized.
    services.SetReachability(ReachabilityTimeline({{0, NetworkReachability::NotReachable}}));
    network().LoadAd(MediationFormat::Interstitial, "i1");
    Frames(2);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"INTER:load failed:NoNetwork"}));
}

TEST_F(MediationNetworkTest, AViewLoadsWhenCreatedAndEarnsOneImpressionPerLoadWhenShown) {
    Initialize();
    // Creating the view starts its load; LoadAd is not used for views and refuses the banner
    // format.
    network().CreateView(MediationFormat::Banner, "b1", MediationViewPosition::TopCenter);
    network().SetViewWidth(MediationFormat::Banner, "b1", 320);
    network().SetViewExtraParameter(MediationFormat::Banner, "b1", "adaptive_banner", "false");
    Frames(2);
    // The ad is in but the view is still hidden, so no revenue yet.
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"BANNER:loaded:b1"}));
    auto views = stand.mediationNetwork.views();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].visible) << "hidden until shown";
    EXPECT_EQ(views[0].extraParameters.at("adaptive_banner"), "false");

    network().ShowView(MediationFormat::Banner, "b1");
    Frames(2);
    network().HideView(MediationFormat::Banner, "b1");
    // Shows the same loaded ad a second time, which must not add another "revenue" label.
    network().ShowView(MediationFormat::Banner, "b1");
    Frames(2);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"BANNER:loaded:b1", "BANNER:revenue"}));

    network().SetViewPosition(MediationFormat::Banner, "b1", MediationViewPosition::BottomCenter);
    EXPECT_EQ(stand.mediationNetwork.views()[0].position, MediationViewPosition::BottomCenter);
    network().DestroyView(MediationFormat::Banner, "b1");
    EXPECT_TRUE(stand.mediationNetwork.views().empty());
}

TEST_F(MediationNetworkTest, AViewDestroyedWhileLoadingIgnoresTheOldAnswer) {
    Initialize();
    network().CreateView(MediationFormat::Banner, "b1", MediationViewPosition::TopCenter);
    // The load is still a frame from its answer. When that falls due the view is gone, so neither
    // "loaded" nor "load failed" may be raised.
    network().DestroyView(MediationFormat::Banner, "b1");
    Frames(3);
    EXPECT_EQ(heard.size(), 0u);
}

TEST_F(MediationNetworkTest, FormatMismatchesAreRefused) {
    // Initialize was not called, yet these throw and do not report NotInitialized on a channel:
    // using a format with the wrong kind of call is an error of the caller, raised at once.
    EXPECT_THROW(network().LoadAd(MediationFormat::Banner, "b1"), std::invalid_argument);
    EXPECT_THROW(network().ShowAd(MediationFormat::MRec, "m1"), std::invalid_argument);
    EXPECT_THROW(
        network().CreateView(MediationFormat::Rewarded, "r1", MediationViewPosition::Centered),
        std::invalid_argument);
}

TEST_F(MediationNetworkTest, ConsentFlagsAndTheSdkKeyAreRecordedMasked) {
    const std::string key = services.settings().mediation.sdkKey.reveal();
    // The offset 82 used below relies on this length: 86 - 82 leaves the last four characters as
    // the visible part of the mask.
    ASSERT_EQ(key.size(), 86u);
    network().SetSdkKey(key);
    network().SetHasUserConsent(false);
    network().SetDoNotSell(true);
    EXPECT_EQ(stand.mediationNetwork.hasUserConsent(), false);
    EXPECT_EQ(stand.mediationNetwork.doNotSell(), true);
    auto records = services.calls().Find("mediation-network", "SetSdkKey");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].params["sdk_key"], "****" + key.substr(82));
    // Searches the whole record, so the full key must not turn up under another parameter either.
    EXPECT_EQ(records[0].params.dump().find(key), std::string::npos);
}

}  // namespace
}  // namespace platform::testing
