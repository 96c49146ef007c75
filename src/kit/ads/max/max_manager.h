// max_manager.h: the second ad network, a mediation SDK: its start-up, its debugger panel and its
// four format scripts (banner, medium rectangle, interstitial, rewarded video). Every operation
// forwards to its format and does nothing, or answers false, when the format is absent or not in
// use. Its loaded tests also need the SDK to be initialised; its any-answer tests answer true for
// a format not in use.
//
// The SDK key and the ad-unit identifiers the scene leaves empty come from the services'
// settings (the key is a secret: never logged, never a scene value).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/ads/max/max_banner_view_script.h"
#include "kit/ads/max/max_full_screen_script.h"
#include "kit/facade/kit_enums.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/component.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}

namespace KorvaneMediation {

class MaxManager : public platform::Component, public MaxManagerStartPort {
public:
    /// The app's SDK key with the network.
    std::string MaxSdkKey;
    platform::Ref<MaxBannerScript> maxBannerScript;
    platform::Ref<MaxSqaureBannerScript> maxSqaureBannerScript;
    platform::Ref<MaxIntersititialScript> maxIntersititialScript;
    platform::Ref<MaxRewardedVideoScript> maxRewardedVideoScript;
    /// The on-screen panel whose button opens the SDK's mediation debugger.
    platform::Ref<platform::GameObject> MaxDebuggerCanvas;
    /// The debugger panel is active and the debugger opens after initialisation.
    bool ShowMaxDebugger = false;

    /// Starts the SDK; MaxMediationIsInitialized follows its initialised event. A failing start
    /// is reported once as "Error On MaxSdk.InitializeSdk: ".
    void InitializeMaxMediation() override;
    /// The device's advertising identifier, or "" when the host's service fails.
    std::string GetAndroidAdvertiserId();
    /// Opens the mediation debugger when ShowMaxDebugger is on (the panel's button).
    void OpenMaxDebbuger();

    void LoadBanner(BannerSize _bs);
    void ShowBanner(platform::MediationViewPosition bannerPosition, bool usefixedposition,
                    platform::Vec2 fixedposition);
    void HideBanner();
    bool IsBannerLoaded() const;
    bool IsAnyBannerCallBackReceived() const;
    bool IsUsingBanner() const;

    void LoadMRecAds();
    void ShowSquareBanner(platform::MediationViewPosition MrecPosition, bool usefixedposition,
                          platform::Vec2 fixedposition);
    void HideSquareBanner();
    bool IsSqaureBannerLoaded() const;
    bool IsAnySqaureBannerCallBackReceived() const;
    bool IsUsingSqaureBanner() const;

    void LoadInterstitial();
    void ShowInterstitial(std::string_view placement);
    bool IsInterstitialLoaded() const;
    bool IsAnyInterstitialCallBackReceived() const;
    bool IsUsingInterstitial() const;

    void LoadRewardedAd();
    void ShowRewardedAd(std::string_view placement, std::function<void()> _action);
    bool IsVideoLoaded() const;
    bool IsAnyRewardedVideoCallBackReceived() const;
    bool IsUsingRewardedVideo() const;

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void OnSdkInitialized();
    bool Initialized() const;
};

}  // namespace KorvaneMediation
