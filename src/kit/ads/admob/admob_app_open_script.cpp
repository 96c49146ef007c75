/*
 * Adds the app-open rules to the shared full-screen ad flow: each load is stamped with the UTC
 * time, a show is refused once that stamp is too old or another ad is showing, and a closed or
 * failed ad is dropped and replaced by a new load.
 */
#include "kit/ads/admob/admob_app_open_script.h"

#include <string>

#include "kit/ads/ads_manager.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/print.h"
#include "platform/device/wall_clock.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

// The shared flow passes a further string, which this report ignores.
AdmobFullScreenScript::PaidReport AdmobAppOpenScript::PaidReporter() const {
    return [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit,
              const std::string&) { router.AppOpenAdmobEvent(value, adUnit); };
}

int64_t AdmobAppOpenScript::UtcNowMilliseconds() const {
    return engine().Module<platform::WallClock>().UtcNow().unixMilliseconds;
}

void AdmobAppOpenScript::LogLoaded() const {
    AdsLog(engine(), {Print::servercallback, adName + " Loaded"});
}

void AdmobAppOpenScript::LogLoadFailed(const platform::FirstAdError& error) const {
    AdsLog(engine(), {Print::servercallback, adName + " Is Not Loaded", "Error", error.message});
}

void AdmobAppOpenScript::OnLoadedAd() {
    loadTime = UtcNowMilliseconds();
}

bool AdmobAppOpenScript::ShowIfReady(std::string_view showPlacement,
                                     std::function<void()>& action) {
    // The limit is 14,400,000 ms: an ad one millisecond younger still shows, one of exactly that
    // age does not.
    const bool fresh = UtcNowMilliseconds() - loadTime < kExpiryMilliseconds;
    // On refusal `action` has not been moved from, so the caller can still use it.
    if (!ad_ || !fresh || AdsManager::Class(engine()).IsAdShowing) return false;
    AdsLog(engine(), {Print::adcall, adName + " shown"});
    ReportedStep(engine(),
                 "Error On ShowOpenAd: ", [&] { StartShow(showPlacement, std::move(action)); });
    return true;
}

void AdmobAppOpenScript::LogNotReady() const {
    // Reads false both when no ad is held and when the held one has expired.
    const bool fresh = ad_ && UtcNowMilliseconds() - loadTime < kExpiryMilliseconds;
    AdsLog(engine(), {Print::adcall, adName + " not available", "IsAdAvailable", BoolText(fresh),
                      "isShowingAd", BoolText(AdsManager::Class(engine()).IsAdShowing)});
}

void AdmobAppOpenScript::OnClosed() {
    DropAd();
    Invoke("DisableAdsShowingBool", 1.f);
    Load();
}

// Ends like a normal close, so a failed opening also leads to a fresh load.
void AdmobAppOpenScript::OnOpenFailed(const platform::FirstAdError& error) {
    AdsLog(engine(), {Print::servercallback, adName + " Failed To Open", error.message});
    DropAd();
    Invoke("DisableAdsShowingBool", 1.f);
    Load();
}

}  // namespace KorvaneMediation
