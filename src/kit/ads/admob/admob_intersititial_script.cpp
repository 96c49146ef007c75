/*
 * Gives the interstitial its log texts, its analytics report and its own steps after a show, while
 * the base class does the loading, showing and event handling. Both ending steps schedule the fall
 * of the showing flag and load the next ad.
 */
#include "kit/ads/admob/admob_intersititial_script.h"

#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/print.h"

namespace KorvaneMediation {

AdmobFullScreenScript::PaidReport AdmobIntersititialScript::PaidReporter() const {
    // This runs on the network thread, so it works from its arguments alone.
    return [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit,
              const std::string& placement) {
        router.InterstitialAdmobEvent(value, adUnit, placement);
    };
}

void AdmobIntersititialScript::LogLoaded() const {
    AdsLog(engine(), {Print::servercallback, adName, " Loaded event received"});
}

void AdmobIntersititialScript::LogLoadFailed(const platform::FirstAdError& error) const {
    AdsLog(engine(), {Print::servercallback, adName, " Failed To Load", error.message, "Response",
                      error.responseInfo, "Code", std::to_string(static_cast<int>(error.code))});
}

// Unlike the base step, this one writes no log line.
void AdmobIntersititialScript::OnClosed() {
    Invoke("DisableAdsShowingBool", 1.f);
    Load();
}

void AdmobIntersititialScript::OnOpenFailed(const platform::FirstAdError& error) {
    AdsLog(engine(), {Print::servercallback, adName, " Failed To Opened event received",
                      error.message, "Code", std::to_string(static_cast<int>(error.code))});
    // StartShow raised the flag before the failure, so it has to fall here too or later
    // full-screen ads would stay blocked.
    Invoke("DisableAdsShowingBool", 1.f);
    Load();
}

}  // namespace KorvaneMediation
