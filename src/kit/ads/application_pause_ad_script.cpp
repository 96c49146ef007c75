/*
 * Turns a return to the app into at most one ad request. Update runs a countdown, and
 * OnApplicationPause combines it with the kit's settings, the stored session number and the loaded
 * ads to take the first branch that applies. The rewarded branch works in two steps: a panel and a
 * delayed call by name, then the request itself, which looks at the loaded ads again. The reward
 * comes back through a callback that stores the coins before it touches the menu or the panel.
 */
#include "kit/ads/application_pause_ad_script.h"

#include <exception>
#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/startup/sdk_manager.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

namespace {

/// The main menu's component and its coin-text refresh, reached by name: the kit does not see
/// the game.
constexpr std::string_view kMainMenuType = "MainMenuManager_script";
constexpr std::string_view kSetGoldText = "SetGoldTextValue";

// Only the first matching component on an active object gets the message. Without one nothing
// happens, and the stored balance is unaffected.
void RefreshMenuGold(platform::Engine& engine) {
    for (const auto& object : engine.objects()) {
        if (!object->alive() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (component->TypeName() == kMainMenuType) {
                component->SendMessage(kSetGoldText);
                return;
            }
    }
}

}  // namespace

void ApplicationPauseADScript::Fields(platform::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("BeforeRIPanel", BeforeRIPanel);
    v("AfterRIPanel", AfterRIPanel);
}

void ApplicationPauseADScript::Awake() {
    if (platform::GameObject* panel = BeforeRIPanel.get()) panel->SetActive(false);
    if (platform::GameObject* panel = AfterRIPanel.get()) panel->SetActive(false);
}

// Gives nullptr when the kit is gone, its ads manager is empty or the manager does not implement
// the port, so callers test the result before use.
PauseAdsPort* ApplicationPauseADScript::Ads() const {
    SDKManager* kit = sDKManager.get();
    return kit ? dynamic_cast<PauseAdsPort*>(kit->adsManager.get()) : nullptr;
}

void ApplicationPauseADScript::Update() {
    // The timer starts at 0 and keeps falling below it, so CanShowRI turns true on the first frame
    // and stays true until RITimer is set again. With 30 set, it returns once the frame times add
    // up to 30 s.
    RITimer -= engine().time().deltaTime();
    CanShowRI = RITimer <= 0;
}

bool ApplicationPauseADScript::CanShow(bool loaded) const {
    const SDKManager* kit = sDKManager.get();
    const PauseAdsPort* ads = Ads();
    // Shared by the rewarded and the second network's interstitial choice. A negative
    // RewardedInterTimer switches both off, the first session shows neither, and removed ads block
    // the rewarded choice here too.
    return kit && ads && loaded && kit->EnableMaxApplicationAds && CanShowRI &&
           kit->RewardedInterTimer >= 0 && SDKManager::SeassionNumber(engine().prefs()) >= 2 &&
           !ads->IsAdsRemovedNow();
}

bool ApplicationPauseADScript::CanShowRewardedInterstitial() const {
    const PauseAdsPort* ads = Ads();
    return ads && CanShow(ads->IsRewardedInterstitialLoaded() || ads->IsMaxVideoLoaded());
}

bool ApplicationPauseADScript::CanShowMaxInterstitial() const {
    const PauseAdsPort* ads = Ads();
    return ads && CanShow(ads->IsMaxInterstitialLoaded());
}

void ApplicationPauseADScript::OnApplicationPause(bool paused) {
    if (paused || !sDKManager) return;
    PauseAdsPort* ads = Ads();
    // The showing flag stays on for 1 s after an ad closes, so a resume within that second starts
    // no further ad.
    if (!ads || ads->IsAdShowingNow()) return;
    // A rewarded ad already announced is on its way; a second resume meanwhile adds nothing.
    if (IsInvoking("ShowRewardedInterstitial")) return;
    AnalyticsManager::Of(engine()).ReportFailure(
        "ApplicationPauseADScript OnApplicationPause : ", [&] {
            if (CanShowRewardedInterstitial()) {
                if (platform::GameObject* panel = BeforeRIPanel.get()) panel->SetActive(true);
                Invoke("ShowRewardedInterstitial", 2.f);
            } else if (CanShowMaxInterstitial()) {
                // This branch and the two below leave RITimer alone. The last two also skip
                // CanShow, so they stay open in the first session and while the timer runs.
                ads->ShowOnlyMaxInterstitialForApplicationPauseAD("OnApplicationPauseMaxInter");
            } else if (ads->IsSplashInterstitialLoaded()) {
                ads->ShowSplashAd(3, true);
            } else if (ads->IsAppOpenLoaded()) {
                ads->ShowAppOpen();
            }
        });
}

void ApplicationPauseADScript::ShowRewardedInterstitial() {
    // Hidden before the early return below, so the panel does not stay up when the kit or its ads
    // manager has gone during the 2 s wait.
    if (platform::GameObject* panel = BeforeRIPanel.get()) panel->SetActive(false);
    const SDKManager* kit = sDKManager.get();
    PauseAdsPort* ads = Ads();
    if (!kit || !ads) return;
    // The callback holds a Ref instead of `this` because the ad can outlast the component; once
    // the component is gone, the callback does nothing.
    auto reward = [self = platform::RefTo(*this)] {
        if (ApplicationPauseADScript* script = self.get()) script->RIReward();
    };
    AnalyticsManager::Of(engine()).ReportFailure(
        "ApplicationPauseADScript ShowRewardedInterstitial : ", [&] {
            // Read again because the loaded ads can change during the announcement; a video that
            // is no longer loaded sends the request to the rewarded interstitial.
            if (ads->IsMaxVideoLoaded() && kit->EnableMaxApplicationAds)
                ads->ShowOnlyMaxRewardedVideoForApplicationPauseAD("OnAppPauseMaxReward", reward);
            else
                ads->ShowRewardedInterstitial("OnAppPauseReward", reward);
        });
    // Restarts when the request has been made, not when an ad opens or pays, so a request that was
    // refused without an answer also waits the full interval.
    RITimer = kit->RewardedInterTimer;
}

void ApplicationPauseADScript::RIReward() {
    platform::KeyValueStore& prefs = engine().prefs();
    // A missing key counts as 0: the first reward stores 10, and a balance of 40 becomes 50. The
    // store comes first so that the menu refresh runs with the new balance in place.
    prefs.SetInt(kGoldKey, prefs.GetInt(kGoldKey, 0) + kRewardCoins);
    RefreshMenuGold(engine());
    EnableAfterRIRewardPanel();
}

void ApplicationPauseADScript::ResetAdTimer() {
    if (const SDKManager* kit = sDKManager.get()) RITimer = kit->RewardedInterTimer;
}

void ApplicationPauseADScript::EnableAfterRIRewardPanel() {
    platform::GameObject* panel = AfterRIPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    // Drops a hide still pending from an earlier reward. With rewards at 0 s and 1.5 s the panel
    // closes at 3.5 s instead of 2 s.
    CancelInvoke("HideAfterRIPanel");
    Invoke("HideAfterRIPanel", 2.f);
}

void ApplicationPauseADScript::HideAfterRIPanel() {
    if (platform::GameObject* panel = AfterRIPanel.get()) panel->SetActive(false);
}

const platform::MethodTable& ApplicationPauseADScript::Methods() const {
    // Invoke, IsInvoking and CancelInvoke take these names as plain strings, so a rename on one
    // side only is not caught by the compiler.
    static const platform::MethodTable table{{
        platform::Method<&ApplicationPauseADScript::ShowRewardedInterstitial>(
            "ShowRewardedInterstitial"),
        platform::Method<&ApplicationPauseADScript::RIReward>("RIReward"),
        platform::Method<&ApplicationPauseADScript::ResetAdTimer>("ResetAdTimer"),
        platform::Method<&ApplicationPauseADScript::EnableAfterRIRewardPanel>(
            "EnableAfterRIRewardPanel"),
        platform::Method<&ApplicationPauseADScript::HideAfterRIPanel>("HideAfterRIPanel"),
    }};
    return table;
}

}  // namespace KorvaneMediation
