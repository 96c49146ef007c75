/*
 * Takes one full-screen ad from load to show and back to load. Load numbers its request,
 * LoadAnswered keeps the ad only if that number is still the latest, and StartShow numbers the
 * show and passes that number to the handlers through the ad's link. Closed and OpenFailed go on
 * only when show_ accepts their serial; the default steps then load the next ad and lower the
 * shared showing flag a second later. A reward takes two steps: RewardEarned schedules GiveReward,
 * which has show_ pay the stored callback.
 */
#include "kit/ads/admob/admob_full_screen_script.h"

#include <exception>

#include <fmt/format.h>

#include "kit/ads/ads_manager.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

void AdmobFullScreenScript::Load() {
    if (!NetworkInitialized()) return;
    // This load supersedes a retry still waiting.
    CancelInvoke("Load");
    // A held ad is given up even if it was not shown, so IsLoaded is false from here until a new
    // ad arrives.
    DropAd();
    const uint64_t serial = ++loadSerial_;
    auto hop = HopFor(*this);
    try {
        network().LoadAd(Format(), ADID, {},
                         [hop, serial](std::shared_ptr<platform::FullScreenAd> ad,
                                       std::optional<platform::FirstAdError> error) {
                             hop([serial, ad = std::move(ad), error](AdmobFullScreenScript& s) {
                                 s.LoadAnswered(serial, ad, error);
                             });
                         });
    } catch (const std::exception& e) {
        // A load call that throws counts as a failed load, retried on the same schedule.
        LoadAnswered(
            serial, nullptr,
            platform::FirstAdError{platform::FirstAdErrorCode::InternalError, e.what(), ""});
    }
}

bool AdmobFullScreenScript::IsLoaded() const {
    return ad_ && ad_->CanShowAd();
}

void AdmobFullScreenScript::Destroy() {
    DropAd();
}

void AdmobFullScreenScript::DropAd() {
    if (ad_) ad_->Destroy();
    ad_.reset();
    // Handlers of the dropped ad hold their own reference to the link, so a late paid event still
    // finds the placement of its own show.
    link_.reset();
}

void AdmobFullScreenScript::LoadAnswered(uint64_t loadSerial,
                                         std::shared_ptr<platform::FullScreenAd> ad,
                                         std::optional<platform::FirstAdError> error) {
    // This comes before the serial check, so the answer to a superseded load counts as well.
    if (CountsAnswers()) callbackreceived = true;
    // With two loads in a row, the answer carrying 1 finds loadSerial_ at 2: its ad is destroyed,
    // and no retry is scheduled because load 2 is still to answer.
    if (loadSerial != loadSerial_) {
        // The answer to a load that a later one superseded.
        if (ad) ad->Destroy();
        return;
    }
    if (!error && ad) {
        ad_ = std::move(ad);
        // Each ad gets a fresh link, so a new show cannot change the serial or placement seen by
        // an older ad's handlers. It has to exist before AttachEvents, which copies it into them.
        link_ = std::make_shared<AdLink>();
        AttachEvents();
        LogLoaded();
        OnLoadedAd();
        return;
    }
    ScheduleRetry();
    // An answer with neither an error nor an ad also ends here and is logged as an internal error.
    LogLoadFailed(error.value_or(
        platform::FirstAdError{platform::FirstAdErrorCode::InternalError, "no ad object", ""}));
}

void AdmobFullScreenScript::AttachEvents() {
    auto hop = HopFor(*this);
    std::shared_ptr<AdLink> link = link_;
    AnalyticsManager* router = router_;
    ImpressionRevenueBatch* batch = batch_;
    const PaidReport report = PaidReporter();
    ad_->SetEvents({
        .opened =
            [hop, link] {
                // The serial is read when the event fires. At the time the handlers are attached
                // no show has begun and it is still 0.
                const uint64_t serial = link->serial.load();
                hop([serial](AdmobFullScreenScript& s) { s.show_.Opened(serial); });
            },
        .closed =
            [hop, link] {
                const uint64_t serial = link->serial.load();
                hop([serial](AdmobFullScreenScript& s) { s.Closed(serial); });
            },
        .failedToShow =
            [hop, link](const platform::FirstAdError& error) {
                const uint64_t serial = link->serial.load();
                hop([serial, error](AdmobFullScreenScript& s) { s.OpenFailed(serial, error); });
            },
        .paid =
            [router, batch, link, report, adUnit = ADID](const platform::FirstAdValue& v) {
                const AdmobPaidValue value{v.valueMicros, v.currencyCode};
                report(*router, value, adUnit, link->placement.Get());
                CustomAdsScript::TaichiFirebaseAdmobEvent(*batch, value);
            },
    });
}

void AdmobFullScreenScript::Show(std::string_view showPlacement, std::function<void()> action) {
    // Without a held ad this returns silently; the not-ready line is for an ad that cannot be
    // shown now or is blocked by another on screen.
    if (!ad_) return;
    if (!ShowIfReady(showPlacement, action)) LogNotReady();
}

bool AdmobFullScreenScript::ShowIfReady(std::string_view showPlacement,
                                        std::function<void()>& action) {
    const bool canShow = ad_->CanShowAd();
    if (!canShow || AdsManager::Class(engine()).IsAdShowing) return false;
    // The action is moved only once the show is certain, so on a false return the caller still has
    // it.
    StartShow(showPlacement, std::move(action));
    return true;
}

void AdmobFullScreenScript::StartShow(std::string_view showPlacement,
                                      std::function<void()> action) {
    AdsManager::Class(engine()).IsAdShowing = true;
    placement = std::string(showPlacement);
    // Placement and serial must be in the link before ad_->Show, since handlers on the network
    // thread may read them as soon as the ad opens.
    link_->placement.Set(placement);
    const uint64_t serial = show_.Begin(std::move(action));
    link_->serial.store(serial);
    LogShowing();
    engine().Module<platform::Services>().adSurface().AnnouncePlacement(
        platform::AdNetworkId::First, placement);
    std::function<void(const platform::FirstAdReward&)> onReward;
    if (Rewarded()) {
        auto hop = HopFor(*this);
        onReward = [hop, serial](const platform::FirstAdReward& reward) {
            hop([serial, reward](AdmobFullScreenScript& s) { s.RewardEarned(serial, reward); });
        };
    }
    try {
        ad_->Show(std::move(onReward));
    } catch (...) {
        // A show call that throws did not open: the showing flag must not stay up for the rest
        // of the run, and the callback is dropped as for any failure to open.
        show_.Ended(serial);
        Invoke("DisableAdsShowingBool", 1.f);
        Load();
        // The exception still reaches the caller, after the show has been ended and the next load
        // requested.
        throw;
    }
}

void AdmobFullScreenScript::LogShowing() const {
    AdsLog(engine(), {Print::adcall, adName, BoolText(true)});
}

void AdmobFullScreenScript::LogNotReady() const {
    AdsLog(engine(), {Print::adcall, adName, " is not ready"});
}

void AdmobFullScreenScript::Closed(uint64_t serial) {
    // A refused serial must stop here: going on would drop the currently held ad and lower a flag
    // that a newer show may have raised.
    if (!show_.Ended(serial)) return;
    OnClosed();
}

void AdmobFullScreenScript::OpenFailed(uint64_t serial, const platform::FirstAdError& error) {
    if (!show_.Ended(serial)) return;
    OnOpenFailed(error);
}

void AdmobFullScreenScript::OnClosed() {
    Load();
    AdsLog(engine(), {Print::servercallback, adName, " Closed event received"});
    // Until this timer fires the flag stays up, so ShowIfReady refuses another ad for one second
    // after the close.
    Invoke("DisableAdsShowingBool", 1.f);
}

void AdmobFullScreenScript::OnOpenFailed(const platform::FirstAdError&) {
    Load();
    AdsLog(engine(), {Print::servercallback, adName, " Open Failed event received"});
    Invoke("DisableAdsShowingBool", 1.f);
}

void AdmobFullScreenScript::LogReward(const platform::FirstAdReward& reward) const {
    AdsLog(engine(), {Print::servercallback, adName, " Rewarded event received for ",
                      fmt::format("{}", reward.amount), reward.type});
}

void AdmobFullScreenScript::RewardEarned(uint64_t serial, const platform::FirstAdReward& reward) {
    // The log line comes before the check, so it also appears for a reward that show_ refuses to
    // pay.
    LogReward(reward);
    if (!show_.RewardArrived(serial)) return;
    // The callback is due at 0.5 s and the flag falls at 1 s, so the reward is paid while other
    // ads are still held back.
    Invoke("GiveReward", 0.5f);
    Invoke("DisableAdsShowingBool", 1.f);
}

void AdmobFullScreenScript::GiveReward() {
    // The handler receives the failure text: with the default prefix, a message "x" is sent to
    // analytics as "GiveReward_Admob : x".
    show_.Pay([this](std::string_view message) {
        router_->SendErrorsEvent(std::string(RewardFailureText()) + std::string(message));
    });
}

const platform::MethodTable& AdmobFullScreenScript::Methods() const {
    static const platform::MethodTable table{
        {
            platform::Method<&AdmobFullScreenScript::GiveReward>("GiveReward"),
        },
        &AdmobFormatScript::Methods()};
    return table;
}

}  // namespace KorvaneMediation
