// max_full_screen_script.h: the second network's full-screen formats, the interstitial and the
// rewarded video. The SDK holds the ad; the kit loads and shows by ad unit, retries failed loads
// on the capped schedule (a success resets the counter), and reloads after every close.
//
// The SDK's events carry no show of their own, so they are matched to the kit's current show on
// the main thread: a reward counts only while that show is on screen (opened, not yet ended);
// only its first end counts. The revenue handler reads the placement snapshot taken before the
// show call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/ads/ads_support.h"
#include "kit/ads/full_screen_show.h"
#include "kit/ads/max/max_format_script.h"

namespace KorvaneMediation {

class MaxFullScreenScript : public MaxFormatScript {
public:
    /// The placement of the current or last show.
    std::string placement;
    /// Consecutive failed loads; a successful load resets it.
    int retryAttempt = 0;

    /// Asks the SDK for an ad when it is initialised.
    void Load();
    /// The SDK's ready test for ADID.
    bool IsLoaded() const override;
    /// Shows the ready ad with `placement`; `action` (rewarded) runs once if it pays.
    void Show(std::string_view placement, std::function<void()> action);
    void HookCallBacks() override;
    /// Runs the pending reward callback (a timed call, 0.5 s after the reward).
    void GiveReward();

    const platform::MethodTable& Methods() const override;

    const FullScreenShow& currentShow() const { return show_; }

protected:
    virtual platform::MediationFormat Format() const = 0;
    virtual bool Rewarded() const { return false; }
    using PaidReport = void (*)(AnalyticsManager& router, const MaxAdInfo& info,
                                const std::string& placement);
    virtual PaidReport PaidReporter() const = 0;
    virtual void LogShowing() const = 0;
    virtual void LogDisplayFailed(platform::MediationErrorCode code) const = 0;

private:
    void Loaded();
    void LoadFailed(platform::MediationErrorCode code);
    void Hidden();
    void DisplayFailed(platform::MediationErrorCode code);
    void RewardReceived();

    FullScreenShow show_;
    std::shared_ptr<PlacementSnapshot> snapshot_ = std::make_shared<PlacementSnapshot>();
};

class MaxIntersititialScript : public MaxFullScreenScript {
public:
    void Fields(platform::FieldVisitor& v) override {
        CommonFields(v);
        v("interstitialRetryAttempt", retryAttempt);
    }

protected:
    platform::MediationFormat Format() const override {
        return platform::MediationFormat::Interstitial;
    }
    PaidReport PaidReporter() const override;
    void LogShowing() const override;
    void LogDisplayFailed(platform::MediationErrorCode code) const override;
};

class MaxRewardedVideoScript : public MaxFullScreenScript {
public:
    void Fields(platform::FieldVisitor& v) override {
        CommonFields(v);
        v("rewardedRetryAttempt", retryAttempt);
    }

protected:
    platform::MediationFormat Format() const override {
        return platform::MediationFormat::Rewarded;
    }
    bool Rewarded() const override { return true; }
    PaidReport PaidReporter() const override;
    void LogShowing() const override;
    void LogDisplayFailed(platform::MediationErrorCode code) const override;
};

}  // namespace KorvaneMediation
