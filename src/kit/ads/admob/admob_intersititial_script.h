// admob_intersititial_script.h: the first network's interstitial; the scene holds two, the
// regular one and the splash interstitial of the start-up.
#pragma once

#include "kit/ads/admob/admob_full_screen_script.h"

namespace KorvaneMediation {

class AdmobIntersititialScript : public AdmobFullScreenScript {
public:
    void Fields(platform::FieldVisitor& v) override { CommonFields(v, "interstitialRetryAttempt"); }

protected:
    platform::FirstAdFormat Format() const override {
        return platform::FirstAdFormat::Interstitial;
    }
    PaidReport PaidReporter() const override;
    void LogLoaded() const override;
    void LogLoadFailed(const platform::FirstAdError& error) const override;
    void OnClosed() override;
    void OnOpenFailed(const platform::FirstAdError& error) override;
};

}  // namespace KorvaneMediation
