/*
 * Button handlers ask for an ad through a shared facade, and each rewarded placement pairs its
 * request with a _Process method that hands out the reward. Rewarded carries that method as a
 * member pointer into the facade's callback, so control comes back later, when the scene may have
 * changed; the _Process methods therefore look up the menu, countdown or mission at that moment.
 * Interstitial placements expect nothing back. Awake has to run before the skip reward, because it
 * picks the mission loader that reward uses.
 */
#include "game/rewards/ads_overlay_script.h"

#include "game/core/addtive_script.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/menus/main_menu_manager_script.h"
#include "game/rewards/chance_timeout_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace game::rewards {

using KorvaneMediation::CustomAdsScript;
using S = core::StringsScript;

namespace {
constexpr int kVideoCoins = 1000;
// Used for the in-mission reward only; the revive reward adds its own 3 in
// ChanceTimeout_Script::OnGetBullets, so changing this value leaves that one as it is.
constexpr int kVideoBullets = 3;

// Looked up at each use rather than cached; the result can be null, and every caller checks it.
CustomAdsScript* Facade(platform::Engine& engine) {
    return CustomAdsScript::Class(engine).Instance.get();
}
}  // namespace

void AdsOverlayScript::Fields(platform::FieldVisitor& v) {
    // A loader set through this field before Awake is replaced there by the old or new one.
    v("addtiveScript", addtiveScript);
    v("oldaddtiveScript", oldaddtiveScript);
    v("newaddtiveScript", newaddtiveScript);
    v("defeatClaimBtn", defeatClaimBtn);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
}

const platform::MethodTable& AdsOverlayScript::Methods() const {
    using T = AdsOverlayScript;
    // Built once and shared by all overlays. The _Process methods are left out because they are
    // reached by member pointer, not by name.
    static const platform::MethodTable table{{
        platform::Method<&T::OnDefeatClaimBtn>("OnDefeatClaimBtn"),
        platform::Method<&T::OnChanceClaimBtn>("OnChanceClaimBtn"),
        platform::Method<&T::OnFreeGoldVideo>("OnFreeGoldVideo"),
        platform::Method<&T::ShowVideoRewards_CoinPack>("ShowVideoRewards_CoinPack"),
        platform::Method<&T::WatchAdForMoreBullets>("WatchAdForMoreBullets"),
        platform::Method<&T::GameEnd_Call_ShowAds>("GameEnd_Call_ShowAds"),
        platform::Method<&T::PauseBtn_Call_ShowAds>("PauseBtn_Call_ShowAds"),
        platform::Method<&T::PauseHome_Call_ShowAds>("PauseHome_Call_ShowAds"),
        platform::Method<&T::Call_ShowAds>("Call_ShowAds"),
        platform::Method<&T::PlayGame_Call_ShowAds>("PlayGame_Call_ShowAds"),
    }};
    return table;
}

void AdsOverlayScript::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).Instance, *this);
    CustomAdsScript* facade = Facade(engine());
    // The choice is made once, so a later change of newLevels does not switch this overlay's
    // loader. Without a facade the old mission set is used.
    addtiveScript = facade && facade->newLevels ? newaddtiveScript : oldaddtiveScript;
}

void AdsOverlayScript::Rewarded(std::string_view placement, void (AdsOverlayScript::*process)()) {
    CustomAdsScript* facade = Facade(engine());
    if (!facade) return;
    // The callback holds a reference that is resolved when it runs, not a raw this, because the
    // scene can be unloaded while the video plays. Without a facade the function has already
    // returned, so neither video nor reward follows.
    platform::Ref<AdsOverlayScript> self = platform::RefTo(*this);
    facade->ShowRewardedVideo(placement, [self, process] {
        if (AdsOverlayScript* overlay = self.get()) (overlay->*process)();
    });
}

void AdsOverlayScript::Interstitial(std::string_view placement, bool withTimer, bool resetTimer) {
    if (CustomAdsScript* facade = Facade(engine()))
        facade->ShowIntersitial(placement, KorvaneMediation::InterstitialType::Mediation, withTimer,
                                resetTimer);
}

void AdsOverlayScript::OnDefeatClaimBtn() {
    if (platform::Button* button = defeatClaimBtn.get()) {
        if (!button->IsInteractable()) return;
        // Switched off before the request, so a second press stops at the check above and cannot
        // ask for another video. With no button assigned, the request goes out unguarded.
        button->SetInteractable(false);
    }
    Rewarded(S::ShowReward_OnDefeatSkipBtn, &AdsOverlayScript::OnDefeatClaimBtn_Process);
}

void AdsOverlayScript::OnDefeatClaimBtn_Process() {
    if (core::AddtiveScript* loader = addtiveScript.get()) loader->GoingToNextLevelAfterVideo();
    if (core::GameAnalyticsHandler* reporter = gameAnalyticsHandler.get())
        reporter->PauseScreenAnalytics("SkipButton");
}

void AdsOverlayScript::OnChanceClaimBtn() {
    Rewarded(S::ShowReward_OnRevive, &AdsOverlayScript::OnChanceClaimBtn_Process);
}

void AdsOverlayScript::OnChanceClaimBtn_Process() {
    // The revive itself belongs to the countdown, which also checks that the mission is still
    // running.
    if (ChanceTimeout_Script* countdown = ChanceTimeout_Script::Class(engine()).Instance.get())
        countdown->OnGetBullets();
}

void AdsOverlayScript::OnFreeGoldVideo() {
    Rewarded(S::ShowReward_OnFreeGoldVideo, &AdsOverlayScript::OnFreeGoldVideo_Process);
    // Reports the press, not the reward: it is sent whether or not a video is shown or completed.
    if (core::GameAnalyticsHandler* reporter = gameAnalyticsHandler.get())
        reporter->SendActions({"MainMenu", "FreeGoldButton"});
}

void AdsOverlayScript::OnFreeGoldVideo_Process() {
    // The coins go into the stored gold before the menu is looked up, so they are kept even when
    // the menu no longer exists; only the refresh is skipped.
    engine().prefs().AddInt(S::Pref_Gold, kVideoCoins);
    if (auto* menu = menus::MainMenuManager_script::Class(engine()).instance.get())
        menu->RewardedVideo_Process();
}

void AdsOverlayScript::ShowVideoRewards_CoinPack() {
    Rewarded(S::ShowReward_OnCoinPack, &AdsOverlayScript::ShowVideoRewards_CoinPack_Process);
}

void AdsOverlayScript::ShowVideoRewards_CoinPack_Process() {
    engine().prefs().AddInt(S::Pref_Gold, kVideoCoins);
    // Same amount as the free-gold reward, but here the menu only has its gold text updated.
    if (auto* menu = menus::MainMenuManager_script::Class(engine()).instance.get())
        menu->SetGoldTextValue();
}

void AdsOverlayScript::WatchAdForMoreBullets() {
    Rewarded(S::ShowReward_MoreBullets, &AdsOverlayScript::WatchAdForMoreBullets_Process);
}

void AdsOverlayScript::WatchAdForMoreBullets_Process() {
    core::GameManager* session = core::GameManager::Class(engine()).instance.get();
    if (!session) return;
    // Bullets belong to the running mission and are not stored: with 2 left the player has 5, and
    // the text is then refreshed to match.
    session->TotalBullets += kVideoBullets;
    session->SetBulletText();
}

void AdsOverlayScript::GameEnd_Call_ShowAds() {
    Interstitial(S::GameEnd_Call_ShowAds, false, false);
}

void AdsOverlayScript::PauseBtn_Call_ShowAds() {
    Interstitial(S::PauseBtn_Call_ShowAds, false, false);
}

void AdsOverlayScript::PauseHome_Call_ShowAds() {
    Interstitial(S::PauseHome_Call_ShowAds, false, false);
    // Sent for every press, even when no facade was there to take the request.
    if (core::GameAnalyticsHandler* reporter = gameAnalyticsHandler.get())
        reporter->Send_LevelActions({"InterstitialAd", "HomeButton_PauseScreen"});
}

void AdsOverlayScript::Call_ShowAds() {
    // The one interstitial placement here that passes true for both the timer and its reset.
    Interstitial(S::Call_ShowAds, true, true);
}

void AdsOverlayScript::PlayGame_Call_ShowAds() {
    // Bypasses Interstitial because the facade makes the decision itself; a player with no stored
    // level counts as level 0.
    if (CustomAdsScript* facade = Facade(engine()))
        facade->ShowAdOnPlayButtonSenario(engine().prefs().GetInt(S::Pref_LevelNumber, 0));
}

}  // namespace game::rewards
