// application_pause_ad_script.h: the resume ad. When the player returns to the app (not when it
// leaves), and no ad is on screen, it shows the first that applies:
//   1. a rewarded ad that pays 10 coins (the second network's rewarded video, else the first
//      network's rewarded interstitial), announced by BeforeRIPanel for 2 game seconds, from the
//      second session on and at most once per RewardedInterTimer seconds of game time;
//   2. the second network's interstitial (same conditions, the interstitial loaded instead);
//   3. the splash interstitial; 4. an app-open ad.
// The rewarded and second-network choices need EnableMaxApplicationAds and a RewardedInterTimer of
// 0 or more. Only the rewarded choice restarts RITimer. The coins are paid only by the reward
// callback, which then shows AfterRIPanel for 2 game seconds and refreshes the main menu's coin
// text when the menu is loaded.
#pragma once

#include "kit/ads/pause_ads_port.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace KorvaneMediation {

class SDKManager;

class ApplicationPauseADScript : public platform::Component {
public:
    /// The coin balance.
    static constexpr std::string_view kGoldKey = "_Gold";
    /// Coins the resume rewarded ad pays.
    static constexpr int kRewardCoins = 10;

    /// The kit, which holds the remote values read here and the ads manager.
    platform::Ref<SDKManager> sDKManager;
    /// Shown for the 2 seconds before the resume rewarded ad; may be empty.
    platform::Ref<platform::GameObject> BeforeRIPanel;
    /// Shown for 2 seconds after its reward; may be empty.
    platform::Ref<platform::GameObject> AfterRIPanel;
    /// Seconds of game time until a rewarded resume ad may show again.
    double RITimer = 0;
    /// RITimer has run out.
    bool CanShowRI = false;

    bool CanShowRewardedInterstitial() const;
    bool CanShowMaxInterstitial() const;
    /// Hides BeforeRIPanel and shows the rewarded ad; RITimer starts again.
    void ShowRewardedInterstitial();
    /// The reward: 10 coins, the menu's coin text, the after-reward panel.
    void RIReward();
    /// RITimer = RewardedInterTimer.
    void ResetAdTimer();
    /// Shows AfterRIPanel for 2 seconds of game time.
    void EnableAfterRIRewardPanel();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// The ads manager behind sDKManager, or nullptr.
    PauseAdsPort* Ads() const;
    bool CanShow(bool loaded) const;
    void HideAfterRIPanel();
};

}  // namespace KorvaneMediation
