// admob_banner_view_script.h: the first network's banner views, the plain banner and the square
// banner (medium rectangle). A view is made hidden by each load and counts as loaded from then
// on, also after a failed load; the kit shows and hides it on request, tracking what it asked for
// in a class-wide flag. Failed loads are retried on the capped schedule.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/ads/admob/admob_format_script.h"
#include "kit/facade/kit_enums.h"
#include "platform/engine/class_level.h"
#include "platform/math/vector.h"
#include "platform/services/first_ad_network.h"

namespace KorvaneMediation {

struct AdmobPaidValue;

class AdmobBannerViewScript : public AdmobFormatScript {
public:
    /// Makes a new view for ADID (destroying any old one), hidden, and loads it.
    void Load() override;
    /// A view exists.
    bool IsLoaded() const override { return view_ != nullptr; }
    void Destroy() override;
    /// Shows the view at `adPosition`, or at `fixedposition` (dp, truncated to whole numbers)
    /// when `usefixedposition` is on; when the kit already shows it, only logs " is not ready".
    void Show(platform::FirstAdPosition adPosition, bool usefixedposition,
              platform::Vec2 fixedposition);
    /// Hides the view when the kit shows it.
    void Hide();

    /// The view, for tests.
    const platform::BannerView* view() const { return view_.get(); }

protected:
    virtual platform::FirstAdFormat Format() const = 0;
    virtual platform::FirstAdSize Size() const = 0;
    virtual platform::FirstAdPosition LoadPosition() const = 0;
    /// The class-wide "shown by the kit" flag.
    virtual bool& ShowingFlag() const = 0;
    virtual std::string_view ShowFailureText() const = 0;
    virtual std::string_view HideFailureText() const = 0;
    virtual void LogShown(std::string_view position) const = 0;
    /// Whether callbackreceived is set before the loaded log line (the square banner) or after.
    virtual bool FlagBeforeLoadedLog() const { return false; }
    using PaidReport = void (*)(AnalyticsManager& router, const AdmobPaidValue& value,
                                const std::string& adUnit);
    virtual PaidReport PaidReporter() const = 0;

    std::shared_ptr<platform::BannerView> view_;

private:
    void Loaded(const platform::BannerView* view);
    void LoadFailed(const platform::BannerView* view, const platform::FirstAdError& error);
};

/// The plain banner: anchored adaptive of full width, or the standard 320x50.
class AdmobBannerScript : public AdmobBannerViewScript {
public:
    struct ClassState {
        /// The kit has shown the banner and not hidden it since.
        bool SimpleBannerIsShowing = false;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Set by AdMobManager.LoadBanner before loading.
    BannerSize _bannersize = BannerSize::Adaptive;

    void Fields(platform::FieldVisitor& v) override {
        CommonFields(v, "bannerRetryAttempt");
        v("_bannersize", _bannersize);
    }

protected:
    platform::FirstAdFormat Format() const override { return platform::FirstAdFormat::Banner; }
    platform::FirstAdSize Size() const override;
    platform::FirstAdPosition LoadPosition() const override {
        return platform::FirstAdPosition::Bottom;
    }
    bool& ShowingFlag() const override;
    std::string_view ShowFailureText() const override { return "Error On ShowBanner: "; }
    std::string_view HideFailureText() const override { return "Error On HideBanner: "; }
    void LogShown(std::string_view position) const override;
    PaidReport PaidReporter() const override;
};

/// The square banner: the 300x250 medium rectangle, made at the top.
class AdmobSqaureBannerScript : public AdmobBannerViewScript {
public:
    struct ClassState {
        /// The kit has shown the square banner and not hidden it since.
        bool SqaureBannerIsShowing = false;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Destroys the view (the class's own name for Destroy).
    void Detroy() { Destroy(); }

    void Fields(platform::FieldVisitor& v) override { CommonFields(v, "sqaurebannerRetryAttempt"); }

protected:
    platform::FirstAdFormat Format() const override {
        return platform::FirstAdFormat::SquareBanner;
    }
    platform::FirstAdSize Size() const override { return platform::FirstAdSize::MediumRectangle(); }
    platform::FirstAdPosition LoadPosition() const override {
        return platform::FirstAdPosition::Top;
    }
    bool& ShowingFlag() const override;
    std::string_view ShowFailureText() const override { return "Error On ShowSquareBanner: "; }
    std::string_view HideFailureText() const override { return "Error On HideSquareBanner: "; }
    void LogShown(std::string_view position) const override;
    bool FlagBeforeLoadedLog() const override { return true; }
    PaidReport PaidReporter() const override;
};

}  // namespace KorvaneMediation
