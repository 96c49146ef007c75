// ads_manager.h: decides which ads are loaded, in which order, and which network serves each
// request. It sits between the facade and the two networks' format managers (AdMobManager for
// the first network, MaxManager for the second), owns the interstitial timer and the splash-ad
// step of the start-up, and applies the gates every request passes: ads removed, the review
// switch, the device's memory and the class-wide IsAdShowing.
//
// Loading at start: once the networks it may use are up, one request at a time in the order of
// AdsLoadingOrder, each waiting for its format's first answer or for its own time-out; a time-out
// left over from an earlier request never ends a later wait. After that pass the formats reload
// and retry by themselves. Rewarded videos load and show even with ads removed; nothing else does.
//
// Memory: a device with 1024 MB or less never shows an ad; with DeviceAbove2GB on, the second
// network serves only devices above 2048 MB (a 2 GB device counts as below). Refused requests give
// no answer, except the rewarded "No Video Available" notice; a failure inside a show step is
// reported once with its prefix and the game goes on. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ads/admob/admob_manager.h"
#include "kit/ads/max/max_manager.h"
#include "kit/ads/pause_ads_port.h"
#include "kit/facade/kit_enums.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/class_level.h"
#include "platform/engine/routine.h"
#include "platform/math/vector.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class SDKManager;

class AdsManager : public AdsManagerStartPort, public PauseAdsPort {
public:
    struct ClassState {
        /// A full-screen ad is on screen: set by a format before its network's show call, cleared
        /// 1 s after the ad closes, fails to open or grants its reward. The one guard against two
        /// full-screen ads at once (main thread).
        bool IsAdShowing = false;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Stored key: ads removed (banner, interstitial, app-open, rewarded interstitial).
    static constexpr std::string_view kRemoveAdsKey = "RemoveAds";

    /// When on, the second network is used only on devices above 2048 MB.
    bool DeviceAbove2GB = true;
    platform::Ref<SDKManager> sDKManager;
    platform::Ref<MaxManager> maxAds;
    platform::Ref<AdMobManager> AdmobManager;
    /// The order in which formats are requested at start.
    std::vector<KorvaneMediation::AdsLoadingOrder> AdsLoadingOrder;
    /// Seconds the loading routine waits for each request's first answer.
    int AdRequestTimeOutValue = 5;
    /// Size of the plain banner on either network.
    BannerSize SimpleBannerSize = BannerSize::Adaptive;
    bool UseSimpleBannerFixedPosition = false;
    platform::Vec2 SimpleBannerPosition;
    bool UseSqaureBannerFixPosition = false;
    platform::Vec2 SqaureBannerPosition;
    /// Seconds left on the interstitial timer; goes below 0 and keeps falling.
    double AdTimeExtra = 0;
    /// AdTimeExtra was 0 or less after the latest frame.
    bool CanShowAdNow = false;

    // Queries.
    /// Stored "RemoveAds" is not 0.
    static bool IsAdsRemoved(platform::Engine& engine);
    /// A full-screen ad is on screen (the class-wide IsAdShowing).
    static bool IsAdShowing(platform::Engine& engine);
    bool IsAdsAreRemovedOrReviewboolEnabled() const;
    bool IsReviewboolEnabled() const;
    /// System memory is more than 1024 MB.
    bool IsDeviceValid() const;
    /// DeviceAbove2GB is off, or system memory is more than 2048 MB.
    bool IsDeviceAbove2GB() const;
    double AdTimeExtraForUse() const { return AdTimeExtra; }
    bool IsInterstitialLoaded() const override;
    bool IsVideoLoaded() const override;
    bool IsRewardedInterstitialLoaded() const override;
    bool IsAppOpenLoaded() const override;
    bool IsSplashInterstitialLoaded() const override;

    // Loading.
    /// Starts the loading routine: the wait for the networks, then StartRequestingAds.
    void StartLoadingAds() override;
    /// One pass over AdsLoadingOrder.
    platform::Routine StartRequestingAds();
    /// Makes an object named `timerName` that runs `FinishedCallBack` after `_time` s.
    void StartRequestTimeOut(std::string_view timerName, int _time,
                             std::function<void()> FinishedCallBack);

    // Showing.
    void ShowSplashAd(int sessionnumber, bool serverValue) override;
    /// Sets IsSplashAdShown (a timed call 1 s after the splash step).
    void SplashAdIsShown();
    void ShowAppOpen() override;
    void ShowBanners(BannerType bannerType, BannerPosition bannerPosition,
                     BannerPosition mrecPosition) override;
    void ShowBanner(bool status, BannerPosition adPosition);
    void ShowSqaureBanner(bool status, BannerPosition adPosition);
    void HideBanner();
    void HideSqaureBanner();
    void ShowIntersitial(std::string_view placement, InterstitialType type, bool _withtimer,
                         bool _resettimer) override;
    void ShowRewardedVideo(std::string_view Placement,
                           std::function<void()> RewardCallBack) override;
    void ShowRewardedInterstitial(std::string_view Placement,
                                  std::function<void()> RewardCallBack) override;
    void ShowOnlyMaxInterstitialForApplicationPauseAD(std::string_view placement) override;
    void ShowOnlyMaxRewardedVideoForApplicationPauseAD(
        std::string_view Placement, std::function<void()> RewardCallBack) override;

    // The interstitial timer.
    void ResetTimerOnStartAdTime() override;
    void ResetAdTimer();

    // The ports.
    double AdTimeExtraNow() const override { return AdTimeExtra; }
    bool IsSplashAdShownNow() const override;
    bool DeviceAbove2GBSwitch() const override { return DeviceAbove2GB; }
    AdMobManagerStartPort* AdmobManagerForStart() override { return AdmobManager.get(); }
    MaxManagerStartPort* MaxManagerForStart() override { return maxAds.get(); }
    bool IsAdShowingNow() const override { return IsAdShowing(engine()); }
    bool IsAdsRemovedNow() const override { return IsAdsRemoved(engine()); }
    bool IsMaxVideoLoaded() const override;
    bool IsMaxInterstitialLoaded() const override;

    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    struct Entry;
    platform::Routine LoadWhenNetworksAreUp();
    Entry EntryFor(KorvaneMediation::AdsLoadingOrder order);
    bool CurrentAnswered() const;
    /// Refused for every interstitial-like request: removed, review, small device, showing.
    bool InterstitialGatesClosed() const;
    /// Refused for every rewarded request: review, small device, showing.
    bool RewardedGatesClosed() const;
    int SystemMemory() const;
    bool ReviewBool() const;
    double AdTime() const;

    // The loading loop's current wait.
    uint64_t waitSerial_ = 0;
    bool timedOut_ = false;
    std::function<bool()> currentAnswered_;
};

}  // namespace KorvaneMediation
