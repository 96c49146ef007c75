// admob_rewarded_interstitial_script.h: the first network's rewarded interstitial (the resume
// ads). As the rewarded video, but a show that cannot happen is silent.
#pragma once

#include "kit/ads/admob/admob_full_screen_script.h"

namespace KorvaneMediation {

class AdmobRewardedInterstitialScript : public AdmobFullScreenScript {
public:
    void Fields(platform::FieldVisitor& v) override {
        CommonFields(v, "rewardedInterstitialRetryAttempt");
    }

protected:
    platform::FirstAdFormat Format() const override {
        return platform::FirstAdFormat::RewardedInterstitial;
    }
    bool Rewarded() const override { return true; }
    std::string_view RewardFailureText() const override {
        return "GiveRewardInterstitial_Admob : ";
    }
    PaidReport PaidReporter() const override;
    void LogLoaded() const override;
    void LogLoadFailed(const platform::FirstAdError& error) const override;
    void LogNotReady() const override {}
};

}  // namespace KorvaneMediation
