/*
 * Turns ad request texts into timed plans and plays them against a running engine. ParseAdRequest
 * checks one text; SimAds takes the resulting plans, and AfterFrame hands those that fell due to
 * Request, which picks the facade or ads manager call by format. A plan is handed over once, even
 * when there is no facade to take it. The showing flag is polled, so a change that reverts between
 * two AfterFrame calls is not printed.
 */
#include "app/sim_ads.h"

#include <cstdio>
#include <regex>

#include <fmt/format.h>

#include "kit/ads/ads_manager.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"

namespace app {

std::optional<AdRequestPlan> ParseAdRequest(const std::string& text, std::string& error) {
    static const std::regex form(
        R"(^(rewarded|interstitial|rewarded_interstitial|banner):([^@]+)@([0-9]+(\.[0-9]+)?)$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) {
        error =
            "expected FORMAT:PLACEMENT@SECONDS with FORMAT one of rewarded, interstitial, "
            "rewarded_interstitial, banner (rewarded:OnRevive@12)";
        return std::nullopt;
    }
    return AdRequestPlan{m[1].str(), m[2].str(), std::stod(m[3].str())};
}

// made_ is sized from plans_, not from the moved-from parameter, which needs plans_ declared
// before made_ in the class.
SimAds::SimAds(platform::Engine& engine, std::vector<AdRequestPlan> plans, bool watch)
    : engine_(engine), plans_(std::move(plans)), made_(plans_.size(), false), watch_(watch) {}

void SimAds::AfterFrame() {
    const double now = engine_.time().time();
    // The 1e-9 absorbs rounding in summed frame times: a request at 12 is made in a frame whose
    // time reads 11.9999999999.
    for (size_t i = 0; i < plans_.size(); ++i)
        if (!made_[i] && now + 1e-9 >= plans_[i].at) {
            made_[i] = true;
            Request(plans_[i]);
        }
    if (!watch_) return;
    const bool showing = KorvaneMediation::AdsManager::IsAdShowing(engine_);
    if (showing != showing_) {
        showing_ = showing;
        fmt::print("t={:.3f} ads IsAdShowing {}\n", now, showing ? "true" : "false");
        std::fflush(stdout);
    }
}

void SimAds::Request(const AdRequestPlan& plan) {
    using namespace KorvaneMediation;
    CustomAdsScript* facade = CustomAdsScript::Class(engine_).Instance.get();
    fmt::print("t={:.3f} sim: {} request at {}{}\n", engine_.time().time(), plan.format,
               plan.placement, facade ? "" : " (no facade: skipped)");
    if (!facade) return;
    platform::Engine* engine = &engine_;
    std::string placement = plan.placement;
    // The callback can run after Request has returned, so it owns a copy of the placement and
    // holds the engine by pointer.
    auto reward = [engine, placement] {
        fmt::print("t={:.3f} sim: reward callback ran for {}\n", engine->time().time(), placement);
        std::fflush(stdout);
    };
    if (plan.format == "rewarded") {
        facade->ShowRewardedVideo(plan.placement, reward);
    } else if (plan.format == "interstitial") {
        facade->ShowIntersitial(plan.placement, InterstitialType::Mediation, false, false);
    } else if (plan.format == "banner") {
        facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter,
                           BannerPosition::BottomCenter);
    } else if (plan.format == "rewarded_interstitial") {
        SDKManagerPort* kit = facade->sDKManager.get();
        // Without a kit, or with a manager of another type, the cast gives null and no ad call is
        // made.
        if (auto* ads = dynamic_cast<AdsManager*>(kit ? kit->FacadeAdsManager() : nullptr))
            ads->ShowRewardedInterstitial(plan.placement, reward);
    }
}

}  // namespace app
