/*
 * Gives the shared full-screen flow its rewarded-video parts: where a paid impression is reported
 * and how load results are logged.
 */
#include "kit/ads/admob/admob_rewarded_video_script.h"

#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/print.h"

namespace KorvaneMediation {

// Nothing of this script is captured, so the reporter still works if it runs after the script is
// gone.
AdmobFullScreenScript::PaidReport AdmobRewardedVideoScript::PaidReporter() const {
    return
        [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit,
           const std::string& placement) { router.RewardedAdmobEvent(value, adUnit, placement); };
}

void AdmobRewardedVideoScript::LogLoaded() const {
    AdsLog(engine(), {Print::servercallback, adName, " Loaded event received"});
}

void AdmobRewardedVideoScript::LogLoadFailed(const platform::FirstAdError& error) const {
    // The code is logged by number, next to the network's own message.
    AdsLog(engine(), {Print::servercallback, adName, " FailedToLoad event received with message",
                      error.message, "Response", error.responseInfo, "Code",
                      std::to_string(static_cast<int>(error.code))});
}

}  // namespace KorvaneMediation
