/*
 * Keeps one banner view alive at a time and tracks in a class-wide flag whether it was asked to be
 * visible. Load replaces the view and attaches its handlers; the loaded and failed answers hop to
 * the main thread, where Loaded and LoadFailed ignore those of a replaced view. Show and Hide then
 * act on the current view, while the concrete banners supply size, flag, log line and paid report.
 * Awake has to run before a real load, because the hop and the paid handler use the pointers it
 * fills in.
 */
#include "kit/ads/admob/admob_banner_view_script.h"

#include <exception>
#include <string>

#include "kit/ads/ads_manager.h"
#include "kit/ads/ads_support.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_enums.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

void AdmobBannerViewScript::Load() {
    // Returning first leaves the current view and a waiting retry untouched. No retry is scheduled
    // from here, so the caller must load again once the network is up.
    if (!NetworkInitialized()) return;
    // A retry left waiting would later destroy the view made below and start over.
    CancelInvoke("Load");
    // This also lowers the showing flag, so a banner that was visible stays hidden after a reload
    // until Show is called again.
    Destroy();
    auto hop = HopFor(*this);
    AnalyticsManager* router = router_;
    ImpressionRevenueBatch* batch = batch_;
    const PaidReport report = PaidReporter();
    try {
        view_ = network().CreateBannerView(Format(), ADID, Size(), LoadPosition());
        // The raw pointer serves as an identity to compare, not to dereference. Capturing the
        // shared pointer instead could keep the view alive through its own handlers.
        const platform::BannerView* id = view_.get();
        view_->SetEvents({
            .loaded = [hop, id] { hop([id](AdmobBannerViewScript& s) { s.Loaded(id); }); },
            .failedToLoad =
                [hop, id](const platform::FirstAdError& error) {
                    hop([id, error](AdmobBannerViewScript& s) { s.LoadFailed(id, error); });
                },
            .paid =
                [router, batch, report, adUnit = ADID](const platform::FirstAdValue& v) {
                    const AdmobPaidValue value{v.valueMicros, v.currencyCode};
                    report(*router, value, adUnit);
                    CustomAdsScript::TaichiFirebaseAdmobEvent(*batch, value);
                },
        });
        view_->LoadAd({});
        view_->Hide();
    } catch (const std::exception& e) {
        // A load call that throws counts as a failed load, retried on the same schedule.
        LoadFailed(view_.get(),
                   platform::FirstAdError{platform::FirstAdErrorCode::InternalError, e.what(), ""});
    }
}

void AdmobBannerViewScript::Destroy() {
    if (view_) view_->Destroy();
    view_.reset();
    ShowingFlag() = false;
}

void AdmobBannerViewScript::Show(platform::FirstAdPosition adPosition, bool usefixedposition,
                                 platform::Vec2 fixedposition) {
    ReportedStep(engine(), ShowFailureText(), [&] {
        if (!view_) return;
        bool& showing = ShowingFlag();
        // A banner already up is not moved: showing it at another position takes a Hide first.
        if (showing) {
            AdsLog(engine(), {Print::adcall, adName, " is not ready"});
            return;
        }
        showing = true;
        if (usefixedposition)
            view_->SetPosition(static_cast<int>(fixedposition.x),
                               static_cast<int>(fixedposition.y));
        else
            view_->SetPosition(adPosition);
        view_->Show();
        LogShown(platform::FirstAdPositionName(adPosition));
    });
}

void AdmobBannerViewScript::Hide() {
    ReportedStep(engine(), HideFailureText(), [&] {
        bool& showing = ShowingFlag();
        if (!view_ || !showing) return;
        showing = false;
        view_->Hide();
    });
}

void AdmobBannerViewScript::Loaded(const platform::BannerView* view) {
    // The hop runs later than the event, and a Load in between may have replaced the view. A stale
    // answer changes nothing, not even callbackreceived.
    if (view != view_.get()) return;
    if (FlagBeforeLoadedLog()) callbackreceived = true;
    AdsLog(engine(), {Print::servercallback, adName, " Loaded event received"});
    callbackreceived = true;
    // The answer puts the view back to hidden and lowers the flag, so a Show made before it has to
    // be repeated.
    view_->Hide();
    ShowingFlag() = false;
}

void AdmobBannerViewScript::LoadFailed(const platform::BannerView* view,
                                       const platform::FirstAdError& error) {
    // A stale failure must not schedule a retry, since that retry would replace the newer view.
    if (view != view_.get()) return;
    callbackreceived = true;
    ScheduleRetry();
    AdsLog(engine(), {Print::servercallback, adName, " Failed To Load", error.message, "Response",
                      error.responseInfo, "Code", std::to_string(static_cast<int>(error.code))});
}

// ---- the plain banner ------------------------------------------------------------------------

platform::FirstAdSize AdmobBannerScript::Size() const {
    // Any value other than Simple_320x50 gives the adaptive size. Load reads this when it creates
    // the view, so a change has no effect on an existing one.
    return _bannersize == BannerSize::Simple_320x50 ? platform::FirstAdSize::Banner()
                                                    : platform::FirstAdSize::AnchoredAdaptive();
}

// The square banner has a flag of its own, so both banners can be up together.
bool& AdmobBannerScript::ShowingFlag() const {
    return AdmobBannerScript::Class(engine()).SimpleBannerIsShowing;
}

void AdmobBannerScript::LogShown(std::string_view position) const {
    AdsLog(engine(), {Print::adcall, adName, BoolText(callbackreceived), "Position", position});
}

AdmobBannerViewScript::PaidReport AdmobBannerScript::PaidReporter() const {
    // The lambda captures nothing, which is what lets it convert to the PaidReport function
    // pointer.
    return [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit) {
        router.BannerAdmobEvent(value, adUnit);
    };
}

// ---- the square banner -----------------------------------------------------------------------

bool& AdmobSqaureBannerScript::ShowingFlag() const {
    return AdmobSqaureBannerScript::Class(engine()).SqaureBannerIsShowing;
}

void AdmobSqaureBannerScript::LogShown(std::string_view position) const {
    // Called from Show this logs true, because Show has already returned when there is no view.
    AdsLog(engine(), {Print::adcall, adName, BoolText(view_ != nullptr), "Position", position});
}

AdmobBannerViewScript::PaidReport AdmobSqaureBannerScript::PaidReporter() const {
    return [](AnalyticsManager& router, const AdmobPaidValue& value, const std::string& adUnit) {
        router.SqaureBannerAdmobEvent(value, adUnit);
    };
}

}  // namespace KorvaneMediation
