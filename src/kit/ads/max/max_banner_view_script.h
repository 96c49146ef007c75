// max_banner_view_script.h: the second network's banner and medium rectangle (the square
// banner). Each view is made once, hidden, and then refreshed by the SDK; the kit only shows and
// hides it, tracking what it asked for in a class-wide flag. The kit does not retry failed view
// loads itself.
#pragma once

#include <string_view>

#include "kit/ads/max/max_format_script.h"
#include "kit/facade/kit_enums.h"
#include "platform/engine/class_level.h"
#include "platform/math/vector.h"

namespace KorvaneMediation {

class MaxBannerViewScript : public MaxFormatScript {
public:
    /// True after a load success, false after a load failure.
    bool isloaded = false;

    bool IsLoaded() const override { return isloaded; }
    void HookCallBacks() override;
    /// Shows the view at `position`, or at `fixedposition` when `usefixedposition` is on; does
    /// nothing when the kit already shows it or it has no ad.
    void Show(platform::MediationViewPosition position, bool usefixedposition,
              platform::Vec2 fixedposition);
    /// Hides the view when the kit shows it.
    void Hide();

protected:
    virtual platform::MediationFormat Format() const = 0;
    virtual bool& ShowingFlag() const = 0;
    virtual std::string_view ShowFailureText() const = 0;
    virtual std::string_view HideFailureText() const = 0;
    virtual void LogLoadFailed(platform::MediationErrorCode code) const = 0;
    using PaidReport = void (*)(AnalyticsManager& router, const MaxAdInfo& info);
    virtual PaidReport PaidReporter() const = 0;
    /// Makes the view (hidden) for ADID when the SDK is initialised, then hides it.
    void CreateAndHide(platform::MediationViewPosition position,
                       const std::function<void()>& configure);

private:
    void Loaded();
    void LoadFailed(platform::MediationErrorCode code);
};

class MaxBannerScript : public MaxBannerViewScript {
public:
    struct ClassState {
        /// The kit has shown the banner and not hidden it since.
        bool SimpleBannerIsShowing = false;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Set by MaxManager.LoadBanner before loading.
    BannerSize _bannersize = BannerSize::Adaptive;

    /// Makes the banner at the top centre: Simple_320x50 sets its width to 320, Adaptive sets
    /// the extra parameter "adaptive_banner" to "false".
    void Load();

    void Fields(platform::FieldVisitor& v) override {
        CommonFields(v);
        v("_bannersize", _bannersize);
    }

protected:
    platform::MediationFormat Format() const override { return platform::MediationFormat::Banner; }
    bool& ShowingFlag() const override;
    std::string_view ShowFailureText() const override { return "Error On ShowBanner: "; }
    std::string_view HideFailureText() const override { return "Error On HideBanner: "; }
    void LogLoadFailed(platform::MediationErrorCode code) const override;
    PaidReport PaidReporter() const override;
};

class MaxSqaureBannerScript : public MaxBannerViewScript {
public:
    struct ClassState {
        /// The kit has shown the medium rectangle and not hidden it since.
        bool SqaureBannerIsShowing = false;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Makes the medium rectangle at the bottom centre.
    void Load();

    void Fields(platform::FieldVisitor& v) override { CommonFields(v); }

protected:
    platform::MediationFormat Format() const override { return platform::MediationFormat::MRec; }
    bool& ShowingFlag() const override;
    std::string_view ShowFailureText() const override { return "Error On ShowSquareBanner: "; }
    std::string_view HideFailureText() const override { return "Error On HideSquareBanner: "; }
    void LogLoadFailed(platform::MediationErrorCode code) const override;
    PaidReport PaidReporter() const override;
};

}  // namespace KorvaneMediation
