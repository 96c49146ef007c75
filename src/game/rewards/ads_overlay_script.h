// ads_overlay_script.h: the game's general ad placements: the rewarded videos that skip a lost
// level, revive the player, give free coins or bullets, and the interstitials at the end of a
// mission, on the pause screen and on other buttons.
//
// Each scene that needs them has one; the first alive is `Instance`. Every request goes through
// the facade, and every reward runs only from the facade's reward callback (a completed video),
// once per video. A callback that outlives this object does nothing; one that outlives the
// mission (a late free-bullets reward) finds no mission manager and does nothing.
#pragma once

#include "game/core/mission_ports.h"
#include "platform/engine/class_level.h"

namespace platform {
class Button;
}

namespace game::core {
class AddtiveScript;
class GameAnalyticsHandler;
}  // namespace game::core

namespace game::rewards {

class AdsOverlayScript : public core::AdsOverlayPort {
public:
    struct ClassState {
        /// The scene's overlay (the first one alive).
        platform::Ref<AdsOverlayScript> Instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The mission loader in use, and those of the 40-level and the 60-level mission sets.
    platform::Ref<core::AddtiveScript> addtiveScript, oldaddtiveScript, newaddtiveScript;
    /// The defeat screen's skip-level button.
    platform::Ref<platform::Button> defeatClaimBtn;
    platform::Ref<core::GameAnalyticsHandler> gameAnalyticsHandler;

    // Rewarded placements and their rewards.
    /// Defeat screen: skip the lost level ("OnDefeatSkipBtn"), one request per defeat screen.
    void OnDefeatClaimBtn();
    void OnDefeatClaimBtn_Process();
    /// Revive countdown: "OnRevive"; the reward revives through the countdown.
    void OnChanceClaimBtn();
    void OnChanceClaimBtn_Process();
    /// Main menu: 1000 coins ("OnFreeGoldVideo").
    void OnFreeGoldVideo() override;
    void OnFreeGoldVideo_Process();
    /// Coin pack: 1000 coins ("OnCoinPack").
    void ShowVideoRewards_CoinPack();
    void ShowVideoRewards_CoinPack_Process();
    /// In a mission: 3 more bullets ("MoreBullets").
    void WatchAdForMoreBullets();
    void WatchAdForMoreBullets_Process();

    // Interstitial placements (always the mediation network's).
    void GameEnd_Call_ShowAds() override;
    void PauseBtn_Call_ShowAds();
    void PauseHome_Call_ShowAds();
    void Call_ShowAds();
    /// Play buttons: the facade decides from the stored level whether one is due.
    void PlayGame_Call_ShowAds();

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// Asks the facade for a rewarded video whose reward calls `process` on this overlay.
    void Rewarded(std::string_view placement, void (AdsOverlayScript::*process)());
    void Interstitial(std::string_view placement, bool withTimer, bool resetTimer);
};

}  // namespace game::rewards
