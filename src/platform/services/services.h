// services.h: the engine module that owns the outside services (our stand-ins for them), their
// call records, the outbox, the application preferences and the settings.
//
// The kit reaches every service only through its interface:
//   auto& services = engine.Module<platform::Services>();
//   services.firstAdNetwork().Initialize(...);   services.mediationNetwork()...
//   services.consent()  services.remoteConfig()  services.remoteAnalytics()
//   services.gameAnalytics()  services.attribution()  services.secondAnalytics()  services.review()
// Tests steer the stand-ins through standIns() (service_stand_ins.h), or put their own fake behind
// an interface with Use(&fake) (Use<I>(nullptr) restores the stand-in).
//
// Threads and time. The stand-ins answer where the real services would: the ad networks, consent
// and review on a worker thread of their own, remote-configuration continuations on the main
// thread. An answer is due after its latency (engine real seconds and frames, see call_control.h)
// and is released at FramePhase::AfterUpdate of the frame in which it falls due: main-thread
// answers run right there, worker answers are handed to their worker. No stand-in ever blocks the
// main thread waiting on its workers. Tests and headless runs that need the answers to have
// finished before the frame goes on either call Quiesce() after driving frames, or switch on
// SetSettleEachFrame(true), which waits for the released answers inside AfterUpdate (so a kit
// callback that queues work to its main-thread dispatcher is drained in the same frame's late
// update). Game code never calls either. With EngineConfig::settleThreads the workers are inline
// TaskThreads (task_thread.h): a released answer runs at once on the main thread, in due order,
// as its worker (call records and outbox lines name the worker's thread kind).
//
// The main thread is the thread that created this module (the engine's thread).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/engine_module.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/application_preferences.h"
#include "platform/services/attribution_service.h"
#include "platform/services/call_control.h"
#include "platform/services/call_log.h"
#include "platform/services/consent_service.h"
#include "platform/services/first_ad_network.h"
#include "platform/services/game_analytics_service.h"
#include "platform/services/mediation_network.h"
#include "platform/services/outbox.h"
#include "platform/services/reachability.h"
#include "platform/services/remote_analytics_service.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/review_service.h"
#include "platform/services/second_analytics_service.h"
#include "platform/services/service_names.h"
#include "platform/services/service_settings.h"

namespace platform {

class Engine;
class ServiceContext;
class TaskThread;
struct ServiceStandIns;
struct Scenario;

class Services : public EngineModule {
public:
    explicit Services(Engine& engine);
    ~Services() override;

    // The services, as the kit sees them.
    FirstAdNetwork& firstAdNetwork();
    MediationNetwork& mediationNetwork();
    ConsentService& consent();
    RemoteConfigService& remoteConfig();
    RemoteAnalyticsService& remoteAnalytics();
    GameAnalyticsService& gameAnalytics();
    AttributionService& attribution();
    SecondAnalyticsService& secondAnalytics();
    ReviewService& review();

    /// The platform's application preferences (where consent writes the TCF keys).
    ApplicationPreferences& applicationPreferences();
    /// Keys, tokens, identifiers and links (secrets masked when printed).
    const ServiceSettings& settings() const;
    /// The device's reachability now, as the scenario's timeline gives it.
    NetworkReachability reachability() const;

    /// Puts `replacement` behind interface I (one of the nine above); nullptr restores the
    /// stand-in. The replacement must outlive its use.
    template <class I>
    void Use(I* replacement);

    /// What the stand-in ad networks have on screen, and the hand that closes and rewards it
    /// (ad_show_surface.h); for the window and tests.
    AdShowSurface& adSurface();

    // Steering.
    /// The stand-ins themselves, with their controls.
    ServiceStandIns& standIns();
    /// Sets every stand-in's controls and the reachability timeline from a scenario.
    void Apply(const Scenario& scenario);
    void SetReachability(ReachabilityTimeline timeline);

    // What happened.
    /// Every call the stand-ins received.
    CallLog& calls();
    /// What the analytics and attribution stand-ins would have sent.
    Outbox& outbox();
    /// Masks the settings' secrets inside free text (for log lines that may carry them).
    Masker& masker();

    // Threads.
    /// Runs `action` on the host's UI thread once `latency` has passed (for the host's dialogue).
    void RunOnUiThread(std::function<void()> action, Latency latency = {});
    /// Blocks until every answer released so far has finished running on its thread. For tests
    /// and headless runs only.
    void Quiesce();
    /// When on, AfterUpdate waits for the answers it released (see the banner). Off by default;
    /// EngineConfig::settleThreads switches it on.
    void SetSettleEachFrame(bool settle);
    /// Answers scheduled but not yet due or released (never-answered calls are not counted).
    size_t pendingAnswers() const;
    /// Which kind of thread is calling.
    ThreadKind CurrentThread() const;

    ServiceContext& context() { return *context_; }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    template <class I>
    I*& Slot();

    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<ServiceStandIns> standIns_;
    TaskThread* uiThread_ = nullptr;  // the host's
    bool settleEachFrame_ = false;

    FirstAdNetwork* firstAdNetwork_ = nullptr;
    MediationNetwork* mediationNetwork_ = nullptr;
    ConsentService* consent_ = nullptr;
    bool followTimeline_ = false;  // a scenario timeline also drives the Device module
    RemoteConfigService* remoteConfig_ = nullptr;
    RemoteAnalyticsService* remoteAnalytics_ = nullptr;
    GameAnalyticsService* gameAnalytics_ = nullptr;
    AttributionService* attribution_ = nullptr;
    SecondAnalyticsService* secondAnalytics_ = nullptr;
    ReviewService* review_ = nullptr;
};

/// Loads a scenario file and applies it to `engine.Module<Services>()`. A relative `file` that
/// does not exist is looked up in `<content>/scenarios/` (".json" may be left out). Throws
/// ContentError naming the file and the field.
void ApplyScenario(Engine& engine, const std::filesystem::path& file);

// ---- implementation ---------------------------------------------------------------------------

template <class I>
I*& Services::Slot() {
    if constexpr (std::is_same_v<I, FirstAdNetwork>)
        return firstAdNetwork_;
    else if constexpr (std::is_same_v<I, MediationNetwork>)
        return mediationNetwork_;
    else if constexpr (std::is_same_v<I, ConsentService>)
        return consent_;
    else if constexpr (std::is_same_v<I, RemoteConfigService>)
        return remoteConfig_;
    else if constexpr (std::is_same_v<I, RemoteAnalyticsService>)
        return remoteAnalytics_;
    else if constexpr (std::is_same_v<I, GameAnalyticsService>)
        return gameAnalytics_;
    else if constexpr (std::is_same_v<I, AttributionService>)
        return attribution_;
    else if constexpr (std::is_same_v<I, SecondAnalyticsService>)
        return secondAnalytics_;
    else if constexpr (std::is_same_v<I, ReviewService>)
        return review_;
    else
        static_assert(sizeof(I) == 0, "not a service interface");
}

template <class I>
void Services::Use(I* replacement) {
    Slot<I>() = replacement;
}

}  // namespace platform
