/*
 * Sends events, value events and the consent answer to the first analytics service, each wrapped
 * in the context's Call under a short label. Plain events and consent first test
 * FirebaseInitialized at the moment of the call, and nothing is queued, so whatever comes too
 * early is dropped. The revenue step takes another way: it goes to the engine's own batch and
 * touches no instance state.
 */
#include "kit/analytics/firebase_analytics_events_script.h"

#include "kit/analytics/analytics_context.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "kit/facade/kit_flags.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

void FirebaseAnalyticsEventsScript::LogEvent(
    std::string_view name, std::vector<platform::AnalyticsParameter> parameters) const {
    if (!context_.flags.FirebaseInitialized.load()) return;
    context_.Call("Firebase LogEvent", [&] {
        // The lambda borrows name and moves parameters out, so it has to run at most once and
        // before this method returns.
        context_.services.remoteAnalytics().LogEvent(name, std::move(parameters));
    });
}

void FirebaseAnalyticsEventsScript::LogValueEvent(std::string_view name, double value,
                                                  std::string_view currency) const {
    context_.Call("Firebase LogEvent", [&] {
        context_.services.remoteAnalytics().LogEvent(
            name, {{std::string(platform::kAnalyticsParameterValue), value},
                   {std::string(platform::kAnalyticsParameterCurrency), std::string(currency)}});
    });
}

void FirebaseAnalyticsEventsScript::SetConsent(bool granted) const {
    if (!context_.flags.FirebaseInitialized.load()) return;
    using Type = platform::AnalyticsConsentType;
    // One answer decides all four consent types; a refusal sends Denied for each of them instead
    // of leaving any out.
    const auto status = granted ? platform::AnalyticsConsentStatus::Granted
                                : platform::AnalyticsConsentStatus::Denied;
    context_.Call("Firebase SetConsent", [&] {
        context_.services.remoteAnalytics().SetConsent({{Type::AnalyticsStorage, status},
                                                        {Type::AdStorage, status},
                                                        {Type::AdUserData, status},
                                                        {Type::AdPersonalization, status}});
    });
}

void FirebaseAnalyticsEventsScript::CheckTheImpressionForRevenue(platform::Engine& engine,
                                                                 double _rev) {
    ImpressionRevenueBatch::Of(engine).CheckTheImpressionForRevenue(_rev);
}

}  // namespace KorvaneMediation
