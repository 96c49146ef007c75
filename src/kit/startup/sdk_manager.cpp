/*
 * Runs the start-up as two chained coroutines. StartMediationPlugin counts the session, stores the
 * testing mode and starts the first, which makes the six service start calls at fixed intervals;
 * that one then starts the second, which handles the splash step, the timed ads and the device
 * report. Progress is shared through KitFlags, and the session number and testing mode through the
 * stored preferences, so these must be written before the steps that read them. Awake prepares the
 * dispatcher, the analytics and the links beforehand.
 */
#include "kit/startup/sdk_manager.h"

#include <exception>
#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/attribution_settings.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/device_access.h"
#include "kit/startup/plugin_configs_report.h"
#include "kit/utilities/loading_script.h"
#include "kit/utilities/low_memory_script.h"
#include "kit/utilities/print.h"
#include "kit/utilities/request_time_out.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/host/android_host.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

namespace {

// Both limits are compared with <=, so a device that reports exactly 1024 MB is still small and
// one with exactly 2048 MB is not above 2 GB.
constexpr int kSmallDeviceMB = 1024;
constexpr int k2GBDeviceMB = 2048;

}  // namespace

// ---- scene ----------------------------------------------------------------------------------

void SDKManager::Fields(platform::FieldVisitor& v) {
    v("adsManager", adsManager);
    v("gDPRConsentHandler", gDPRConsentHandler);
    v("remotevaluesManager", remotevaluesManager);
    v("lowMemoryScript", lowMemoryScript);
    v("adjust", adjust);
    v("randomAds", randomAds);
    v("tempInTestingMode", tempInTestingMode);
    v("REVIEW_BOOL", REVIEW_BOOL);
    v("START_AD_TIME", START_AD_TIME);
    v("AD_TIME", AD_TIME);
    v("RANDOM_ADS_TIMER", RANDOM_ADS_TIMER);
    // Scene files hold whole numbers as int; the setting is 64-bit for the remote value.
    int strategy = static_cast<int>(ADS_LOADING_STRATEGY);
    // The visitor works on the local int, so a value it loads reaches the 64-bit setting only
    // through the assignment that follows.
    v("ADS_LOADING_STRATEGY", strategy);
    ADS_LOADING_STRATEGY = strategy;
    v("AdmobInterOnStart", AdmobInterOnStart);
    v("RewardedInterTimer", RewardedInterTimer);
    v("EnableMaxApplicationAds", EnableMaxApplicationAds);
    v("rateus", rateus);
    v("moregames", moregames);
    v("privacypolicy", privacypolicy);
}

// Must run before StartMediationPlugin. Clearing PluginConfigValuesSent lets the device report go
// out once after this point.
void SDKManager::Awake() {
    platform::Engine& run = engine();
    ThreadDispatcher::Initialize(run);
    KitFlags::Of(run).PluginConfigValuesSent.store(false);
    // The class-level analytics side exists from here on, also for the facade.
    AnalyticsManager::Of(run);
    // The start-up coroutines run on this component for several seconds, so a scene change in that
    // time must not destroy its object.
    run.DontDestroyOnLoad(gameObject());

    // Links the scene leaves empty come from the services' settings.
    const auto& links = run.Module<platform::Services>().settings().links;
    // Each link is filled on its own: a scene that sets only rateus keeps it and takes the other
    // two from the settings.
    if (rateus.empty()) rateus = links.rateUs;
    if (moregames.empty()) moregames = links.moreGames;
    if (privacypolicy.empty()) privacypolicy = links.privacyPolicy;
}

// ---- stored properties ----------------------------------------------------------------------

int SDKManager::SeassionNumber(const platform::KeyValueStore& prefs) {
    // A missing key reads as 0, so the number is 0 before the very first start and 1 during it.
    return prefs.GetInt(kSessionKey, 0);
}

// Any stored value but 0 means on, unlike ShowInternetDialogue: a stored 2 is true here and false
// there.
bool SDKManager::InTestingMode(const platform::KeyValueStore& prefs) {
    return prefs.GetInt(kInTestingModeKey, 0) != 0;
}

bool SDKManager::ShowInternetDialogue(const platform::KeyValueStore& prefs) {
    return prefs.GetInt(kInternetDialogueKey, 0) == 1;
}

void SDKManager::SetShowInternetDialogue(platform::KeyValueStore& prefs, bool value) {
    prefs.SetInt(kInternetDialogueKey, value ? 1 : 0);
}

bool SDKManager::AllSDKInitializedNow() const {
    return KitFlags::Of(engine()).AllSDKInitialized.load();
}

bool SDKManager::IsSplashAdShownNow() const {
    return KitFlags::Of(engine()).IsSplashAdShown.load();
}

// ---- start ----------------------------------------------------------------------------------

void SDKManager::InitializeStaticValues() {
    // Overwrites whatever was stored, so the scene's choice wins at each start. InitialzeAdjust
    // reads the value back to choose its environment.
    engine().prefs().SetInt(kInTestingModeKey, tempInTestingMode ? 1 : 0);
}

// The session is counted and the testing mode stored before the coroutine starts, because the
// splash step passes the session number on and InitialzeAdjust needs the mode. Each call counts a
// session and starts the whole sequence, so call it once per run.
void SDKManager::StartMediationPlugin() {
    platform::KeyValueStore& prefs = engine().prefs();
    prefs.AddInt(kSessionKey, 1);  // saturates: never wraps to a negative session
    InitializeStaticValues();
    StartCoroutine(StartInitializingPlugins());
    // In the same frame: the ad loading, which waits for the networks by itself.
    if (AdsManagerStartPort* ads = adsManager.get())
        RunStep("StartLoadingAds", [ads] { ads->StartLoadingAds(); });
}

// The step name becomes part of the report, for example "Error On InitialzeAdmob: ". The result of
// ReportFailure is dropped on purpose, since the caller goes on either way. The body is a plain
// function, so the guard covers the start call itself and not work that the call leaves for later.
void SDKManager::RunStep(std::string_view step, const std::function<void()>& body) {
    // A step with a failure path of its own has reported and swallowed its failure already;
    // only what escapes a step is reported here.
    AnalyticsManager::Of(engine()).ReportFailure("Error On " + std::string(step) + ": ", body);
}

// Six steps, each followed by one second: at time scale 1 the first runs at 0 s, the last at 5 s,
// and AllSDKInitialized becomes true at about 6 s. The waits are fixed; no step checks whether the
// service before it has come up.
platform::Routine SDKManager::StartInitializingPlugins() {
    KitFlags& flags = KitFlags::Of(engine());
    const Print& print = Print::Of(engine());
    const platform::WaitForSeconds oneSecond{1.f};

    startTime = engine().time().time();
    // Cleared first, so that a value left from an earlier start cannot pass for this one.
    flags.AllSDKInitialized.store(false);
    if (print.IsEnabled()) print.Message({Print::sdk, "Initializing......."});
    RunStep("InitialzeFirebase", [this] { InitialzeFirebase(); });
    co_await oneSecond;
    RunStep("InitializeGDPR", [this] { InitializeGDPR(); });
    co_await oneSecond;
    RunStep("InitialzeAdmob", [this] { InitialzeAdmob(); });
    co_await oneSecond;
    RunStep("InitialzeGameAnalytics", [this] { InitialzeGameAnalytics(); });
    co_await oneSecond;
    RunStep("InitialzeMaxMediation", [this] { InitialzeMaxMediation(); });
    co_await oneSecond;
    RunStep("InitialzeAdjust", [this] { InitialzeAdjust(); });
    co_await oneSecond;
    // Every start call has been made, whether or not its service came up.
    flags.AllSDKInitialized.store(true);
    // Has to come after the flag is set: the second coroutine skips the consent, splash and
    // connectivity steps while the flag is false.
    StartCoroutine(CheckSDKStatusToProceed());
    CollectGarbage(engine());
}

// Spreads its waits by whether a loading screen is in use. With one throughout, the splash call
// comes after 1 + 0.5 s and the timed ads follow without a further pause; with none, the splash
// call comes after 0.5 s and the timed ads another 0.5 s later.
platform::Routine SDKManager::CheckSDKStatusToProceed() {
    KitFlags& flags = KitFlags::Of(engine());
    const Print& print = Print::Of(engine());
    // Looks the loading screen up anew on each call, because it can appear or go away during the
    // waits. No instance counts as not in use.
    auto loadingInUse = [&run = engine()] {
        LoadingScript* loading = LoadingScript::Class(run).Instance.get();
        return loading && loading->IsUsingLoading;
    };

    // Real time, so this pause ends even if the game's time scale is 0 behind the loading screen.
    if (loadingInUse()) co_await platform::WaitForSecondsRealtime{1.f};
    if (flags.AllSDKInitialized.load()) {
        AdsManagerStartPort* ads = adsManager.get();
        if (ads) RunStep("ResetTimerOnStartAdTime", [ads] { ads->ResetTimerOnStartAdTime(); });
        GDPRConsentStartPort* consent = gDPRConsentHandler.get();
        // If the consent state is not known yet, nothing is sent from here.
        if (consent && consent->initializedNow())
            RunStep("ConsentCallBack", [consent] { consent->SendConsentToServices(); });
        if (print.IsEnabled()) {
            print.Message({Print::sdk, "All Plugins", "True"});
            print.Message(
                {Print::sdk, "Session Number", std::to_string(SeassionNumber(engine().prefs()))});
            AnalyticsManager::Of(engine()).gameAnalytics().PrintGAConfigValues();
        }
        co_await platform::WaitForSeconds{0.5f};
        // Fetched again instead of reusing the earlier pointer, because the ads manager may have
        // been destroyed during the half-second wait.
        if (AdsManagerStartPort* splashAds = adsManager.get()) {
            const int session = SeassionNumber(engine().prefs());
            // Read only now, so a remote value that arrived during the start-up counts for the
            // splash ad.
            const bool serverValue = AdmobInterOnStart;
            // Calls ReportFailure directly rather than through RunStep, because its result is
            // needed here: false means that the body failed.
            if (!AnalyticsManager::Of(engine()).ReportFailure("Error On ShowSplashAd: ", [&] {
                    splashAds->ShowSplashAd(session, serverValue);
                }))
                // A splash step that failed is over: the game must not wait for it forever.
                flags.IsSplashAdShown.store(true);
        } else {
            // No ads manager, no splash ad: the splash step is done at once.
            flags.IsSplashAdShown.store(true);
        }
        // The splash call has been made by now, but the ad need not be over: ShowSplashAd may set
        // IsSplashAdShown a second later. finishTime marks the same moment.
        flags.StartCheckingInternetConnection.store(true);
        finishTime = engine().time().time();
    }
    // Counterpart of the first wait, tested afresh. If the loading screen goes away in between,
    // both waits apply and the timed ads start after about 1 + 0.5 + 0.5 s.
    if (!loadingInUse()) co_await platform::WaitForSecondsRealtime{0.5f};
    if (RandomAdsStartPort* timedAds = randomAds.get())
        RunStep("StartTimerFunction", [timedAds] { timedAds->StartTimerFunction(); });
    // Comes last to give the services the most time to set their flags; one that comes up later
    // still is reported as "False". It needs no RunStep, as it reports its own failures.
    PluginConfigsSendEvent();
}

// ---- single steps ---------------------------------------------------------------------------

void SDKManager::InitialzeFirebase() {
    if (RemoteValuesStartPort* remote = remotevaluesManager.get()) remote->ConfigFireBase();
}

void SDKManager::InitializeGDPR() {
    if (GDPRConsentStartPort* consent = gDPRConsentHandler.get())
        consent->StartGDPRConsentInitialization();
}

// Makes the start call only above 1024 MB: 1024 leaves the network off, 1025 starts it. The flag
// is never set to true here, because the format manager reports completion itself.
void SDKManager::InitialzeAdmob() {
    KitFlags& flags = KitFlags::Of(engine());
    if (ReadDeviceFacts(engine()).systemMemorySize <= kSmallDeviceMB) {
        flags.AdmobIsInitialized.store(false);
        return;
    }
    AdsManagerStartPort* ads = adsManager.get();
    // One test covers both a missing ads manager and a missing format manager.
    if (AdMobManagerStartPort* admob = ads ? ads->AdmobManagerForStart() : nullptr)
        admob->InitializeAdmob();
}

void SDKManager::InitialzeMaxMediation() {
    KitFlags& flags = KitFlags::Of(engine());
    AdsManagerStartPort* ads = adsManager.get();
    const int memory = ReadDeviceFacts(engine()).systemMemorySize;
    // Without an ads manager its switch has its constructor value, on.
    const bool above2GBOnly = ads ? ads->DeviceAbove2GBSwitch() : true;
    // At 1024 MB the network stays off whatever the switch says. At 1500 MB the switch decides: on
    // keeps the network off, off lets it start. From 2049 MB it starts either way.
    if (memory <= kSmallDeviceMB || (above2GBOnly && memory <= k2GBDeviceMB)) {
        flags.MaxMediationIsInitialized.store(false);
        return;
    }
    // Without an ads manager this is null, so the default switch value above affects only whether
    // the flag is cleared.
    if (MaxManagerStartPort* max = ads ? ads->MaxManagerForStart() : nullptr)
        max->InitializeMaxMediation();
}

// If either call throws, the flag keeps its value and RunStep reports the failure. The flag
// therefore says that both calls returned, not that the service has finished its own set-up.
void SDKManager::InitialzeGameAnalytics() {
    platform::Services& services = engine().Module<platform::Services>();
    services.gameAnalytics().Initialize();
    services.gameAnalytics().SubscribeToImpressionFeed(services.mediationNetwork());
    KitFlags::Of(engine()).GameAnalyticsInitialization.store(true);
}

void SDKManager::InitialzeAdjust() {
    platform::Services& services = engine().Module<platform::Services>();
    const Print& print = Print::Of(engine());
    const auto environment = InTestingMode(engine().prefs())
                                 ? platform::AttributionEnvironment::Sandbox
                                 : platform::AttributionEnvironment::Production;
    AttributionSettings* settings = adjust.get();
    // Keeps the settings component in step with the environment handed to the service. The
    // component is optional; without it the log level falls back to Info.
    if (settings) settings->environment = environment;
    if (print.IsEnabled())
        print.Message(
            {Print::sdk, "Adjust Environment", platform::AttributionEnvironmentName(environment)});
    platform::AttributionConfig config;
    config.appToken = services.settings().attribution.appToken.reveal();
    config.environment = environment;
    config.logLevel = settings ? settings->logLevel : platform::AttributionLogLevel::Info;
    services.attribution().Start(config);
    KitFlags::Of(engine()).AdjustInitialization.store(true);
}

// Takes one snapshot of the consent, the flags and the device, then sends all rows from it. The
// method can also be called by name through Methods(), hence the check against a second report.
void SDKManager::PluginConfigsSendEvent() {
    KitFlags& flags = KitFlags::Of(engine());
    if (flags.PluginConfigValuesSent.load()) return;
    AnalyticsManager& analytics = AnalyticsManager::Of(engine());
    const Print& print = Print::Of(engine());
    analytics.ReportFailure("Erron_In_PluginConfigsSendEvent_", [&] {
        PluginStatus status;
        status.gdprApplies = analytics.ISGDPRAPPLIES();
        status.personalizedAds = analytics.ISPERSONALIZEDADS();
        status.admob = flags.AdmobIsInitialized.load();
        status.max = flags.MaxMediationIsInitialized.load();
        status.firebase = flags.FirebaseInitialized.load();
        status.adjust = flags.AdjustInitialization.load();
        // The rows own their strings, so they stay valid after the temporary device facts are
        // gone. If a row fails, those before it have already been sent and the rest are dropped.
        for (const PluginConfigRow& row : PluginConfigRows(ReadDeviceFacts(engine()), status)) {
            analytics.appmetricaAnalytics().ReportCustomEvent(AnalyticsType::PluginConfigurations,
                                                              row.data);
            if (!row.logLine.empty() && print.IsEnabled()) print.Message({Print::sdk, row.logLine});
        }
    });
    // Set outside the guarded body, so a failed report counts as sent too and a later call does
    // not repeat its first rows.
    flags.PluginConfigValuesSent.store(true);
}

// ---- helpers --------------------------------------------------------------------------------

void SDKManager::ShowToast(platform::Engine& engine, std::string message) {
    platform::AndroidHost& host = engine.Module<platform::AndroidHost>();
    const Print& print = Print::Of(engine);
    // Captured by value in the queued work below, because this function may have returned by the
    // time the UI thread runs it.
    auto report = [&print](std::string_view error) {
        if (print.IsEnabled()) print.Message({Print::error, "Toast", error});
    };
    platform::GuardedCall(
        [&] {
            // Two guards are needed: the outer one covers only the queuing, while the inner one
            // catches what is thrown later on the UI thread.
            host.RunOnUiThread([&host, report, message = std::move(message)] {
                platform::GuardedCall(
                    [&] {
                        // The activity can go away between queuing and running, so it is checked
                        // here. The exception goes to the inner guard and ends as a log line.
                        if (!host.currentActivity())
                            throw std::runtime_error("no current activity");
                        host.ShowToast(message, platform::ToastDuration::Short);
                    },
                    report);
            });
        },
        report);
}

void SDKManager::SetVerbose(bool value) {
    platform::Services& services = engine().Module<platform::Services>();
    const Print& print = Print::Of(engine());
    // Guards each service call separately, so that one failing service does not keep the others
    // from being switched.
    auto call = [&print](std::string_view what, const std::function<void()>& body) {
        platform::GuardedCall(body, [&](std::string_view error) {
            if (print.IsEnabled()) print.Message({Print::error, what, error});
        });
    };
    engine().log().SetDefaultLogEnabled(value);
    call("SetVerboseLogging", [&] { services.mediationNetwork().SetVerboseLogging(value); });
    call("SetEnabledInfoLog", [&] { services.gameAnalytics().SetEnabledInfoLog(value); });
    call("SetEnabledVerboseLog", [&] { services.gameAnalytics().SetEnabledVerboseLog(value); });
    // Changes only the settings field, which InitialzeAdjust copies into its config, so call this
    // before that step for it to count.
    if (AttributionSettings* settings = adjust.get())
        settings->logLevel = value ? platform::AttributionLogLevel::Verbose
                                   : platform::AttributionLogLevel::Suppress;
    call("SetLogLevel", [&] {
        // Off still leaves errors in the log here, whereas the attribution level above goes to
        // Suppress.
        services.remoteConfig().SetLogLevel(value ? platform::RemoteConfigLogLevel::Verbose
                                                  : platform::RemoteConfigLogLevel::Error);
    });
}

void SDKManager::StartRequestTimeOut(std::string_view timerName, int _time,
                                     std::function<void()> FinishedCallBack) {
    // The callback runs later, so whatever it captures by reference must live at least that long.
    RequestTimeOut::Create(engine(), timerName, _time, std::move(FinishedCallBack));
}

void SDKManager::CheckInternetPing(std::string_view name, InternetConnectivity::Callback callback) {
    InternetConnectivity::Create(engine(), name, std::move(callback));
}

// Only going into the background matters, since Android may end a paused app without a further
// callback. A failure is dropped without a log line.
void SDKManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Sending early is only an optimisation; the buffer is sent later anyway.
    platform::GuardedCall(
        [&] { engine().Module<platform::Services>().secondAnalytics().SendEventsBuffer(); },
        [](std::string_view) {});
}

void SDKManager::OnApplicationQuit() {
    OnApplicationPause(true);
}

// Static because a reference is returned; the table is built on the first call and shared by all
// instances. The strings are separate from the C++ names, so renaming a method does not change
// them.
const platform::MethodTable& SDKManager::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&SDKManager::StartMediationPlugin>("StartMediationPlugin"),
        platform::Method<&SDKManager::InitializeStaticValues>("InitializeStaticValues"),
        platform::Method<&SDKManager::PluginConfigsSendEvent>("PluginConfigsSendEvent"),
        platform::Method<&SDKManager::SetVerbose>("SetVerbose"),
    }};
    return table;
}

}  // namespace KorvaneMediation
