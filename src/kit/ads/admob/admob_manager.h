// admob_manager.h: the first ad network: its start-up and its seven format scripts (app-open,
// banner, square banner, interstitial, splash interstitial, rewarded video, rewarded
// interstitial). Every operation forwards to its format and does nothing, or answers false,
// when that format is absent or not in use; the any-answer tests answer true for a format not in
// use, so the ads manager's loading order never waits for it.
//
// Ad-unit identifiers that the scene leaves empty come from the services' settings; in testing
// mode every format takes the network's published test identifier instead.
#pragma once

#include "kit/ads/admob/admob_app_open_script.h"
#include "kit/ads/admob/admob_banner_view_script.h"
#include "kit/ads/admob/admob_intersititial_script.h"
#include "kit/ads/admob/admob_rewarded_interstitial_script.h"
#include "kit/ads/admob/admob_rewarded_video_script.h"
#include "kit/facade/kit_enums.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/component.h"
#include "platform/math/vector.h"
#include "platform/services/first_ad_network.h"

namespace KorvaneMediation {

class AdMobManager : public platform::Component, public AdMobManagerStartPort {
public:
    platform::Ref<AdmobAppOpenScript> appOpenScript;
    platform::Ref<AdmobBannerScript> bannerScript;
    platform::Ref<AdmobSqaureBannerScript> sqaureBannerScript;
    platform::Ref<AdmobIntersititialScript> intersititialScript;
    platform::Ref<AdmobIntersititialScript> splashInterstitialScript;
    platform::Ref<AdmobRewardedVideoScript> rewardedVideoScript;
    platform::Ref<AdmobRewardedInterstitialScript> rewardedInterstitialScript;

    /// Starts the network; AdmobIsInitialized follows its completion (main thread, via the
    /// dispatcher). A failing start is reported once as "Error On MobileAds.Initialize: ".
    void InitializeAdmob() override;
    /// Replaces every format's ADID with the network's test identifier.
    void SetAdIDs();

    void ShowSplashInterstitial(std::string_view placement);
    bool IsSplashInterstitialLoaded() const;
    bool IsUsingSplashInterstitial() const;

    void LoadOpenAd();
    void ShowOpenAd();
    bool IsAppOpenLoaded() const;
    bool IsUsingAppOpen() const;

    void LoadBanner(BannerSize _bs);
    void ShowBanner(platform::FirstAdPosition adPosition, bool usefixedposition,
                    platform::Vec2 fixedposition);
    void HideBanner();
    bool IsBannerLoaded() const;
    bool IsAnyBannerCallBackReceived() const;
    bool IsUsingBanner() const;

    void LoadSqaureBanners();
    void ShowSquareBanner(platform::FirstAdPosition adPosition, bool usefixedposition,
                          platform::Vec2 fixedposition);
    void HideSquareBanner();
    bool IsSqaureBannerLoaded() const;
    bool IsAnySqaureBannerCallBackReceived() const;
    bool IsUsingSqaureBanner() const;

    void RequestInterstitial();
    void ShowInterstitial(std::string_view placement);
    bool IsInterstitialLoaded() const;
    bool IsAnyInterstitialCallBackReceived() const;
    bool IsUsingInterstitial() const;

    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo(std::string_view placement, std::function<void()> _action);
    bool IsVideoLoaded() const;
    bool IsAnyRewardedVideoCallBackReceived() const;
    bool IsUsingRewardedVideo() const;

    void LoadRewardedInterstitial();
    void ShowRewardedInterstitial(std::string_view placement, std::function<void()> _action);
    bool IsRewardedInterstitialLoaded() const;
    bool IsAnyRewardedInterstitialCallBackReceived() const;
    bool IsUsingRewardedIntersitial() const;

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void OnInitializationComplete(const platform::FirstAdInitStatus& status);
    /// Fills empty ad-unit identifiers from the settings (production) or sets them all (test).
    void AssignAdIDs(bool test);
};

}  // namespace KorvaneMediation
