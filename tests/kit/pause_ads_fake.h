// pause_ads_fake.h: an ads manager that records every show request with its game time and
// answers the loaded queries from its fields, for the timed and resume ads' tests. A rewarded
// request keeps its callback, so a test decides whether the reward comes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/ads/pause_ads_port.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/engine.h"

namespace kit_test {

// Implements both ports on one object, so requests made through either land in the same list in
// the order they came. No ad is ever shown: a show call only leaves a record, and the queries
// answer from fields the test sets.
class FakePauseAds : public KorvaneMediation::AdsManagerStartPort,
                     public KorvaneMediation::PauseAdsPort {
public:
    struct Request {
        std::string call;
        std::string placement;
        // Game time in seconds, taken from the engine when the request is made.
        double time = 0;
    };
    std::vector<Request> requests;
    // Holds the callback of the latest rewarded request from either rewarded call of PauseAdsPort;
    // a newer request replaces it. It is empty until the first one, and calling it then throws.
    std::function<void()> lastReward;

    // Everything starts as false, so a test turns on only the ads it wants to be available.
    bool adShowing = false, adsRemoved = false;
    bool rewardedInterstitial = false, maxVideo = false, maxInterstitial = false;
    bool splash = false, appOpen = false;

    // The placement is copied into the record because a string_view may not outlive the call.
    void Note(std::string call, std::string_view placement = {}) {
        requests.push_back({std::move(call), std::string(placement), engine().time().time()});
    }
    // Gives one text per request for easy comparison: a call with a placement is joined by a
    // space, and one without stands alone, such as "AppOpen". An empty placement therefore looks
    // the same as none.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const Request& r : requests)
            out.push_back(r.placement.empty() ? r.call : r.call + " " + r.placement);
        return out;
    }

    // PauseAdsPort.
    bool IsAdShowingNow() const override { return adShowing; }
    bool IsAdsRemovedNow() const override { return adsRemoved; }
    bool IsRewardedInterstitialLoaded() const override { return rewardedInterstitial; }
    bool IsMaxVideoLoaded() const override { return maxVideo; }
    bool IsMaxInterstitialLoaded() const override { return maxInterstitial; }
    bool IsSplashInterstitialLoaded() const override { return splash; }
    bool IsAppOpenLoaded() const override { return appOpen; }
    void ShowRewardedInterstitial(std::string_view placement,
                                  std::function<void()> callback) override {
        // The reward is kept and not given, so a test can also play a user who closes the ad
        // early.
        Note("RewardedInterstitial", placement);
        lastReward = std::move(callback);
    }
    void ShowOnlyMaxRewardedVideoForApplicationPauseAD(std::string_view placement,
                                                       std::function<void()> callback) override {
        Note("MaxRewarded", placement);
        lastReward = std::move(callback);
    }
    void ShowOnlyMaxInterstitialForApplicationPauseAD(std::string_view placement) override {
        Note("MaxInterstitial", placement);
    }
    void ShowSplashAd(int session, bool serverValue) override {
        // Both arguments go into the call text, as there is no placement: session 3 with a true
        // server value reads "Splash 3 true".
        Note("Splash " + std::to_string(session) + (serverValue ? " true" : " false"));
    }
    void ShowAppOpen() override { Note("AppOpen"); }

    // AdsManagerStartPort (the start-up is not run in these tests).
    void StartLoadingAds() override {}
    void ResetTimerOnStartAdTime() override {}
    bool DeviceAbove2GBSwitch() const override { return true; }
    // No network managers stand behind this fake, so callers get null from both of these.
    KorvaneMediation::AdMobManagerStartPort* AdmobManagerForStart() override { return nullptr; }
    KorvaneMediation::MaxManagerStartPort* MaxManagerForStart() override { return nullptr; }
    void ShowBanners(KorvaneMediation::BannerType, KorvaneMediation::BannerPosition,
                     KorvaneMediation::BannerPosition) override {}
    // The options are spelled out in a fixed order, so a mediation request with timer and reset at
    // placement "X" reads "Interstitial mediation timer reset X". Any type other than Mediation is
    // written as "admob".
    void ShowIntersitial(std::string_view placement, KorvaneMediation::InterstitialType type,
                         bool withTimer, bool resetTimer) override {
        Note(std::string("Interstitial") +
                 (type == KorvaneMediation::InterstitialType::Mediation ? " mediation" : " admob") +
                 (withTimer ? " timer" : "") + (resetTimer ? " reset" : ""),
             placement);
    }
    bool IsInterstitialLoaded() const override { return false; }
    // Unlike the rewarded calls above, this one leaves no record and drops its callback, so a
    // request made through it cannot be seen by a test.
    void ShowRewardedVideo(std::string_view, std::function<void()>) override {}
    bool IsVideoLoaded() const override { return false; }
    double AdTimeExtraNow() const override { return 0; }
    bool IsSplashAdShownNow() const override { return true; }
};

}  // namespace kit_test
