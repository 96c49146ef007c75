/*
 * Builds a small tree of ad objects in an engine and wires it by hand. The SDK manager sits at the
 * root, the ads manager below it, one object per network below that, and one child object per ad
 * format below its network. Formats are created first, then the managers that refer to them, and
 * the managers' Awake runs again once the references are set. The returned kit holds bare pointers
 * to components created through the engine, so it must not be used after the engine is gone.
 */
#include "support/ads_kit.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ads_test {

using namespace KorvaneMediation;

// The reward comes before the close, so an ad left to run its course has earned its reward when it
// closes. Callers that shorten the times should keep that order.
platform::AdBehaviour Quick() {
    platform::AdBehaviour a;
    a.load = {platform::Outcome::Succeed, platform::Latency::Frames(1)};
    a.show = {platform::Outcome::Succeed, platform::Latency::Frames(1)};
    a.rewardAfterSeconds = 0.5;
    a.closeAfterSeconds = 1.0;
    a.closeButtonAfterSeconds = 0;
    return a;
}

namespace {

// Works for any component with public `IsUsing` and `adName`. Both are set after AddComponent, so
// whatever the component does while being added runs before they have these values.
template <class T>
T& Format(platform::Engine& engine, platform::GameObject& parent, const char* name) {
    platform::GameObject& object = engine.CreateObject(name);
    object.transform().SetParent(&parent.transform());
    T& format = object.AddComponent<T>();
    format.IsUsing = true;
    format.adName = name;
    return format;
}

}  // namespace

AdsKit BuildAdsKit(platform::Engine& engine) {
    AdsKit kit;
    platform::GameObject& root = engine.CreateObject("KorvaneMediation");
    kit.sdk = &root.AddComponent<SDKManager>();
    platform::GameObject& adsObject = engine.CreateObject("AdsManager");
    adsObject.transform().SetParent(&root.transform());
    platform::GameObject& admobObject = engine.CreateObject("AdMobManager");
    admobObject.transform().SetParent(&adsObject.transform());
    platform::GameObject& maxObject = engine.CreateObject("MaxManager");
    maxObject.transform().SetParent(&adsObject.transform());

    auto& appOpen = Format<AdmobAppOpenScript>(engine, admobObject, "Admob AppOpen");
    auto& banner = Format<AdmobBannerScript>(engine, admobObject, "Admob Banner");
    auto& square = Format<AdmobSqaureBannerScript>(engine, admobObject, "Admob Sqaure Banner");
    auto& inter = Format<AdmobIntersititialScript>(engine, admobObject, "Admob Interstitial");
    // The splash ad has the same type as the interstitial; only its name and the manager reference
    // it is assigned to tell the two apart.
    auto& splash = Format<AdmobIntersititialScript>(engine, admobObject, "Admob Splash");
    auto& rewarded = Format<AdmobRewardedVideoScript>(engine, admobObject, "Admob Rewarded");
    auto& rewardedInter =
        Format<AdmobRewardedInterstitialScript>(engine, admobObject, "Admob Rewarded Inter");
    auto& maxBanner = Format<MaxBannerScript>(engine, maxObject, "Max Banner");
    auto& maxSquare = Format<MaxSqaureBannerScript>(engine, maxObject, "Max Mrec");
    auto& maxInter = Format<MaxIntersititialScript>(engine, maxObject, "Max Interstitial");
    auto& maxRewarded = Format<MaxRewardedVideoScript>(engine, maxObject, "Max Rewarded");
    // This is the only format given its identifier directly, and it has to be set before the
    // manager's Awake at the end.
    maxSquare.ADID = "0123456789abcdef";

    kit.admob = &admobObject.AddComponent<AdMobManager>();
    kit.admob->appOpenScript = platform::RefTo(appOpen);
    kit.admob->bannerScript = platform::RefTo(banner);
    kit.admob->sqaureBannerScript = platform::RefTo(square);
    kit.admob->intersititialScript = platform::RefTo(inter);
    kit.admob->splashInterstitialScript = platform::RefTo(splash);
    kit.admob->rewardedVideoScript = platform::RefTo(rewarded);
    kit.admob->rewardedInterstitialScript = platform::RefTo(rewardedInter);
    kit.max = &maxObject.AddComponent<MaxManager>();
    kit.max->maxBannerScript = platform::RefTo(maxBanner);
    kit.max->maxSqaureBannerScript = platform::RefTo(maxSquare);
    kit.max->maxIntersititialScript = platform::RefTo(maxInter);
    kit.max->maxRewardedVideoScript = platform::RefTo(maxRewarded);
    kit.ads = &adsObject.AddComponent<AdsManager>();
    kit.ads->sDKManager = platform::RefTo(*kit.sdk);
    kit.ads->AdmobManager = platform::RefTo(*kit.admob);
    kit.ads->maxAds = platform::RefTo(*kit.max);
    kit.ads->AdRequestTimeOutValue = 2;
    // The SDK manager and the ads manager refer to each other. The SDK manager is created first,
    // so its half of the link has to wait until the ads manager exists.
    kit.sdk->adsManager = platform::RefTo(*kit.ads);
    // AddComponent woke the managers before their references were set: fill the identifiers.
    kit.admob->Awake();
    kit.max->Awake();
    return kit;
}

}  // namespace ads_test
