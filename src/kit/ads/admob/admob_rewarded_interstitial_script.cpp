/*
 * Fills in what the shared full-screen flow leaves open for rewarded interstitials: the analytics
 * call for a paid impression and the log lines for load results.
 */
#include "kit/ads/admob/admob_rewarded_interstitial_script.h"

#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/print.h"

namespace KorvaneMediation {

// The lambda captures nothing, so the report can outlive this script; all it needs arrives as
// arguments.
AdmobFullScreenScript::PaidReport AdmobRewardedInterstitialScript::PaidReporter() const {
    return [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit,
              const std::string& placement) {
        router.RewardedInterstitialAdmobEvent(value, adUnit, placement);
    };
}

void AdmobRewardedInterstitialScript::LogLoaded() const {
    AdsLog(engine(), {Print::servercallback, adName, " Video Loaded event received"});
}

void AdmobRewardedInterstitialScript::LogLoadFailed(const platform::FirstAdError& error) const {
    // The cast logs the code as its number.
    AdsLog(engine(), {Print::servercallback, adName, " FailedToLoad event received with message",
                      error.message, "Response", error.responseInfo, "Code",
                      std::to_string(static_cast<int>(error.code))});
}

}  // namespace KorvaneMediation
