// Connectivity: the offline watch and its dialogue, the per-request time-out, and the ping check.
#include <gtest/gtest.h>

#include "game/game_components.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/internet_checker.h"
#include "kit/utilities/internet_connectivity.h"
#include "kit/utilities/ping.h"
#include "kit/utilities/request_time_out.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/host/android_host.h"

namespace {

using namespace KorvaneMediation;
using platform::NetworkReachability;

// Runs engines on simulated time and checks three parts: the watch that shows a dialogue while the
// device is offline, the time-out object that calls back after its seconds, and the ping check
// that reports good or bad. The watch needs three things at once: the stored switch at exactly 1,
// the splash flag raised and the network unreachable. Its tests set these one by one, then advance
// time with Run, which also waits for the host's UI thread.
class OfflineWatch : public ::testing::Test {
protected:
    platform::Engine engine;
    InternetChecker* checker = nullptr;
    platform::AndroidHost* host = nullptr;
    platform::Device* device = nullptr;

    void SetUp() override {
        host = &engine.Module<platform::AndroidHost>();
        device = &engine.Module<platform::Device>();
        checker = &engine.CreateObject("InternetChecker").AddComponent<InternetChecker>();
        // The run times in the tests below are chosen around these 10 seconds.
        checker->TimeCheckAterTime = 10;
        engine.RunFrames(1);
    }
    void SwitchOn() { SDKManager::SetShowInternetDialogue(engine.prefs(), true); }
    void SplashStepPassed() { KitFlags::Of(engine).StartCheckingInternetConnection = true; }
    void Offline() { device->SetReachability(NetworkReachability::NotReachable); }
    /// Runs game time, letting the UI thread finish what the frames posted.
    void Run(double seconds) {
        engine.RunFor(seconds);
        // The dialogue is shown on another thread. Without this wait, Dialogues() could be read
        // before it has appeared.
        host->DrainForTests();
    }
    // Counts every dialogue shown so far, closed ones included, so a repeat takes it from 1 to 2.
    size_t Dialogues() { return host->shownDialogs().size(); }
};

TEST_F(OfflineWatch, ShowsNothingWithTheRemoteSwitchOffOrBeforeTheSplashStep) {
    Offline();
    SplashStepPassed();
    // Thirty seconds cover three intervals, so a dialogue that was merely late would still be
    // caught.
    Run(30);
    EXPECT_EQ(Dialogues(), 0u) << "switch off";
    SwitchOn();
    // The switch is on now, so the splash flag has to go down again to leave just one condition
    // unmet.
    KitFlags::Of(engine).StartCheckingInternetConnection = false;
    Run(30);
    EXPECT_EQ(Dialogues(), 0u) << "before the splash step";
    // Only exactly 1 switches it on.
    engine.prefs().SetInt(SDKManager::kInternetDialogueKey, 2);
    SplashStepPassed();
    Run(30);
    EXPECT_EQ(Dialogues(), 0u) << "stored 2";
}

TEST_F(OfflineWatch, TheFirstDialogueComesTimeCheckAterTimeAfterTheStart) {
    SwitchOn();
    SplashStepPassed();
    Offline();
    // With the single frame from SetUp this stays just under 10 s; the next 0.3 s carries it past.
    Run(9.8);
    EXPECT_EQ(Dialogues(), 0u);
    Run(0.3);
    ASSERT_EQ(Dialogues(), 1u);
    const auto dialog = host->visibleDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "No Internet Connection");
    EXPECT_EQ(dialog->message, "No Internet Connection, Please Connect To Internet To Proceed");
    EXPECT_EQ(dialog->buttonText(platform::DialogButton::Positive), "OK");
    EXPECT_FALSE(dialog->cancelable);
    EXPECT_TRUE(checker->DialogueIsOpened());
    EXPECT_TRUE(host->currentActivity()->paused()) << "the game stops while it is up";
}

TEST_F(OfflineWatch, OkOpensTheWifiSettingsResumesAndTheDialogueReturnsWhileStillOffline) {
    SwitchOn();
    SplashStepPassed();
    Offline();
    Run(10.1);
    ASSERT_EQ(Dialogues(), 1u);
    // get() waits for the button press to be handled, and the drain then waits for whatever the
    // press posted.
    host->PressButton(platform::DialogButton::Positive).get();
    host->DrainForTests();
    EXPECT_EQ(host->wifiSettingsOpened(), 1);
    EXPECT_FALSE(checker->DialogueIsOpened());
    EXPECT_FALSE(host->currentActivity()->paused());
    // The first dialogue came at about 10 s. This run ends near 19.6 s and the next near 20.2 s,
    // so the second dialogue is due between them.
    Run(9.5);
    EXPECT_EQ(Dialogues(), 1u) << "not before TimeCheckAterTime since the last one";
    Run(0.6);
    EXPECT_EQ(Dialogues(), 2u);
}

TEST_F(OfflineWatch, NothingWhileOnline) {
    SwitchOn();
    SplashStepPassed();
    // Reachability is never set here: a new device counts as online.
    Run(30);
    EXPECT_EQ(Dialogues(), 0u);
}

TEST_F(OfflineWatch, AFailedDialogueIsLoggedAndNotTriedAgainInThisRun) {
    SwitchOn();
    SplashStepPassed();
    engine.prefs().SetInt("InTestingMode", 1);
    host->SetFailing(platform::HostFeature::AlertDialog, true);
    platform::LogCapture log(engine.log());
    Offline();
    // Forty seconds leave room for four attempts, so a single error line means that the first
    // failure was the last try.
    Run(40);
    EXPECT_EQ(Dialogues(), 0u);
    EXPECT_EQ(log.Count("Error In : Show Internet Dialogue : "), 1u);
    // The flag reads open although nothing was shown, which fits with no further attempt being
    // made.
    EXPECT_TRUE(checker->DialogueIsOpened());
}

TEST_F(OfflineWatch, AFailedSettingsScreenStillClosesTheDialogue) {
    SwitchOn();
    SplashStepPassed();
    engine.prefs().SetInt("InTestingMode", 1);
    Offline();
    Run(10.1);
    // Set only after the dialogue is up, so the settings screen fails and not the dialogue.
    host->SetFailing(platform::HostFeature::StartActivity, true);
    platform::LogCapture log(engine.log());
    host->PressButton(platform::DialogButton::Positive).get();
    host->DrainForTests();
    EXPECT_EQ(host->wifiSettingsOpened(), 0);
    EXPECT_FALSE(checker->DialogueIsOpened());
    EXPECT_EQ(log.Count("Error In : OpenInternetSettings : "), 1u);
}

// ---- request time-outs ----------------------------------------------------------------------

TEST(RequestTimeOut, RunsItsCallbackOnceAfterItsSecondsThenRemovesItsObject) {
    platform::Engine engine;
    std::vector<std::string> order;
    // The object can still be found by name while its callback runs; it is removed only
    // afterwards.
    RequestTimeOut::Create(engine, "MaxBannerTimeOut", 3, [&] {
        order.push_back(engine.Find("MaxBannerTimeOut") ? "callback, object there" : "gone");
    });
    engine.RunFor(2.9);
    EXPECT_TRUE(order.empty());
    engine.RunFor(0.2);
    EXPECT_EQ(order, std::vector<std::string>{"callback, object there"});
    engine.RunFrames(2);
    EXPECT_EQ(engine.Find("MaxBannerTimeOut"), nullptr);
    // Longer than the 3 s limit, so a timer that started over would fire again.
    engine.RunFor(5);
    EXPECT_EQ(order.size(), 1u);
}

TEST(RequestTimeOut, CountsScaledTimeSoItWaitsWhileTheGameIsFrozen) {
    platform::Engine engine;
    int fired = 0;
    engine.time().SetTimeScale(0);
    RequestTimeOut::Create(engine, "t", 5, [&] { ++fired; });
    // At scale 0 these 60 real seconds add no scaled time at all.
    engine.RunFor(60);
    EXPECT_EQ(fired, 0);
    engine.time().SetTimeScale(0.5f);
    // At half speed this gives 4.95 scaled seconds, and the 0.2 below brings it to 5.05.
    engine.RunFor(9.9);
    EXPECT_EQ(fired, 0) << "5 scaled seconds take 10 real ones at half speed";
    engine.RunFor(0.2);
    EXPECT_EQ(fired, 1);
}

TEST(RequestTimeOut, SurvivesASceneSwitchMadeInTheFrameItWasCreated) {
    // A request made in the same update as a single-mode load: the load takes effect at the end
    // of that frame, before the new object's first frame.
    struct Requester : platform::Component {
        int* fired = nullptr;
        // Update runs every frame; without this flag each frame would create another time-out and
        // load the scene again.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Captures the counter's address by value and not the component, so the callback does
            // not depend on Requester still being there after the scene switch.
            RequestTimeOut::Create(engine(), "t", 1, [f = fired] { ++*f; });
            engine().scenes().LoadScene(37);
        }
    };
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    int fired = 0;
    engine.CreateObject("requester").AddComponent<Requester>().fired = &fired;
    engine.RunFor(1.5);
    EXPECT_EQ(fired, 1);
}

TEST(RequestTimeOut, AThrowingCallbackStillRemovesTheObject) {
    platform::Engine engine;
    RequestTimeOut::Create(engine, "t", 1, [] { throw std::runtime_error("callback broke"); });
    // The exception must not come out of RunFor either, as that would fail the test here.
    engine.RunFor(1.2);
    EXPECT_EQ(engine.Find("t"), nullptr);
}

// ---- ping check -----------------------------------------------------------------------------

struct PingResult {
    int calls = 0;
    bool good = false;
    double at = -1;
};

class PingCheck : public ::testing::Test {
protected:
    platform::Engine engine;
    PingResult result;
    // Notes the unscaled time of the answer, because the ping limit is measured in real time.
    InternetConnectivity::Callback Record() {
        return [this](bool good, const PingRecord&) {
            ++result.calls;
            result.good = good;
            result.at = engine.time().unscaledTime();
        };
    }
};

TEST_F(PingCheck, AFastAnswerIsGoodAndASlowOneIsNot) {
    struct Case {
        int64_t roundTripMs;
        bool good;
    };
    // The limit is exclusive: 119 ms is good and 120 ms is not. Each case has its own engine, so
    // no ping setting carries over.
    for (const Case& c : std::vector<Case>{{40, true}, {119, true}, {120, false}, {400, false}}) {
        platform::Engine run;
        PingService::Of(run).roundTripMs = c.roundTripMs;
        // Starts as the opposite of the expected answer, so a callback that never runs can't pass
        // by luck.
        bool good = !c.good;
        int calls = 0;
        InternetConnectivity::Create(run, "ping", [&](bool g, const PingRecord& record) {
            good = g;
            ++calls;
            EXPECT_TRUE(record.isDone);
        });
        run.RunFor(2);
        EXPECT_EQ(calls, 1) << c.roundTripMs;
        EXPECT_EQ(good, c.good) << c.roundTripMs;
        EXPECT_EQ(run.Find("ping"), nullptr) << "the check removes its object";
    }
}

TEST_F(PingCheck, ANeverAnsweredPingGivesUpAfterItsRealTimeOut) {
    PingService::Of(engine).answers = false;
    const double start = engine.time().unscaledTime();
    InternetConnectivity::Create(engine, "ping", Record());
    engine.RunFor(3);
    ASSERT_EQ(result.calls, 1);
    EXPECT_FALSE(result.good);
    // The limit lasts what it says: 1 s, give or take one poll and one frame.
    EXPECT_GE(result.at - start, 1.0 - 1e-6);
    // One poll of 0.05 s and one frame of 1/60 s put the latest answer at about 1.067 s.
    EXPECT_LE(result.at - start, 1.0 + 0.05 + 1.0 / 60 + 1e-6);
}

TEST_F(PingCheck, OfflineThePingNeverFinishes) {
    engine.Module<platform::Device>().SetReachability(NetworkReachability::NotReachable);
    InternetConnectivity::Create(engine, "ping", Record());
    // Twice the 1 s limit, so the check gives its bad answer through the time-out.
    engine.RunFor(2);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.good);
}

TEST_F(PingCheck, ASecondCheckWhileOneRunsOnlyChangesItsLimits) {
    PingService::Of(engine).answers = false;
    const double start = engine.time().unscaledTime();
    auto& check = InternetConnectivity::Create(engine, "ping", Record());
    int secondCalls = 0;
    // The running check takes over the 2 s limit but keeps its first callback, and the new
    // callback is dropped. The answer thus goes to Record, and at 2 s instead of 1.
    check.CheckInternetConnection(2.f, 120, [&](bool, const PingRecord&) { ++secondCalls; });
    // Lasts well past the new limit, so a second check, had one been started, would have reported
    // by now.
    engine.RunFor(4);
    EXPECT_EQ(secondCalls, 0) << "nothing new was started";
    ASSERT_EQ(result.calls, 1);
    EXPECT_GE(result.at - start, 2.0 - 1e-6) << "the running check took the new time-out";
}

}  // namespace
