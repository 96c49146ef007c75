// sdk_manager.h: the root of the mediation kit. It holds the kit's settings (interstitial timers
// and the other values the remote configuration can override, the review and testing switches,
// the store and policy links), counts app sessions, and runs the start-up: the remote
// configuration, then one second apart (scaled game time) consent, the first ad network, the
// game-analytics service, the second ad network and the attribution service; then the splash
// step, the connectivity watch, the timed ads and the device report.
//
// Failures never stop the start-up, and each one is reported exactly once. A step that owns a
// failure path (the networks' "Error On MobileAds.Initialize: " and "Error On
// MaxSdk.InitializeSdk: ", the remote values' "ConfigFireBase : ", the device report's
// "Erron_In_PluginConfigsSendEvent_") runs its body through AnalyticsManager::ReportFailure with
// its own prefix and lets nothing escape. The start-up's wrapper (RunStep) reports only what does
// escape a step, as "Error On <step>: " and the failure's text, and goes on, so
// AllSDKInitialized always becomes true ("every start call has been made"). Steps whose kit part
// is not in the scene are skipped (see kit_start_ports.h); without an ads manager the splash
// step only sets the splash flag.
//
// Class-wide state (the per-service flags) lives in KitFlags, one set per run. Main thread; the
// services' completion callbacks are queued to the ThreadDispatcher by the parts that start them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/facade/kit_ports.h"
#include "kit/startup/kit_start_ports.h"
#include "kit/utilities/internet_connectivity.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace platform {
class Engine;
class KeyValueStore;
}  // namespace platform

namespace KorvaneMediation {

class AttributionSettings;
class LowMemoryScript;

class SDKManager : public SDKManagerPort {
public:
    // Stored keys.
    static constexpr std::string_view kSessionKey = "SeasionNumber";
    static constexpr std::string_view kInTestingModeKey = "InTestingMode";
    static constexpr std::string_view kInternetDialogueKey = "InternetDialogueValue";

    // Scene references; each may be empty.
    platform::Ref<AdsManagerStartPort> adsManager;
    platform::Ref<GDPRConsentStartPort> gDPRConsentHandler;
    platform::Ref<RemoteValuesStartPort> remotevaluesManager;
    platform::Ref<LowMemoryScript> lowMemoryScript;
    /// The attribution service's settings component.
    platform::Ref<AttributionSettings> adjust;
    platform::Ref<RandomAdsStartPort> randomAds;

    // Settings (scene values; remote keys override most of them).
    /// Copied to the stored "InTestingMode" at every start.
    bool tempInTestingMode = false;
    /// No ads at all, rewarded included ("Reviewbool").
    bool REVIEW_BOOL = false;
    /// First interstitial delay of the first session, seconds ("StartAdTime").
    double START_AD_TIME = -1;
    /// Interstitial interval, seconds ("AdTime").
    double AD_TIME = 20;
    /// Seconds ("RandomsAdsTimer").
    double RANDOM_ADS_TIMER = -1;
    /// Published and read back only ("AdsLoadingStrategy").
    int64_t ADS_LOADING_STRATEGY = 0;
    /// The splash ad prefers the first network's splash interstitial ("AdmobInterOnStart").
    bool AdmobInterOnStart = false;
    /// Seconds ("RewardedInterTimer").
    double RewardedInterTimer = -1;
    /// ("EnableMaxApplicationAds").
    bool EnableMaxApplicationAds = false;

    // The facade's view.
    AdsManagerPort* FacadeAdsManager() override { return adsManager.get(); }
    RemoteValuesPort* FacadeRemoteValues() override { return remotevaluesManager.get(); }
    /// Counts the session, stores the testing mode and starts the start-up and the ad loading.
    void StartMediationPlugin() override;
    bool AllSDKInitializedNow() const override;
    bool IsSplashAdShownNow() const override;

    // Stored properties.
    /// Kit starts so far, this one included once started.
    static int SeassionNumber(const platform::KeyValueStore& prefs);
    static bool InTestingMode(const platform::KeyValueStore& prefs);
    /// True only when the stored value is exactly 1.
    static bool ShowInternetDialogue(const platform::KeyValueStore& prefs);
    static void SetShowInternetDialogue(platform::KeyValueStore& prefs, bool value);

    // The start-up.
    platform::Routine StartInitializingPlugins();
    platform::Routine CheckSDKStatusToProceed();
    /// Copies tempInTestingMode to the stored "InTestingMode".
    void InitializeStaticValues();
    void InitializeGDPR();
    void InitialzeFirebase();
    void InitialzeAdmob();
    void InitialzeMaxMediation();
    void InitialzeGameAnalytics();
    void InitialzeAdjust();
    /// The device report, once per run.
    void PluginConfigsSendEvent();

    // Helpers.
    /// A short platform notice, shown on the host's UI thread; a failure is only logged.
    static void ShowToast(platform::Engine& engine, std::string message);
    /// Turns the services' verbose logging on or off together.
    void SetVerbose(bool value);
    /// Makes a time-out object named `timerName` that runs `FinishedCallBack` after `_time` s.
    void StartRequestTimeOut(std::string_view timerName, int _time,
                             std::function<void()> FinishedCallBack);
    /// Makes a connectivity check named `name` (1 s, 120 ms).
    void CheckInternetPing(std::string_view name, InternetConnectivity::Callback callback);

    /// Game time when the start-up began and when its splash step finished (-1: not yet).
    double startTime = -1;
    double finishTime = -1;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// Runs one start step; what escapes it is reported once and the start-up goes on.
    void RunStep(std::string_view step, const std::function<void()>& body);
};

}  // namespace KorvaneMediation
