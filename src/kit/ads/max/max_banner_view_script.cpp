/*
 * Runs the banner and the medium rectangle through one base class; the subclasses supply the
 * format, the showing flag, the texts and the revenue report. Load makes the view, and the
 * network's answers, filtered by ad unit, hop to the main thread and set isloaded, which Show
 * requires. Show and Hide switch the class-wide flag so that repeated calls do nothing. Revenue
 * events take a separate path and are reported without the hop.
 */
#include "kit/ads/max/max_banner_view_script.h"

#include <exception>
#include <string>

#include "kit/ads/ads_manager.h"
#include "kit/ads/ads_support.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

void MaxBannerViewScript::CreateAndHide(platform::MediationViewPosition position,
                                        const std::function<void()>& configure) {
    // Without an initialised SDK no view is made, and isloaded and callbackreceived keep their
    // values.
    if (NetworkInitialized()) {
        try {
            // The view comes first because configure addresses it by ADID. An exception from
            // either call ends as a failed load.
            network().CreateView(Format(), ADID, position);
            configure();
        } catch (const std::exception&) {
            // A view that cannot be made counts as a failed load.
            LoadFailed(platform::MediationErrorCode::Unspecified);
        }
    }
    // Acts only when the class-wide flag is still on, for instance after an earlier Load and Show;
    // clearing it lets the next Show through.
    Hide();
}

void MaxBannerViewScript::HookCallBacks() {
    platform::MediationAdEvents& events = network().events(Format());
    auto hop = HopFor(*this);
    // The handlers own a copy of the ad unit and reach the script only through the hop, so they
    // never touch a script that is gone. Each compares the id because the events belong to the
    // format, not to one unit.
    const std::string unit = ADID;
    events.loaded.Subscribe([hop, unit](const std::string& id, const platform::MediationAdInfo&) {
        if (id == unit) hop([](MaxBannerViewScript& s) { s.Loaded(); });
    });
    events.loadFailed.Subscribe(
        [hop, unit](const std::string& id, const platform::MediationErrorInfo& error) {
            if (id == unit)
                hop([code = error.code](MaxBannerViewScript& s) { s.LoadFailed(code); });
        });
    // Runs on the thread that delivers the event, so it captures no `this`. PaidReporter is called
    // here, at subscription, and the handler keeps only the plain function pointer it returns.
    events.revenuePaid.Subscribe([router = router_, batch = batch_, report = PaidReporter(), unit](
                                     const std::string& id, const platform::MediationAdInfo& info) {
        if (id != unit) return;
        const MaxAdInfo adInfo = ToAdInfo(info);
        report(*router, adInfo);
        CustomAdsScript::TaichiFirebaseMaxEvent(*batch, adInfo);
    });
}

void MaxBannerViewScript::Show(platform::MediationViewPosition position, bool usefixedposition,
                               platform::Vec2 fixedposition) {
    ReportedStep(engine(), ShowFailureText(), [&] {
        bool& showing = ShowingFlag();
        if (showing || !isloaded) return;
        showing = true;
        network().ShowView(Format(), ADID);
        // Load makes the view at a preset place, so each Show that gets this far moves it to where
        // the caller wants it.
        if (usefixedposition)
            network().SetViewPosition(Format(), ADID, fixedposition.x, fixedposition.y);
        else
            network().SetViewPosition(Format(), ADID, position);
        AdsLog(engine(), {Print::adcall, adName, BoolText(isloaded), "Position",
                          platform::MediationViewPositionName(position)});
    });
}

void MaxBannerViewScript::Hide() {
    ReportedStep(engine(), HideFailureText(), [&] {
        bool& showing = ShowingFlag();
        if (!showing) return;
        showing = false;
        network().HideView(Format(), ADID);
    });
}

// A load only sets the flags; the view stays hidden until Show is called.
void MaxBannerViewScript::Loaded() {
    isloaded = true;
    callbackreceived = true;
    AdsLog(engine(), {Print::servercallback, adName, " loaded"});
}

// A failure counts as an answer too, so callbackreceived turns true. A view already on screen is
// not hidden here, but once hidden it cannot be shown again until a load succeeds.
void MaxBannerViewScript::LoadFailed(platform::MediationErrorCode code) {
    isloaded = false;
    callbackreceived = true;
    LogLoadFailed(code);
}

// ---- banner ---------------------------------------------------------------------------------

void MaxBannerScript::Load() {
    // _bannersize is read only while the view is being made, so a later change has no effect until
    // the next Load.
    CreateAndHide(platform::MediationViewPosition::TopCenter, [this] {
        if (_bannersize == BannerSize::Simple_320x50)
            network().SetViewWidth(Format(), ADID, 320.f);
        else
            // The adaptive banner is switched off on purpose: its parameter says "false".
            network().SetViewExtraParameter(Format(), ADID, "adaptive_banner", "false");
    });
}

// Returns a reference so the base class can both test and switch the flag. It belongs to the
// engine, not to this script, and is separate from the rectangle's, so both views can be shown
// together.
bool& MaxBannerScript::ShowingFlag() const {
    return MaxBannerScript::Class(engine()).SimpleBannerIsShowing;
}

void MaxBannerScript::LogLoadFailed(platform::MediationErrorCode code) const {
    AdsLog(engine(), {Print::servercallback, adName,
                      " failed to load with error code: " +
                          std::string(platform::MediationErrorCodeName(code))});
}

MaxBannerViewScript::PaidReport MaxBannerScript::PaidReporter() const {
    // The lambda captures nothing, which lets it convert to the PaidReport function pointer and
    // keeps the script out of the revenue handler.
    return [](AnalyticsManager& router, const MaxAdInfo& info) { router.BannerMaxEvent(info); };
}

// ---- medium rectangle -----------------------------------------------------------------------

void MaxSqaureBannerScript::Load() {
    // The rectangle needs no settings after creation, hence the empty configure step.
    CreateAndHide(platform::MediationViewPosition::BottomCenter, [] {});
}

bool& MaxSqaureBannerScript::ShowingFlag() const {
    return MaxSqaureBannerScript::Class(engine()).SqaureBannerIsShowing;
}

void MaxSqaureBannerScript::LogLoadFailed(platform::MediationErrorCode code) const {
    AdsLog(engine(), {Print::servercallback, adName,
                      " failed to load with error code" +
                          std::string(platform::MediationErrorCodeName(code))});
}

MaxBannerViewScript::PaidReport MaxSqaureBannerScript::PaidReporter() const {
    return [](AnalyticsManager& router, const MaxAdInfo& info) { router.MrecMaxEvent(info); };
}

}  // namespace KorvaneMediation
