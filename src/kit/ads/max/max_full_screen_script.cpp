/*
 * Takes one ad unit through load, show, close and reload for both full-screen formats, while the
 * derived classes supply the format, the log wording and the revenue report. HookCallBacks
 * subscribes handlers that filter by ad unit and hop to the main thread, except the revenue one,
 * which works where it is called. The state of a show lives in show_: Show begins it, the
 * displayed event opens it, and whichever of Hidden, DisplayFailed or a throwing show call comes
 * first ends it. Delayed follow-ups are timed calls made by method name.
 */
#include "kit/ads/max/max_full_screen_script.h"

#include <exception>
#include <string>

#include "kit/ads/ads_manager.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

void MaxFullScreenScript::Load() {
    // A call before initialisation is dropped and schedules no retry, so somebody has to call Load
    // again once the flag is up.
    if (!NetworkInitialized()) return;
    // A direct load, such as the one after a close, replaces a retry still waiting on its timer;
    // otherwise that retry would send a second request later.
    CancelInvoke("Load");
    try {
        network().LoadAd(Format(), ADID);
    } catch (const std::exception&) {
        // A load call that throws counts as a failed load, retried on the same schedule.
        LoadFailed(platform::MediationErrorCode::Unspecified);
    }
}

bool MaxFullScreenScript::IsLoaded() const {
    return network().IsAdReady(Format(), ADID);
}

void MaxFullScreenScript::Show(std::string_view showPlacement, std::function<void()> action) {
    // When no ad is ready the whole call does nothing: the action is discarded without being run,
    // and neither the showing flag nor the placement changes.
    if (!network().IsAdReady(Format(), ADID)) return;
    LogShowing();
    AdsManager::Class(engine()).IsAdShowing = true;
    placement = std::string(showPlacement);
    // The revenue handler can run on another thread during the show, so it reads this snapshot and
    // not the placement member, which belongs to the main thread.
    snapshot_->Set(placement);
    const uint64_t serial = show_.Begin(std::move(action));
    engine().Module<platform::Services>().adSurface().AnnouncePlacement(
        platform::AdNetworkId::Mediation, placement);
    try {
        network().ShowAd(Format(), ADID);
    } catch (...) {
        // A show call that throws did not open: the showing flag must not stay up for the rest
        // of the run, and the callback is dropped as for any failure to display.
        show_.Ended(serial);
        Invoke("DisableAdsShowingBool", 1.f);
        Load();
        // The caller still receives the exception. By now the show has ended and a new load has
        // been requested, while the showing flag falls one second later.
        throw;
    }
}

void MaxFullScreenScript::HookCallBacks() {
    platform::MediationAdEvents& events = network().events(Format());
    auto hop = HopFor(*this);
    // The handlers keep their own copy of the identifier, so ADID must be filled in before this
    // runs; a later change to it would not alter which events they accept.
    const std::string unit = ADID;
    events.loaded.Subscribe([hop, unit](const std::string& id, const platform::MediationAdInfo&) {
        if (id == unit) hop([](MaxFullScreenScript& s) { s.Loaded(); });
    });
    events.loadFailed.Subscribe(
        [hop, unit](const std::string& id, const platform::MediationErrorInfo& error) {
            if (id == unit)
                hop([code = error.code](MaxFullScreenScript& s) { s.LoadFailed(code); });
        });
    events.displayed.Subscribe(
        [hop, unit](const std::string& id, const platform::MediationAdInfo&) {
            // The serial is read when the hop runs on the main thread, not when the event fires,
            // so the call opens whichever show is current at that moment.
            if (id == unit) hop([](MaxFullScreenScript& s) { s.show_.Opened(s.show_.serial()); });
        });
    events.displayFailed.Subscribe([hop, unit](const std::string& id,
                                               const platform::MediationErrorInfo& error,
                                               const platform::MediationAdInfo&) {
        if (id == unit) hop([code = error.code](MaxFullScreenScript& s) { s.DisplayFailed(code); });
    });
    events.hidden.Subscribe([hop, unit](const std::string& id, const platform::MediationAdInfo&) {
        if (id == unit) hop([](MaxFullScreenScript& s) { s.Hidden(); });
    });
    if (Rewarded())
        events.receivedReward.Subscribe([hop, unit](const std::string& id,
                                                    const platform::MediationReward&,
                                                    const platform::MediationAdInfo&) {
            if (id == unit) hop([](MaxFullScreenScript& s) { s.RewardReceived(); });
        });
    // This handler does not hop. It captures no `this`: the snapshot is shared and stays alive
    // with the handler, the reporter is a plain function pointer and ToAdInfo is static. The
    // router and batch are raw pointers, so both must outlive the subscription.
    events.revenuePaid.Subscribe(
        [router = router_, batch = batch_, snapshot = snapshot_, report = PaidReporter(), unit](
            const std::string& id, const platform::MediationAdInfo& info) {
            if (id != unit) return;
            const MaxAdInfo adInfo = ToAdInfo(info);
            report(*router, adInfo, snapshot->Get());
            CustomAdsScript::TaichiFirebaseMaxEvent(*batch, adInfo);
        });
}

void MaxFullScreenScript::Loaded() {
    callbackreceived = true;
    AdsLog(engine(), {Print::servercallback, adName, " loaded"});
    retryAttempt = 0;
}

void MaxFullScreenScript::LoadFailed(platform::MediationErrorCode code) {
    callbackreceived = true;
    // Counted before the delay is worked out, so the first failure after a success asks for the
    // delay of attempt 1, the second for that of attempt 2, and so on until Loaded sets the
    // counter back to 0.
    ++retryAttempt;
    const double delay = RetryDelaySeconds(retryAttempt);
    AdsLog(engine(), {Print::servercallback, adName, " failed to load with error code",
                      platform::MediationErrorCodeName(code)});
    Invoke("Load", static_cast<float>(delay));
}

void MaxFullScreenScript::Hidden() {
    // Only the first end of a show passes, so a hidden event that follows a failed display does
    // not reload a second time.
    if (!show_.Ended(show_.serial())) return;
    AdsLog(engine(), {Print::servercallback, adName, " dismissed"});
    Load();
    Invoke("DisableAdsShowingBool", 1.f);
}

void MaxFullScreenScript::DisplayFailed(platform::MediationErrorCode code) {
    if (!show_.Ended(show_.serial())) return;
    LogDisplayFailed(code);
    Invoke("DisableAdsShowingBool", 1.f);
    Load();
}

void MaxFullScreenScript::RewardReceived() {
    AdsLog(engine(), {Print::servercallback, adName, " received reward"});
    // A reward outside the show on screen belongs to no show the kit knows of.
    if (!show_.onScreen() || !show_.RewardArrived(show_.serial())) return;
    Invoke("DisableAdsShowingBool", 1.f);
    // The callback is not run here: it stays in show_ until GiveReward pays it half a second
    // later.
    Invoke("GiveReward", 0.5f);
}

void MaxFullScreenScript::GiveReward() {
    // Pay is handed a reporter that turns its message into an analytics error event, prefixed so
    // that reward errors of this network can be told apart.
    show_.Pay([this](std::string_view message) {
        router_->SendErrorsEvent("GiveReward_Max : " + std::string(message));
    });
}

const platform::MethodTable& MaxFullScreenScript::Methods() const {
    // Linking to the base table keeps DisableAdsShowingBool reachable by name next to the two
    // methods added here.
    static const platform::MethodTable table{
        {
            platform::Method<&MaxFullScreenScript::Load>("Load"),
            platform::Method<&MaxFullScreenScript::GiveReward>("GiveReward"),
        },
        &MaxFormatScript::Methods()};
    return table;
}

// ---- interstitial ---------------------------------------------------------------------------

MaxFullScreenScript::PaidReport MaxIntersititialScript::PaidReporter() const {
    // The lambda must stay without captures, because PaidReport is a plain function pointer. That
    // also keeps the script itself out of the revenue handler.
    return [](AnalyticsManager& router, const MaxAdInfo& info, const std::string& placement) {
        router.InterstitialMaxEvent(info, placement);
    };
}

void MaxIntersititialScript::LogShowing() const {
    AdsLog(engine(), {Print::adcall, adName, "True"});
}

void MaxIntersititialScript::LogDisplayFailed(platform::MediationErrorCode code) const {
    AdsLog(engine(), {Print::servercallback, adName,
                      " failed to display with error code: " +
                          std::string(platform::MediationErrorCodeName(code))});
}

// ---- rewarded video -------------------------------------------------------------------------

MaxFullScreenScript::PaidReport MaxRewardedVideoScript::PaidReporter() const {
    // Captures are ruled out here as for the interstitial; only the router method differs.
    return [](AnalyticsManager& router, const MaxAdInfo& info, const std::string& placement) {
        router.RewardedMaxEvent(info, placement);
    };
}

void MaxRewardedVideoScript::LogShowing() const {
    AdsLog(engine(), {Print::adcall, adName, " is", "True"});
}

void MaxRewardedVideoScript::LogDisplayFailed(platform::MediationErrorCode code) const {
    AdsLog(engine(), {Print::servercallback, adName, " failed to display with error code",
                      platform::MediationErrorCodeName(code)});
}

}  // namespace KorvaneMediation
