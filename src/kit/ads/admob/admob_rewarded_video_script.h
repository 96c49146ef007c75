// admob_rewarded_video_script.h: the first network's rewarded video. Its callback runs once,
// 0.5 s after the network grants the reward, and never for a show closed without one.
#pragma once

#include "kit/ads/admob/admob_full_screen_script.h"

namespace KorvaneMediation {

class AdmobRewardedVideoScript : public AdmobFullScreenScript {
public:
    void Fields(platform::FieldVisitor& v) override { CommonFields(v, "rewardedRetryAttempt"); }

protected:
    platform::FirstAdFormat Format() const override { return platform::FirstAdFormat::Rewarded; }
    bool Rewarded() const override { return true; }
    PaidReport PaidReporter() const override;
    void LogLoaded() const override;
    void LogLoadFailed(const platform::FirstAdError& error) const override;
};

}  // namespace KorvaneMediation
