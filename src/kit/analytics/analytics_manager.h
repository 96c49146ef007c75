// analytics_manager.h: the analytics router. It turns one report (a level start or end, a list
// of UI actions, an error, the consent state, a paid ad impression) into the calls each of the
// four analytics services needs, through the per-service adapters.
//
// Design: the router and its adapters are class-level in the kit: no scene object. Here they are
// one engine module per run, made on the main thread (Of() also installs the router as the
// facade's analytics side). Level, action, error and consent reports run on the main thread;
// the paid-impression reports come straight from the ad networks' threads and read nothing but
// their arguments, the atomic flags and objects fixed at construction, so the module reference
// may be handed to those threads. SendErrorsEvent is safe on any thread too.
//
// Failures. Every report is fire-and-forget: each service call of a report is guarded on its
// own (its failure is logged by the adapter and dropped), so the other services still get the
// report, nothing reaches the caller, and an error report never loops into another. A kit step
// that owns a failure path sends its failure through ReportFailure with its own prefix, once;
// whatever ReportFailure catches goes no further, so no wrapper around the step reports it again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/analytics/adjust_event_script.h"
#include "kit/analytics/analytics_context.h"
#include "kit/analytics/analytics_types.h"
#include "kit/analytics/appmetrica_analytics.h"
#include "kit/analytics/appmetrica_event_script.h"
#include "kit/analytics/firebase_analytics_events_script.h"
#include "kit/analytics/game_analytics_event_script.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/kit_enums.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class AnalyticsManager : public platform::EngineModule {
public:
    /// Stored consent: 1 when consent rules apply to the user (default 0).
    static constexpr std::string_view kGdprAppliesKey = "KorvaneISGDPRAPPLIES";
    /// Stored consent: 1 when personalised ads are allowed (default 1).
    static constexpr std::string_view kPersonalizedAdsKey = "KorvaneISPERSONALIZEDADS";
    /// The fixed prefix of every error report.
    static constexpr std::string_view kErrorPrefix = "all_try_catch_erros";

    explicit AnalyticsManager(platform::Engine& engine);
    /// The run's router, made and installed as the facade's analytics side on first use; main
    /// thread only.
    static AnalyticsManager& Of(platform::Engine& engine);

    // Main thread.
    void SendLevelStart(int levelno, std::string_view Mode);
    void SendLevelEnd(MissionOverValue value, std::string_view Mode);
    void SendActions(std::string_view mode, std::string_view levelno,
                     const std::vector<std::string>& actions);
    void SendActions(const std::vector<std::string>& actions);
    void SendABTestEvents(const std::vector<std::string>& actions);
    /// Sends the stored consent to the services.
    void ConsentCallBack();
    bool ISGDPRAPPLIES() const;
    void SetISGDPRAPPLIES(bool value);
    bool ISPERSONALIZEDADS() const;
    void SetISPERSONALIZEDADS(bool value);

    /// Reports a caught failure (any thread).
    void SendErrorsEvent(std::string_view error);
    /// Runs `step`, a step that owns its failure path: whatever it throws (any type) is sent
    /// once to SendErrorsEvent as `prefix` followed by the failure's text, and goes no further.
    /// True when the step finished. Any thread.
    template <class F>
    bool ReportFailure(std::string_view prefix, F&& step) {
        return platform::GuardedCall(std::forward<F>(step), [&](std::string_view what) {
            SendErrorsEvent(std::string(prefix) + std::string(what));
        });
    }

    // Paid impressions of the first network (any thread); `_id` is the ad-unit id.
    void AppOpenAdmobEvent(const AdmobPaidValue& args, std::string_view _id);
    void BannerAdmobEvent(const AdmobPaidValue& args, std::string_view _id);
    void SqaureBannerAdmobEvent(const AdmobPaidValue& args, std::string_view _id);
    void InterstitialAdmobEvent(const AdmobPaidValue& args, std::string_view _id,
                                std::string_view _placement);
    void RewardedAdmobEvent(const AdmobPaidValue& args, std::string_view _id,
                            std::string_view _placement);
    void RewardedInterstitialAdmobEvent(const AdmobPaidValue& args, std::string_view _id,
                                        std::string_view _placement);

    // Paid impressions of the second network (any thread).
    void BannerMaxEvent(const MaxAdInfo& adInfo);
    void MrecMaxEvent(const MaxAdInfo& adInfo);
    void InterstitialMaxEvent(const MaxAdInfo& adInfo, std::string_view _placement);
    void RewardedMaxEvent(const MaxAdInfo& adInfo, std::string_view _placement);

    // The adapters.
    const FirebaseAnalyticsEventsScript& firebase() const { return firebase_; }
    const AdjustEventScript& adjust() const { return adjust_; }
    const GameAnalyticsEventScript& gameAnalytics() const { return gameAnalytics_; }
    const AppmetricaEventScript& appmetrica() const { return appmetrica_; }
    const AppmetricaAnalytics& appmetricaAnalytics() const { return encoder_; }

    // Router state (main thread).
    /// A level start was reported and its end not yet.
    bool LevelStartEventIsSent = false;
    /// The level number of the reported start.
    int currentLevel = 0;

private:
    /// One service call of a fire-and-forget report; its failure (logged by the adapter) ends here.
    template <class F>
    static void Unchecked(F&& call) {
        platform::GuardedCall(std::forward<F>(call), [](std::string_view) {});
    }

    struct AdmobPaid;
    struct MaxPaid;
    void ReportAdmobPaid(const AdmobPaid& kind, const AdmobPaidValue& args, std::string_view _id,
                         std::string_view _placement);
    void ReportMaxPaid(const MaxPaid& kind, const MaxAdInfo& adInfo, std::string_view _placement);
    void Log(std::initializer_list<std::string_view> parts) const;

    AnalyticsContext context_;
    AppmetricaAnalytics encoder_;
    FirebaseAnalyticsEventsScript firebase_;
    AdjustEventScript adjust_;
    GameAnalyticsEventScript gameAnalytics_;
    AppmetricaEventScript appmetrica_;
};

}  // namespace KorvaneMediation
