/*
 * Holds the stateless helpers the ad formats share; the two that take the engine look up the
 * analytics router or the log on each call.
 */
#include "kit/ads/ads_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/print.h"
#include "platform/core/guarded_call.h"

namespace KorvaneMediation {

double RetryDelaySeconds(int attempt) {
    // Clamping the exponent bounds both ends: attempt 9 gives 2^6 = 64 s, and attempt 0 or a
    // negative one gives 1 s.
    return std::pow(2.0, std::clamp(attempt, 0, 6));
}

bool ReportedStep(platform::Engine& engine, std::string_view prefix,
                  const std::function<void()>& body) {
    AnalyticsManager& router = AnalyticsManager::Of(engine);
    return platform::GuardedCall(body, [&](std::string_view failure) {
        router.SendErrorsEvent(std::string(prefix) + std::string(failure));
    });
}

void AdsLog(platform::Engine& engine, std::initializer_list<std::string_view> parts) {
    const Print& print = Print::Of(engine);
    if (print.IsEnabled()) print.Message(parts);
}

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace KorvaneMediation
