// The timed interstitial (its period from the remote value, the loading image, removed ads, a
// paused game) and the resume ad (which ad per stored state, loaded ads and time since the last
// rewarded resume ad; the reward and its panels).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/ads/application_pause_ad_script.h"
#include "kit/ads/random_ads_script.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/pause_ads_fake.h"
#include "kit/remote/remote_values_script.h"
#include "kit/startup/sdk_manager.h"
#include "platform/device/device.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

namespace {

using namespace KorvaneMediation;
using kit_test::FakePauseAds;

// Step for the one test that ticks the engine by hand. Its time tolerances are two steps, about
// 0.033 s, because a change is only seen at the end of a frame.
constexpr double kFrame = 1.0 / 60;

// One engine with the managers, the two ad scripts under test, their panels and a fake ads manager
// that records requests. The raw pointers refer to objects made in `engine`, so they are good only
// as long as this struct lives.
struct KitRun {
    platform::Engine engine;
    CustomAdsScript* facade = nullptr;
    SDKManager* sdk = nullptr;
    RemoteValuesScript* remote = nullptr;
    FakePauseAds* ads = nullptr;
    RandomAdsScript* timed = nullptr;
    ApplicationPauseADScript* resume = nullptr;
    platform::GameObject* loadingImage = nullptr;
    platform::GameObject* before = nullptr;
    platform::GameObject* after = nullptr;

    // Stores the remote values before any component exists and runs one frame at the end, so a
    // test begins with the scripts wired and active. The mediation plugin is not started here; a
    // test that needs the remote values calls StartMediationPlugin() itself.
    explicit KitRun(std::map<std::string, std::string> remoteValues = {}) {
        platform::Services& services = engine.Module<platform::Services>();
        services.SetSettleEachFrame(true);
        platform::RemoteConfigControls controls;
        controls.values = std::move(remoteValues);
        services.standIns().remoteConfig.SetControls(controls);

        auto& object = engine.CreateObject("KorvaneMediation");
        loadingImage = &engine.CreateObject("LoadingImage");
        before = &engine.CreateObject("BeforeRIPanel");
        after = &engine.CreateObject("AfterRIPanel");
        facade = &object.AddComponent<CustomAdsScript>();
        sdk = &object.AddComponent<SDKManager>();
        remote = &object.AddComponent<RemoteValuesScript>();
        ads = &object.AddComponent<FakePauseAds>();
        facade->sDKManager = platform::RefTo(*sdk);
        sdk->remotevaluesManager = platform::RefTo(*remote);
        sdk->adsManager = platform::RefTo(*ads);
        remote->sDKManager = platform::RefTo(*sdk);
        // Zero means the rewarded resume ad has no period to wait for, and the flag below permits
        // the network ads. The resume cases turn these off one at a time.
        sdk->RewardedInterTimer = 0;
        sdk->EnableMaxApplicationAds = true;

        auto& timedObject = engine.CreateObject("RandomAds");
        // Inactive while the references are filled in, so that neither script becomes active with
        // a manager or panel still unset. Any new reference belongs before the SetActive(true)
        // below.
        timedObject.SetActive(false);
        timed = &timedObject.AddComponent<RandomAdsScript>();
        timed->sDKManager = platform::RefTo(*sdk);
        timed->LoadingImage = platform::RefTo(*loadingImage);
        resume = &timedObject.AddComponent<ApplicationPauseADScript>();
        resume->sDKManager = platform::RefTo(*sdk);
        resume->BeforeRIPanel = platform::RefTo(*before);
        resume->AfterRIPanel = platform::RefTo(*after);
        timedObject.SetActive(true);
        sdk->randomAds = platform::RefTo(*timed);
        engine.RunFrames(1);
    }
    /// The timed ad requests' game times.
    std::vector<double> TimedRequests() const {
        // Keeps only requests with the placement "RandomAds", so a resume ad recorded by the same
        // fake is not counted as a timed one.
        std::vector<double> out;
        for (const auto& r : ads->requests)
            if (r.placement == "RandomAds") out.push_back(r.time);
        return out;
    }
    // Sends the app to the background and back with no frame in between, so no game time passes
    // during the pause.
    void Resume() {
        engine.Module<platform::Device>().SetPaused(true);
        engine.Module<platform::Device>().SetPaused(false);
    }
    // Writes the stored session number. Session 1 rules out the rewarded ads and the second
    // network's interstitial, so tests that expect one of those use 2 or 3.
    void SetSession(int session) { engine.prefs().SetInt(SDKManager::kSessionKey, session); }
};

// Follows the value from the remote side to the requests. With "60" the first request comes about
// 62 s after arming and the second 64 s later, near 126 s; a third would fall near 190 s, so 150 s
// holds exactly two.
TEST(TimedAds, TheRemotePeriodDecidesWhetherAndHowOftenTheyCome) {
    struct Case {
        const char* remote;  // "RandomsAdsTimer" on the remote side ("" leaves the default, -1)
        size_t requests;     // within 150 s of the start
    };
    // Zero, negatives, a negative fraction, text that is no number and a missing value must all
    // leave the timer off.
    const std::vector<Case> cases = {
        {"60", 2}, {"0", 0}, {"-1", 0}, {"-5", 0}, {"-0.5", 0}, {"abc", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "(no remote value)");
        std::map<std::string, std::string> values;
        // A null entry leaves the key out of the map, so the manager keeps its own default.
        if (c.remote) values["RandomsAdsTimer"] = c.remote;
        KitRun run(values);
        run.facade->StartMediationPlugin();
        // The image shows for the 2 real seconds before each request.
        double imageSince = -1;
        std::vector<double> imageShown;
        // Ticks one frame at a time instead of calling RunFor, because the loading image has to be
        // looked at after every frame to catch it appearing and disappearing.
        for (double t = 0; t < 150; t += kFrame) {
            run.engine.Tick(kFrame);
            const bool shown = run.loadingImage->activeSelf();
            // A negative imageSince means the image is hidden. The first frame that shows it
            // stores the time, and the first frame without it records the difference and goes back
            // to -1.
            if (shown && imageSince < 0) imageSince = run.engine.time().time();
            if (!shown && imageSince >= 0) {
                imageShown.push_back(run.engine.time().time() - imageSince);
                imageSince = -1;
            }
        }
        const std::vector<double> requests = run.TimedRequests();
        // Must stop the test on a mismatch, since requests[0], requests[1] and Calls()[1] are read
        // below when two are expected.
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_EQ(imageShown.size(), c.requests);
        for (double shown : imageShown)
            EXPECT_NEAR(shown, 2.0, 2 * kFrame);
        if (c.requests == 2) {
            // Due 60 s after arming, 2 s of loading image, 2 s of wait, then armed again.
            EXPECT_NEAR(requests[1] - requests[0], 64.0, 2 * kFrame);
            EXPECT_EQ(run.ads->Calls()[1], "Interstitial mediation reset RandomAds");
        }
    }
}

// Ads are removed 10 s into a 20 s period, so the countdown is already running. The next 60 s
// would hold the due time and the 2 s of loading image several times over.
TEST(TimedAds, RemovingAdsSkipsTheNextAndEndsTheTimer) {
    KitRun run;
    run.sdk->RANDOM_ADS_TIMER = 20;
    run.timed->StartTimerFunction();
    run.engine.RunFor(10);
    run.facade->RemoveAds();
    run.engine.RunFor(60);
    EXPECT_TRUE(run.TimedRequests().empty());
    // The timer has ended for good here, whereas the class-wide switch further down skips an ad
    // and leaves StartTimer true.
    EXPECT_FALSE(run.timed->StartTimer);
    EXPECT_FALSE(run.loadingImage->activeSelf());
}

TEST(TimedAds, APausedGameDoesNotCountDown) {
    KitRun run;
    run.sdk->RANDOM_ADS_TIMER = 10;
    run.timed->StartTimerFunction();
    run.engine.time().SetTimeScale(0);
    // Three whole periods of real time at time scale 0, none of which may count.
    run.engine.RunFor(30);
    EXPECT_TRUE(run.TimedRequests().empty());
    run.engine.time().SetTimeScale(1);
    // 10 s of countdown plus 2 s of loading image, with 0.5 s to spare. A second request would
    // need about 14 s more.
    run.engine.RunFor(12.5);
    EXPECT_EQ(run.TimedRequests().size(), 1u);
}

TEST(TimedAds, TheClassWideSwitchSkipsADueAdAndArmsAgain) {
    KitRun run;
    run.sdk->RANDOM_ADS_TIMER = 10;
    // The switch is reached through the engine, not through a script instance, and the call
    // returns a reference, so assigning to it changes the stored flag.
    RandomAdsScript::DontShowRandomAd(run.engine) = true;
    run.timed->StartTimerFunction();
    run.engine.RunFor(25);
    EXPECT_TRUE(run.TimedRequests().empty());
    EXPECT_TRUE(run.timed->StartTimer);
    RandomAdsScript::DontShowRandomAd(run.engine) = false;
    // Wherever the running period stands, at most 10 s of it and 2 s of image remain, so one
    // request must fit; two are about 14 s apart, so a second cannot.
    run.engine.RunFor(12.5);
    EXPECT_EQ(run.TimedRequests().size(), 1u);
}

// With everything loaded the second network's video wins. The next two choices are each loaded
// beside the splash ad and beat it, and the splash ad beats app-open, which comes last.
TEST(ResumeAds, TheFirstChoiceThatAppliesIsShown) {
    struct Case {
        const char* name;
        std::function<void(KitRun&)> setUp;
        std::vector<std::string> calls;  // within 3 s of the resume
        bool beforePanel;
    };
    // Later cases capture this lambda by reference, which works because `cases` lives in the same
    // scope.
    auto loadedAll = [](KitRun& r) {
        r.ads->maxVideo = r.ads->rewardedInterstitial = r.ads->maxInterstitial = true;
        r.ads->splash = r.ads->appOpen = true;
    };
    const std::vector<Case> cases = {
        {"second network's video", loadedAll, {"MaxRewarded OnAppPauseMaxReward"}, true},
        {"first network's rewarded interstitial",
         [](KitRun& r) { r.ads->rewardedInterstitial = r.ads->splash = true; },
         {"RewardedInterstitial OnAppPauseReward"},
         true},
        {"second network's interstitial",
         [](KitRun& r) { r.ads->maxInterstitial = r.ads->splash = true; },
         {"MaxInterstitial OnApplicationPauseMaxInter"},
         false},
        {"first session: no rewarded ad",
         [&](KitRun& r) {
             loadedAll(r);
             r.SetSession(1);
         },
         {"Splash 3 true"},
         false},
        {"first session, app-open only",
         [](KitRun& r) {
             r.SetSession(1);
             // The video is loaded but barred in session 1, and with no splash ad the choice falls
             // through to app-open.
             r.ads->maxVideo = r.ads->appOpen = true;
         },
         {"AppOpen"},
         false},
        {"network ads not enabled",
         [&](KitRun& r) {
             loadedAll(r);
             // This flag also holds back the first network's rewarded interstitial, which
             // loadedAll marks as loaded.
             r.sdk->EnableMaxApplicationAds = false;
         },
         {"Splash 3 true"},
         false},
        {"negative rewarded timer",
         [&](KitRun& r) {
             loadedAll(r);
             // A negative period rules out both rewarded ads and the second network's
             // interstitial. The splash ad is unloaded as well, so that the last choice is
             // reached.
             r.sdk->RewardedInterTimer = -1;
             r.ads->splash = false;
         },
         {"AppOpen"},
         false},
        {"ads removed",
         [&](KitRun& r) {
             loadedAll(r);
             r.ads->adsRemoved = true;
         },
         {"Splash 3 true"},
         false},
        {"an ad on screen",
         [&](KitRun& r) {
             loadedAll(r);
             r.ads->adShowing = true;
         },
         {},
         false},
        {"nothing loaded", [](KitRun&) {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitRun run;
        // Comes before setUp so that the first-session cases can replace it with 1.
        run.SetSession(2);
        c.setUp(run);
        run.engine.RunFrames(2);
        run.Resume();
        // The announcing panel is checked after a single frame, because 3 s later it has closed
        // again in every case.
        run.engine.RunFrames(1);
        EXPECT_EQ(run.before->activeSelf(), c.beforePanel);
        run.engine.RunFor(3);
        // Compares the whole list, so an extra request fails the test just as a wrong one does.
        EXPECT_EQ(run.ads->Calls(), c.calls);
        EXPECT_FALSE(run.before->activeSelf());
    }
}

TEST(ResumeAds, TheRewardedResumeAdWaitsItsPeriodOfGameTime) {
    KitRun run;
    run.SetSession(3);
    run.sdk->RewardedInterTimer = 60;
    run.ads->maxVideo = run.ads->maxInterstitial = run.ads->splash = true;
    run.engine.RunFrames(2);
    struct Step {
        double after;  // game seconds since the previous step
        const char* expected;
    };
    // 0: the first resume of the session may offer it; 30 s later the period has not passed
    // (for the second network's interstitial either), so the splash ad comes, which does not
    // restart the period; 32 s after that it has passed.
    const std::vector<Step> steps = {{0, "MaxRewarded OnAppPauseMaxReward"},
                                     {30, "Splash 3 true"},
                                     {32, "MaxRewarded OnAppPauseMaxReward"}};
    // Each step also runs 2.5 s after its resume. The second resume therefore comes 32.5 s after
    // the first, inside the 60 s, and the third at 67 s. Had the splash ad restarted the period,
    // only 34.5 s would have passed by then.
    for (const Step& step : steps) {
        run.engine.RunFor(step.after);
        // Leaves only this step's request in Calls(), which is built from this list.
        run.ads->requests.clear();
        run.Resume();
        run.engine.RunFor(2.5);
        ASSERT_EQ(run.ads->Calls().size(), 1u) << step.after;
        EXPECT_EQ(run.ads->Calls()[0], step.expected) << step.after;
    }
}

TEST(ResumeAds, ASecondResumeWhileTheAdIsAnnouncedAddsNothing) {
    KitRun run;
    run.SetSession(2);
    run.ads->maxVideo = true;
    run.engine.RunFrames(2);
    run.Resume();
    run.engine.RunFor(1);
    // One second in, the panel is still up and the ad not yet requested. The 3 s that follow are
    // long enough for a second announcement to show up as a second entry.
    run.Resume();
    run.engine.RunFor(3);
    EXPECT_EQ(run.ads->Calls(), std::vector<std::string>{"MaxRewarded OnAppPauseMaxReward"});
}

TEST(ResumeAds, GoingToTheBackgroundShowsNothing) {
    KitRun run;
    run.SetSession(2);
    run.ads->maxVideo = run.ads->splash = true;
    run.engine.RunFrames(2);
    // Only the first half of Resume(), so a request here would mean that the script reacts to the
    // pause itself.
    run.engine.Module<platform::Device>().SetPaused(true);
    run.engine.RunFor(3);
    EXPECT_TRUE(run.ads->Calls().empty());
}

// Counts gold refreshes. The method table lets SetGoldTextValue be called by name, so the caller
// needs no knowledge of this type.
class FakeMainMenu : public platform::Component {
public:
    int refreshed = 0;
    void SetGoldTextValue() { ++refreshed; }
    const platform::MethodTable& Methods() const override {
        static const platform::MethodTable table{{
            platform::Method<&FakeMainMenu::SetGoldTextValue>("SetGoldTextValue"),
        }};
        return table;
    }
};

TEST(ResumeAds, TheRewardPaysTenCoinsOnlyFromItsCallback) {
    KitRun run;
    // Gives the fake the registry name of the real menu script, so that the reward's refresh
    // reaches it.
    run.engine.registry().Register<FakeMainMenu>("MainMenuManager_script");
    auto& menu = run.engine.CreateObject("MainMenu").AddComponent<FakeMainMenu>();
    run.engine.prefs().SetInt("_Gold", 5);
    run.SetSession(2);
    run.ads->rewardedInterstitial = true;
    run.engine.RunFrames(2);
    run.Resume();
    run.engine.RunFor(2.5);
    // The callback is called below, so the test must stop here if no ad request stored one.
    ASSERT_TRUE(run.ads->lastReward);
    EXPECT_EQ(run.engine.prefs().GetInt("_Gold", 0), 5) << "no coins before the reward";
    run.ads->lastReward();
    EXPECT_EQ(run.engine.prefs().GetInt("_Gold", 0), 15);
    EXPECT_EQ(menu.refreshed, 1);
    EXPECT_TRUE(run.after->activeSelf());
    // The thank-you panel closes by itself and must be gone 2.1 s after the reward.
    run.engine.RunFor(2.1);
    EXPECT_FALSE(run.after->activeSelf());
}

}  // namespace
