// pause_ads_port.h: what the resume ads (ApplicationPauseADScript) need of the ads manager and
// the second network's format manager. The ads manager implements it; the resume ads find it
// behind SDKManager's `adsManager`.
#pragma once

#include <functional>
#include <string_view>

namespace KorvaneMediation {

class PauseAdsPort {
public:
    virtual ~PauseAdsPort() = default;

    /// An ad is on screen (the ads manager's class-wide IsAdShowing).
    virtual bool IsAdShowingNow() const = 0;
    /// Ads are removed (the ads manager's class-wide IsAdsRemoved).
    virtual bool IsAdsRemovedNow() const = 0;
    /// The first network's rewarded interstitial is loaded.
    virtual bool IsRewardedInterstitialLoaded() const = 0;
    /// The second network's rewarded video is loaded.
    virtual bool IsMaxVideoLoaded() const = 0;
    /// The second network's interstitial is loaded.
    virtual bool IsMaxInterstitialLoaded() const = 0;
    /// The first network's splash interstitial is loaded.
    virtual bool IsSplashInterstitialLoaded() const = 0;
    /// The first network's app-open ad is loaded.
    virtual bool IsAppOpenLoaded() const = 0;

    /// `callback` runs once, on the main thread, only when the network grants the reward.
    virtual void ShowRewardedInterstitial(std::string_view placement,
                                          std::function<void()> callback) = 0;
    virtual void ShowOnlyMaxRewardedVideoForApplicationPauseAD(std::string_view placement,
                                                               std::function<void()> callback) = 0;
    virtual void ShowOnlyMaxInterstitialForApplicationPauseAD(std::string_view placement) = 0;
    virtual void ShowSplashAd(int sessionnumber, bool serverValue) = 0;
    virtual void ShowAppOpen() = 0;
};

}  // namespace KorvaneMediation
