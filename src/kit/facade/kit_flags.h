// kit_flags.h: the kit's class-wide flags, one set per run (per engine).
//
// These are the start-up's per-service flags (SDKManager), the splash-ad flag of the ads manager
// and the connectivity watch's start switch. They live in one engine module so that a test's
// engine starts from a clean set. Every flag is an atomic: paid-impression handlers and service
// callbacks read them on the services' own threads. Get the module with Of() on the main thread
// and keep the reference for other threads.
#pragma once

#include <atomic>

#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class KitFlags : public platform::EngineModule {
public:
    explicit KitFlags(platform::Engine& engine) : EngineModule(engine) {}
    /// The run's flags; main thread only (creates them on first use).
    static KitFlags& Of(platform::Engine& engine);

    // SDKManager's class-wide flags.
    /// The remote values were fetched and activated; the first analytics service may be called.
    std::atomic<bool> FirebaseInitialized{false};
    /// The first ad network reported that initialisation is complete.
    std::atomic<bool> AdmobIsInitialized{false};
    /// The second ad network reported that it is initialised.
    std::atomic<bool> MaxMediationIsInitialized{false};
    /// The game-analytics service's start call was made; it may be called.
    std::atomic<bool> GameAnalyticsInitialization{false};
    /// The attribution service's start call was made.
    std::atomic<bool> AdjustInitialization{false};
    /// The start-up routine has made every start call.
    std::atomic<bool> AllSDKInitialized{false};
    /// The device report was attempted this run.
    std::atomic<bool> PluginConfigValuesSent{false};
    /// The remote "ShowVerbose": the kit's log and the services' verbose logging.
    std::atomic<bool> SHOW_VERBOSE{false};

    /// AdsManager's IsSplashAdShown: the splash-ad step is done. The start-up sets it itself when
    /// there is no ads manager in the scene.
    std::atomic<bool> IsSplashAdShown{false};
    /// InternetChecker's StartCheckingInternetConnection: set by the start-up's splash step.
    std::atomic<bool> StartCheckingInternetConnection{false};
};

}  // namespace KorvaneMediation
