// firebase_analytics_events_script.h: the router's adapter of the first analytics service (the
// one that comes with the remote configuration): events with named parameters and consent.
//
// Everything but the impression-revenue batch event is guarded by FirebaseInitialized and skipped
// silently while it is false. Any thread.
#pragma once

#include <string_view>
#include <vector>

#include "platform/services/remote_analytics_service.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class AnalyticsContext;

class FirebaseAnalyticsEventsScript {
public:
    explicit FirebaseAnalyticsEventsScript(const AnalyticsContext& context) : context_(context) {}

    /// Guarded: one event with its parameters in order.
    void LogEvent(std::string_view name,
                  std::vector<platform::AnalyticsParameter> parameters) const;
    /// Unguarded: `name` with the service's standard value and currency parameters.
    void LogValueEvent(std::string_view name, double value, std::string_view currency) const;
    /// Guarded: all four consent types granted or denied.
    void SetConsent(bool granted) const;

    /// The impression-revenue step for one paid impression of `_rev` currency units, on the
    /// run's batch (main thread).
    static void CheckTheImpressionForRevenue(platform::Engine& engine, double _rev);

private:
    const AnalyticsContext& context_;
};

}  // namespace KorvaneMediation
