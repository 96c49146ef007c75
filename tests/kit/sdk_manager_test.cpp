// The kit start-up: its timeline one second apart in scaled time, the session count and testing
// mode, the splash step with and without the loading overlay, the device report, failures of
// every single step, and the small helpers (notice, verbose switch, buffered events).
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/attribution_settings.h"
#include "kit/facade/kit_flags.h"
#include "kit/recording_services.h"
#include "kit/start_port_fakes.h"
#include "kit/startup/plugin_configs_report.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/loading_script.h"
#include "kit/utilities/request_time_out.h"
#include "platform/host/android_host.h"

namespace {

using namespace KorvaneMediation;
using kit_test::StepLog;

// Runs the kit's start-up against recording services and fake parts, then compares what ran, when
// and with which arguments. The fixture wires one manager to fakes that note their steps in a
// StepLog; tests that need several starts build a new engine per case. The steps fall at second 0
// (remote values and ad loading), 1 (consent), 2 (Admob), 3 (game analytics), 4 (Max), 5
// (attribution) and 6 (ad timer), followed by the splash step at 6.5 and the timer function at 7.
// Times are compared within kFrame, since a waiting step resumes on the first frame after it is
// due.
constexpr double kFrame = 1.0 / 60;

class Startup : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the engine's pointers to the
    // fakes stay valid to the end.
    kit_test::RecordingServices services;
    platform::Engine engine;
    StepLog log;
    SDKManager* sdk = nullptr;
    kit_test::StartFakes fakes{};
    double t0 = 0;

    void SetUp() override {
        // Comes before any component is created, so that no call of the kit can reach another
        // service first.
        services.Install(engine);
        auto& object = engine.CreateObject("KorvaneMediation");
        sdk = &object.AddComponent<SDKManager>();
        // A real settings component and not a fake: the verbose test reads the log level that the
        // manager writes into it.
        sdk->adjust = platform::RefTo(object.AddComponent<AttributionSettings>());
        fakes = kit_test::AddStartFakes(engine, *sdk, log);
        engine.RunFrames(1);
    }
    void Start() {
        // SetUp has already run a frame, so the game clock is past zero; step times are measured
        // from here.
        t0 = engine.time().time();
        sdk->StartMediationPlugin();
    }
    KitFlags& flags() { return KitFlags::Of(engine); }
    /// The error events the second analytics service received.
    std::vector<std::string> Errors() { return services.recorder.Starting("second Event Extras"); }
    // Counts rows and not reports: one full device report is sixteen events, one per row of
    // PluginConfigRows.
    size_t ReportEvents() { return services.recorder.Count("second Event PluginConfigurations"); }
};

TEST_F(Startup, StepsComeOneSecondApartInScaledTime) {
    Start();
    // Two seconds beyond the last step, which also gives the device report time to go out.
    engine.RunFor(9);
    // The game-analytics and attribution start calls carry no time of their own here; their
    // order in the recorder places them between the fakes' steps.
    const std::vector<std::pair<std::string, double>> expected = {
        {"ConfigFireBase", 0},
        {"StartLoadingAds", 0},
        {"StartGDPRConsentInitialization", 1},
        {"InitializeAdmob", 2},
        {"InitializeMaxMediation", 4},
        {"ResetTimerOnStartAdTime", 6},
        {"ShowSplashAd", 6.5},
        {"StartTimerFunction", 7.0},
    };
    for (const auto& [step, at] : expected) {
        const double time = log.TimeOf(step);
        // A step that did not run has a negative time. Stopping here gives a clear message in
        // place of a confusing time difference.
        ASSERT_GE(time, 0) << step << " never ran";
        // One frame of tolerance for the resume, plus a tiny margin for rounding in the summed
        // frame times.
        EXPECT_NEAR(time - t0, at, kFrame + 1e-6) << step;
    }
    EXPECT_EQ(services.recorder.Starting("ga Initialize").size(), 1u);
    EXPECT_EQ(services.recorder.Starting("attribution Start").size(), 1u);
    EXPECT_EQ(ReportEvents(), 16u);
}

TEST(StartupServices, TheServicesStartAtTheirSecond) {
    // The stand-ins note the game time of every call they receive.
    platform::Engine run;
    auto& sdkHere = run.CreateObject("kit").AddComponent<SDKManager>();
    run.RunFrames(1);
    const double start = run.time().time();
    sdkHere.StartMediationPlugin();
    run.RunFor(9);
    auto& calls = run.Module<platform::Services>().calls();
    const std::vector<std::tuple<std::string, std::string, double>> expected = {
        {"game-analytics", "Initialize", 3},
        {"game-analytics", "SubscribeToImpressionFeed", 3},
        {"attribution", "Start", 5},
    };
    for (const auto& [service, call, at] : expected) {
        auto found = calls.Find(service, call);
        ASSERT_EQ(found.size(), 1u) << service << " " << call;
        EXPECT_NEAR(found[0].gameTime - start, at, kFrame + 1e-6) << service << " " << call;
        EXPECT_EQ(found[0].thread, platform::ThreadKind::Main);
    }
}

TEST_F(Startup, AllStartedOnlyAfterTheLastStep) {
    Start();
    // Stops two frames short of the sixth second. The three frames run further down end one frame
    // past it, so the flag is caught changing within that narrow span.
    engine.RunFor(6 - 2 * kFrame);
    EXPECT_FALSE(flags().AllSDKInitialized);
    EXPECT_FALSE(sdk->AllSDKInitializedNow());
    engine.RunFor(3 * kFrame);
    EXPECT_TRUE(flags().AllSDKInitialized);
    EXPECT_TRUE(flags().GameAnalyticsInitialization);
    EXPECT_TRUE(flags().AdjustInitialization);
    EXPECT_FALSE(flags().IsSplashAdShown) << "the splash step comes half a second later";
}

TEST_F(Startup, WithTheLoadingOverlayTheSplashStepWaitsARealSecondAndTheReportFollowsAtOnce) {
    auto& loading = engine.CreateObject("Loading").AddComponent<LoadingScript>();
    // The overlay delays the end of the start by one second: the ad timer step moves from 6 to 7
    // and the splash step from 6.5 to 7.5.
    loading.IsUsingLoading = true;
    engine.RunFrames(1);
    Start();
    engine.RunFor(9);
    EXPECT_NEAR(log.TimeOf("ResetTimerOnStartAdTime") - t0, 7, kFrame + 1e-6);
    EXPECT_NEAR(log.TimeOf("ShowSplashAd") - t0, 7.5, kFrame + 1e-6);
    // Same time as the splash step. Without the overlay there is half a second between the two.
    EXPECT_NEAR(log.TimeOf("StartTimerFunction") - t0, 7.5, kFrame + 1e-6);
}

TEST_F(Startup, CountsTheSessionAndStoresTheTestingMode) {
    struct Case {
        // The stored number is that of the previous session: 0 makes this session 1, and 4 makes
        // it 5.
        int storedSession;
        bool testingMode;
        std::string attributionStart;
    };
    const std::vector<Case> cases = {
        {0, false, "attribution Start production Info"},
        {4, true, "attribution Start sandbox Info"},
    };
    for (const Case& c : cases) {
        kit_test::RecordingServices recording;
        platform::Engine run;
        recording.Install(run);
        StepLog steps;
        auto& sdkHere = run.CreateObject("kit").AddComponent<SDKManager>();
        kit_test::AddStartFakes(run, sdkHere, steps);
        // Must be stored before the start, which reads and raises it at once; the check on the new
        // number below runs before any frame has passed.
        run.prefs().SetInt(SDKManager::kSessionKey, c.storedSession);
        sdkHere.tempInTestingMode = c.testingMode;
        sdkHere.AdmobInterOnStart = true;
        sdkHere.StartMediationPlugin();
        EXPECT_EQ(SDKManager::SeassionNumber(run.prefs()), c.storedSession + 1);
        // The fallback -1 separates a key that was not written from a stored 0.
        EXPECT_EQ(run.prefs().GetInt(SDKManager::kInTestingModeKey, -1), c.testingMode ? 1 : 0);
        run.RunFor(8);
        EXPECT_EQ(recording.recorder.Starting("attribution Start"),
                  std::vector<std::string>{c.attributionStart});
        auto* ads = run.FindObjectOfType<kit_test::FakeStartAds>();
        ASSERT_EQ(ads->splashArguments.size(), 1u);
        // The splash step receives the raised session number and true, the value AdmobInterOnStart
        // was given above: (1, true) and (5, true).
        EXPECT_EQ(ads->splashArguments[0], std::make_pair(c.storedSession + 1, true));
    }
}

TEST_F(Startup, WithoutTheLaterPartsTheStartStillEndsAndTheSplashStepIsDone) {
    platform::Engine run;
    kit_test::RecordingServices recording;
    recording.Install(run);
    auto& bare = run.CreateObject("kit").AddComponent<SDKManager>();
    bare.StartMediationPlugin();
    // Falls between the end of the start at 6 and the splash step at 6.5. The next 0.2 seconds
    // lead to 6.6, just past that step.
    run.RunFor(6.4);
    EXPECT_TRUE(KitFlags::Of(run).AllSDKInitialized);
    EXPECT_FALSE(bare.IsSplashAdShownNow());
    run.RunFor(0.2);
    EXPECT_TRUE(bare.IsSplashAdShownNow());
    EXPECT_TRUE(KitFlags::Of(run).StartCheckingInternetConnection);
    run.RunFor(1);
    EXPECT_EQ(recording.recorder.Count("second Event PluginConfigurations"), 16u);
    // Parts that are absent are skipped quietly; they do not count as failures and produce no
    // error event.
    EXPECT_TRUE(recording.recorder.Starting("second Event Extras").empty());
}

// One case of the failure table: what to break and the text its error event must contain.
struct StepFailure {
    std::string throwing;  // a fake's call, or "ga" / "attribution" for the services
    std::string prefix;
};

TEST(StartupFailures, EachFailingStepGivesExactlyOneErrorEventAndTheStartGoesOn) {
    const std::vector<StepFailure> cases = {
        {"ConfigFireBase", "Error On InitialzeFirebase: "},
        {"StartLoadingAds", "Error On StartLoadingAds: "},
        {"StartGDPRConsentInitialization", "Error On InitializeGDPR: "},
        {"InitializeAdmob", "Error On InitialzeAdmob: "},
        {"ga", "Error On InitialzeGameAnalytics: "},
        {"InitializeMaxMediation", "Error On InitialzeMaxMediation: "},
        {"attribution", "Error On InitialzeAdjust: "},
        {"ResetTimerOnStartAdTime", "Error On ResetTimerOnStartAdTime: "},
        {"ShowSplashAd", "Error On ShowSplashAd: "},
        {"StartTimerFunction", "Error On StartTimerFunction: "},
    };
    for (const StepFailure& c : cases) {
        kit_test::RecordingServices recording;
        platform::Engine run;
        recording.Install(run);
        StepLog steps;
        auto& sdkHere = run.CreateObject("kit").AddComponent<SDKManager>();
        kit_test::AddStartFakes(run, sdkHere, steps);
        // The device must be big enough for both networks to be asked.
        run.FindObjectOfType<kit_test::FakeStartAds>()->DeviceAbove2GB = false;
        // The fakes throw when their own step name is in this set. "ga" and "attribution" are no
        // step names, so those two cases take effect through the start flags below.
        steps.throwing.insert(c.throwing);
        recording.gameAnalytics.broken.start = c.throwing == "ga";
        recording.attribution.broken.start = c.throwing == "attribution";
        sdkHere.StartMediationPlugin();
        run.RunFor(9);

        const auto errors = recording.recorder.Starting("second Event Extras");
        // Exactly one: the error must neither be lost nor be repeated by the steps that follow the
        // broken one.
        ASSERT_EQ(errors.size(), 1u) << c.throwing;
        EXPECT_NE(errors[0].find(c.prefix), std::string::npos) << errors[0];
        // The flag says that the sequence reached its end, not that each step worked.
        EXPECT_TRUE(KitFlags::Of(run).AllSDKInitialized) << c.throwing;
        EXPECT_TRUE(sdkHere.IsSplashAdShownNow()) << c.throwing;
        EXPECT_EQ(steps.CountOf("StartTimerFunction"), 1) << c.throwing << ": the start went on";
        // Still the full sixteen rows, because a failed step changes the text of a row and does
        // not remove it.
        EXPECT_EQ(recording.recorder.Count("second Event PluginConfigurations"), 16u) << c.throwing;
    }
}

TEST(StartupFailures, AServiceThatThrowsAtStartLeavesItsFlagDown) {
    kit_test::RecordingServices recording;
    platform::Engine run;
    recording.Install(run);
    // Both services are broken in the same run, which also shows that the first failure does not
    // keep the second service from being tried.
    recording.gameAnalytics.broken.start = true;
    recording.attribution.broken.start = true;
    auto& sdkHere = run.CreateObject("kit").AddComponent<SDKManager>();
    sdkHere.StartMediationPlugin();
    run.RunFor(9);
    EXPECT_FALSE(KitFlags::Of(run).GameAnalyticsInitialization);
    EXPECT_FALSE(KitFlags::Of(run).AdjustInitialization);
    // The prefix holds the complete payload, so it matches just the Adjust row with "False". The
    // row's parts become nested JSON: group, then name, then value.
    EXPECT_EQ(
        recording.recorder.Count(
            R"(second Event PluginConfigurations {"PluginInitialization":{"Adjust":"False"}})"),
        1u);
}

TEST_F(Startup, TheConsentIsSentOnlyWhenTheHandlerKnowsIt) {
    for (bool known : {false, true}) {
        kit_test::RecordingServices recording;
        platform::Engine run;
        recording.Install(run);
        StepLog steps;
        auto& sdkHere = run.CreateObject("kit").AddComponent<SDKManager>();
        kit_test::StartFakes here = kit_test::AddStartFakes(run, sdkHere, steps);
        // Set before the start, because the start asks the handler on its own and the test does
        // not call it again.
        here.consent->initialized = known;
        sdkHere.StartMediationPlugin();
        run.RunFor(8);
        EXPECT_EQ(recording.recorder.Count("attribution Sharing"), known ? 1u : 0u) << known;
    }
}

TEST_F(Startup, TheDeviceReportIsSentOncePerRun) {
    Start();
    engine.RunFor(8);
    ASSERT_EQ(ReportEvents(), 16u);
    // Repeats the step that sends the report, and then calls the sender directly. The
    // PluginConfigValuesSent flag has to stop both, so the count stays at 16 and does not reach 32
    // or 48.
    sdk->StartCoroutine(sdk->CheckSDKStatusToProceed());
    engine.RunFor(2);
    sdk->PluginConfigsSendEvent();
    EXPECT_EQ(ReportEvents(), 16u);
    EXPECT_TRUE(flags().PluginConfigValuesSent);
}

TEST_F(Startup, TheStartLinesAreLoggedWhenTheLogIsOn) {
    // Testing mode turns the kit's log on, and it also picks the sandbox environment named in one
    // of the expected lines.
    sdk->tempInTestingMode = true;
    // Must be attached before Start, which writes the "Initializing" line at its very beginning.
    platform::LogCapture capture(engine.log());
    Start();
    engine.RunFor(8);
    for (const char* line :
         {"SDK Initialization : Initializing.......", "SDK Initialization : All Plugins : True",
          "SDK Initialization : Session Number : 1",
          "SDK Initialization : Adjust Environment : sandbox",
          "SDK Initialization : PluginInitialization =>Adjust =>True",
          "SDK Initialization : DeviceConfigs => processor => ARM64 FP ASIMD AES, Frequency => "
          "2400, Count => 8 "})
        EXPECT_TRUE(capture.Contains(line)) << line;
}

TEST(PluginConfigRows, TheRowsInOrderWithWholeGigabytes) {
    DeviceFacts device;
    device.installerName = "com.android.vending";
    device.deviceType = "Handheld";
    device.supportsAstc6x6 = true;
    // Whole gigabytes come from integer division: 2900 / 1024 gives 2, and the 1536 MB of graphics
    // memory below give 1. Because 2 counts as below the limit, the row says "True".
    device.systemMemorySize = 2900;
    device.graphicsMemorySize = 1536;
    device.processorType = "ARM64";
    device.processorFrequency = 2000;
    device.processorCount = 8;
    device.reachability = "ReachableViaLocalAreaNetwork";
    // The fields not set here stay at their defaults, which is why Admob, Max and Firebase are
    // expected as "False".
    PluginStatus status;
    status.gdprApplies = true;
    status.personalizedAds = false;
    status.adjust = true;
    const std::vector<std::vector<std::string>> expected = {
        {"ApplicationInsights", "InstallerName", "com.android.vending"},
        {"DeviceConfigs", "DeviceType", "Handheld"},
        {"DeviceConfigs", "SupportTextureFormat", "True"},
        {"DeviceConfigs", "IsBelow2GBRam", "True"},
        {"DeviceConfigs", "Memory", "2GB"},
        {"DeviceConfigs", "GraphicsMemory", "1GB"},
        {"DeviceConfigs", "Processor", "ARM64"},
        {"DeviceConfigs", "Processor", "ARM64", "Stats", "Frequency", "2000"},
        {"DeviceConfigs", "Processor", "ARM64", "Stats", "Count", "8"},
        {"InternetStatus", "ReachableViaLocalAreaNetwork"},
        {"GDPRStatus", "ISGDPRAPPLIES", "True"},
        {"GDPRStatus", "ISPERSONALIZEDADS", "False"},
        {"PluginInitialization", "Admob", "False"},
        {"PluginInitialization", "Max", "False"},
        {"PluginInitialization", "Firebase", "False"},
        {"PluginInitialization", "Adjust", "True"},
    };
    const auto rows = PluginConfigRows(device, status);
    // Stops on a different size, since the loop and the checks after it index both lists by
    // position.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].data, expected[i]) << i;
    EXPECT_EQ(rows[0].logLine, "ApplicationInsights => InstallerName => com.android.vending");
    EXPECT_EQ(rows[12].logLine, "PluginInitialization =>Admob =>False");
    EXPECT_EQ(rows[13].logLine, "PluginInitialization =>Max => False");
}

// The comparison is made on whole gigabytes: 3071 / 1024 is 2 and still counts as below, while
// 3072 / 1024 is 3 and does not.
TEST(PluginConfigRows, BelowTwoGigabytesMeansTwoOrLess) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1024, "True"}, {2047, "True"}, {3071, "True"}, {3072, "False"}, {8192, "False"}};
    for (auto [mb, below] : cases) {
        DeviceFacts device;
        device.systemMemorySize = mb;
        // Row 3 is IsBelow2GBRam and its third part is the value. Adding a row before it shifts
        // this index.
        EXPECT_EQ(PluginConfigRows(device, {})[3].data[2], below) << mb;
    }
}

TEST_F(Startup, VerboseSwitchTurnsTheServicesLogsTogether) {
    auto& calls = engine.Module<platform::Services>().calls();
    for (bool on : {true, false}) {
        // Both logs are emptied per round, so the exact counts below describe one switch and not
        // the sum of two.
        calls.Clear();
        services.recorder.Clear();
        sdk->SetVerbose(on);
        auto verbose = calls.Find("mediation-network", "SetVerboseLogging");
        ASSERT_EQ(verbose.size(), 1u);
        EXPECT_EQ(verbose[0].params.at("verbose"), on);
        // Compares the complete list, so an extra call to any recorded service fails the test as
        // well, not just a missing one.
        EXPECT_EQ(services.recorder.Lines(),
                  (std::vector<std::string>{fmt::format("ga InfoLog {}", on),
                                            fmt::format("ga VerboseLog {}", on)}));
        // Switching off selects Suppress, not the Info level that the start-up tests see in the
        // attribution start line.
        EXPECT_EQ(sdk->adjust->logLevel, on ? platform::AttributionLogLevel::Verbose
                                            : platform::AttributionLogLevel::Suppress);
        EXPECT_EQ(calls.Count("remote-config", "SetLogLevel"), 1u);
    }
}

TEST_F(Startup, GoingToTheBackgroundSendsTheBufferedEvents) {
    // False means the application comes back to the foreground, when nothing has to be sent.
    sdk->OnApplicationPause(false);
    EXPECT_EQ(services.recorder.Count("second SendEventsBuffer"), 0u);
    sdk->OnApplicationPause(true);
    sdk->OnApplicationQuit();
    // One from the pause and one from the quit. Quitting sends again even though a pause came just
    // before.
    EXPECT_EQ(services.recorder.Count("second SendEventsBuffer"), 2u);
}

TEST_F(Startup, TheNoticeIsShownOnTheUiThreadAndAFailureIsOnlyLogged) {
    auto& host = engine.Module<platform::AndroidHost>();
    SDKManager::ShowToast(engine, "No Video Available");
    // The notice is posted to the UI thread, so the queue has to be drained before the list of
    // toasts can be read.
    host.DrainForTests();
    ASSERT_EQ(host.toasts().size(), 1u);
    EXPECT_EQ(host.toasts()[0].text, "No Video Available");

    // A failure is reported through the kit's log, which needs testing mode; without it the
    // capture would find nothing.
    engine.prefs().SetInt("InTestingMode", 1);
    platform::LogCapture capture(engine.log());
    // Covers two places of failure: the toast call itself and the hand-over to the UI thread.
    for (auto feature : {platform::HostFeature::Toast, platform::HostFeature::UiThread}) {
        host.SetFailing(feature, true);
        EXPECT_NO_THROW(SDKManager::ShowToast(engine, "No Video Available"));
        host.DrainForTests();
        // Restored within the round, so the second round tests its own feature alone.
        host.SetFailing(feature, false);
    }
    // Still the one from the successful call at the top; the two failing attempts added nothing.
    EXPECT_EQ(host.toasts().size(), 1u);
    EXPECT_EQ(capture.Count("Error In : Toast : "), 2u);
}

TEST_F(Startup, TheTimeOutFactoryMakesANamedObject) {
    bool fired = false;
    // The callback holds a reference to a local variable. That works because the object has fired
    // and is gone before the test body ends.
    sdk->StartRequestTimeOut("AdmobBannerTimeOut", 2, [&] { fired = true; });
    ASSERT_NE(engine.Find("AdmobBannerTimeOut"), nullptr);
    // A little over the two seconds asked for, so the frame on which the time runs out is
    // included.
    engine.RunFor(2.1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(engine.Find("AdmobBannerTimeOut"), nullptr);
}

TEST_F(Startup, EmptyLinksComeFromTheSettings) {
    // The test does not call Start, so the links must have been filled while SetUp created the
    // component and ran its single frame.
    const auto& links = engine.Module<platform::Services>().settings().links;
    EXPECT_EQ(sdk->rateus, links.rateUs);
    EXPECT_EQ(sdk->privacypolicy, links.privacyPolicy);
}

}  // namespace
