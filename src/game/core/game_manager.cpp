/*
 * Runs one mission from setup to payout. Awake picks the mission set and resets the kill counters,
 * Start clears the class-level end flags, and Update keeps the camera and aim controls in step
 * with the firing system. The refresh methods put the public counters on screen, and SetBulletText
 * also opens the revive panel when bullets run out. GameCompelteWin, GameCompelteDefeat and
 * HostageLose move ending_ on from None, which blocks a second ending, and queue their later steps
 * by name through Invoke. Those steps read IsWin, so it must be settled before the timers fire.
 */
#include "game/core/game_manager.h"

#include <string>

#include "game/core/audio_manager.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/animation/animation_player.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/indicators/indicators.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::core {

using KorvaneMediation::CustomAdsScript;
using platform::GameObject;
using platform::Ref;

namespace {

// A link that yields null is skipped, so a scene may leave out any object passed here.
void Show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// Tests activeInHierarchy, so a panel that is itself on but sits under a hidden parent counts as
// not shown, as does a missing one.
bool IsShown(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

void SetText(const Ref<platform::Text>& text, std::string value) {
    if (platform::Text* t = text.get()) t->text = std::move(value);
}

// Can be null, so callers test the result and treat a missing facade like a flag that is off.
CustomAdsScript* Facade(platform::Engine& engine) {
    return CustomAdsScript::Class(engine).Instance.get();
}

}  // namespace

// Covers the scene links and tunable numbers. Run-time state such as TotalKills, UnlimitedBullets,
// IsWin and SlomoMode is not visited; Awake or the mission itself sets it.
void GameManager::Fields(platform::FieldVisitor& v) {
    v("TotalBullets", TotalBullets);
    v("TotalEnemys", TotalEnemys);
    v("EnemysLeft", EnemysLeft);
    v("MissionWinMoney", MissionWinMoney);
    v("MissionLoseMoney", MissionLoseMoney);
    v("HeadShotMultiplier", HeadShotMultiplier);
    v("ExplotionMultiplier", ExplotionMultiplier);
    v("Wlooptime", Wlooptime);
    v("Llooptime", Llooptime);
    v("playerMovement", playerMovement);
    v("firingSystem", firingSystem);
    v("back", back);
    v("Gun", Gun);
    v("CancelAimButton", CancelAimButton);
    v("AutoMoveSides", AutoMoveSides);
    v("EnemyText", EnemyText);
    v("EnemyTextBase", EnemyTextBase);
    v("BulletText", BulletText);
    v("LevelText", LevelText);
    v("BulletUnlimitedIcon", BulletUnlimitedIcon);
    v("MoreBulletsBtnGameplay", MoreBulletsBtnGameplay);
    v("HeadShot", HeadShot);
    v("HeadShotSounds", HeadShotSounds);
    v("RewardMultiplierObj", RewardMultiplierObj);
    v("RewardClaimBtn", RewardClaimBtn);
    v("RewardOutline", RewardOutline);
    v("BigRewardImg", BigRewardImg);
    v("RewardImg", RewardImg);
    v("NewClaimImg", NewClaimImg);
    v("NewOutline", NewOutline);
    v("NewBigRewardImg", NewBigRewardImg);
    v("NewRewardImg", NewRewardImg);
    v("PlayerCanves", PlayerCanves);
    v("MainPanal", MainPanal);
    v("ScreenLockerPanal", ScreenLockerPanal);
    v("MainPanalSettings", MainPanalSettings);
    v("WinPanalObj", WinPanalObj);
    v("WinVFXPanalObj", WinVFXPanalObj);
    v("LosePanalObj", LosePanalObj);
    v("LoseVFXPanalObj", LoseVFXPanalObj);
    v("GunCameraObj", GunCameraObj);
    v("BackCameraObj", BackCameraObj);
    v("ChancePanal", ChancePanal);
    v("HostageLosePanal", HostageLosePanal);
    v("GamplayUI", GamplayUI);
    v("HUDUI", HUDUI);
    v("FireButton", FireButton);
    v("InGameCameras", InGameCameras);
    v("WKills", WKills);
    v("WHeadShot", WHeadShot);
    v("WMoney", WMoney);
    v("WHeaderMoney", WHeaderMoney);
    v("LKills", LKills);
    v("LHeadShot", LHeadShot);
    v("LMoney", LMoney);
    v("LHeaderMoney", LHeaderMoney);
    v("WinVoices", WinVoices);
    v("LoseVoices", LoseVoices);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
    v("OldMissionLoader", OldMissionLoader);
    v("oldWinpanelUI", oldWinpanelUI);
    v("oldLosepanelUI", oldLosepanelUI);
    v("NewMissionLoader", NewMissionLoader);
    v("newwinpanelUI", newwinpanelUI);
    v("newLosepanelUI", newLosepanelUI);
    v("winPanelNormalUI", winPanelNormalUI);
    v("winPanelNormalUINew", winPanelNormalUINew);
    v("winPanelTestUI", winPanelTestUI);
    v("winPanelTestUINew", winPanelTestUINew);
    v("losePanelNormalUI", losePanelNormalUI);
    v("losePanelNormalUINew", losePanelNormalUINew);
    v("losePanelTestUI", losePanelTestUI);
    v("losePanelTestUINew", losePanelTestUINew);
}

void GameManager::Awake() {
    CustomAdsScript* facade = Facade(engine());
    // Without a facade the old mission set is used. The set not chosen is not switched off here,
    // so the scene has to start with both hidden.
    if (facade && facade->newLevels) {
        Show(NewMissionLoader, true);
        Show(newwinpanelUI, true);
        Show(newLosepanelUI, true);
    } else {
        Show(OldMissionLoader, true);
        Show(oldWinpanelUI, true);
        Show(oldLosepanelUI, true);
    }
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
    TotalKills = 0;
    TotalHeadShots = 0;
    TotalExplotionShots = 0;
    const int level = engine().prefs().GetInt(StringsScript::Pref_LevelNumber, 0);
    SetText(LevelText, std::to_string(level));
    // A missing level number reads as 0 and therefore also gives unlimited bullets. From level 6
    // on, only the facade's flag does.
    UnlimitedBullets = level <= 5 || (facade && facade->UnlimitedBullets);
}

void GameManager::Start() {
    // The flags live per engine, not per component, so they still hold the previous mission's
    // result until cleared here.
    Class(engine()).IsGameEnd = false;
    Class(engine()).IsGameWon = false;
    // Unused assets are never held by the headless model, so there is nothing to unload here.
    Show(BulletUnlimitedIcon, UnlimitedBullets);
    if (platform::Text* text = BulletText.get()) text->gameObject().SetActive(!UnlimitedBullets);
    UpdateGameScreens();
}

void GameManager::Update() {
    FiringSystemPort* firing = firingSystem.get();
    // Two different tests: an active object selects the Gun camera and shows the side objects,
    // while the cancel button also needs the component itself enabled. With no firing system both
    // are false and the back camera is used.
    const bool firingActive = firing && firing->gameObject().activeInHierarchy();
    const bool scopeUp = firing && firing->isActiveAndEnabled();
    Show(CancelAimButton, scopeUp);
    platform::Camera* view = firingActive ? Gun.get() : back.get();
    engine().Module<platform::Indicators>().SetCamera(view ? &view->gameObject() : nullptr);
    for (auto& side : AutoMoveSides)
        Show(side, firingActive);
}

void GameManager::OnDestroy() {
    // Leaving a mission (by any path, also during the slow motion) must not carry a changed time
    // scale into the next scene; the routine that would restore it ends with this object.
    engine().time().SetTimeScale(1.f);
}

void GameManager::PlayAnimationOf(GameObject* object) {
    if (!object) return;
    if (auto* animation = object->GetComponent<platform::AnimationPlayer>()) animation->Play();
}

void GameManager::PlayRandomClip(std::string_view entry,
                                 const std::vector<platform::AudioClip>& clips) {
    Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get();
    if (!audio) return;
    if (clips.empty()) {
        // No clips listed: the entry's own clip plays.
        audio->PlaySound(entry);
        return;
    }
    // With 3 clips the bounds are 0 and 3; the indexing below relies on the upper one being
    // excluded.
    const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
    audio->PlaySound_Clip(entry, clips[pick], false);
}

void GameManager::SetBulletText() {
    // Unlimited mode stops here, so neither the low-bullet warning nor the revive panel is
    // reached, whatever TotalBullets holds.
    if (UnlimitedBullets) {
        PlayAnimationOf(BulletUnlimitedIcon.get());
        return;
    }
    if (platform::Text* text = BulletText.get()) {
        PlayAnimationOf(&text->gameObject());
        // Low starts below 3: at 3 the number is green and the more-bullets button hidden, at 2 it
        // is red and the button shown.
        const bool low = TotalBullets < 3;
        text->color = low ? platform::Color::Red() : platform::Color::Green();
        text->text = std::string(StringsScript::Gernal_X_) + std::to_string(TotalBullets);
        Show(MoreBulletsBtnGameplay, low);
    } else {
        Show(MoreBulletsBtnGameplay, TotalBullets < 3);
    }
    // Once an ending has begun the revive panel must not open over the end screens.
    const bool ended = Class(engine()).IsGameEnd || MissionEnded();
    // With 0 bullets and 2 enemies left the revive panel opens, unless lstbult is set, which holds
    // it back. Because this is checked only on a refresh, SetBulletText has to be called again
    // after lstbult clears for the panel to appear.
    if (!SlowMoBulletPort::Class(engine()).lstbult && !Class(engine()).IsGameWon && !ended &&
        TotalBullets <= 0 && EnemysLeft > 0) {
        CanvesLocker(true);
        Show(ChancePanal, true);
    }
}

void GameManager::SetEnemyText() {
    if (GameObject* base = EnemyTextBase.get())
        if (!base->activeSelf()) base->SetActive(true);
    SetText(EnemyText, std::to_string(TotalKills) + std::string(StringsScript::Gernal_Slash) +
                           std::to_string(TotalEnemys));
}

// From 0 bullets this gives 3, so the refresh turns the number green and hides the more-bullets
// button. The revive panel is not closed here; that takes ChanceIni(false).
void GameManager::BulletsReward() {
    TotalBullets += 3;
    SetBulletText();
}

void GameManager::AddSetTotalHeadShots() {
    PlayAnimationOf(HeadShot.get());
    PlayRandomClip(StringsScript::Audio_HeadShot, HeadShotSounds);
    // A victory reads this count when it begins, so a head shot must be counted before
    // GameCompelteWin to earn its bonus.
    TotalHeadShots += 1;
}

void GameManager::NormalKillSlowMo() {
    // A further kill during the effect neither restarts nor lengthens it. The flag is raised
    // before the routine starts, so the 0.25 s lead-in is covered too.
    if (SlomoMode) return;
    SlomoMode = true;
    StartCoroutine(SlowMotion());
}

platform::Routine GameManager::SlowMotion() {
    co_await YieldWaitSecondsScript::waitForSecondsRealtime0_25;
    engine().time().SetTimeScale(0.5f);
    // Measured in real time because the scale is now 0.5: one second of game time would last two
    // real seconds.
    co_await YieldWaitSecondsScript::waitForSecondsRealtime1;
    engine().time().SetTimeScale(1.f);
    SlomoMode = false;
}

// The part both endings share. The headers get the stored gold here, not the coins of this
// mission.
void GameManager::GameCompelteIni() {
    // An ending closes a revive chance that is still up (a hostage shot during the countdown).
    Show(ChancePanal, false);
    UpdateGoldHeaderTexts(0);
    Show(PlayerCanves, false);
    Show(HUDUI, false);
    Show(MainPanal, true);
}

void GameManager::GameCompelteWin() {
    // Also refuses a victory during the wait after a hostage loss, since HostageLost already
    // counts as an ending.
    if (MissionEnded()) return;
    ending_ = Ending::Won;
    Class(engine()).IsGameEnd = true;
    Class(engine()).IsGameWon = true;
    IsWin = true;
    // The bonus joins the base reward once. With a base of 100, 2 explosion kills at 20 and 3 head
    // shots at 10, the result is 100 + 40 + 30 = 170.
    MissionWinMoney +=
        TotalExplotionShots * ExplotionMultiplier + TotalHeadShots * HeadShotMultiplier;
    engine().log().Infof("Mission won: {} kills, {} head shots, {} coins", TotalKills,
                         TotalHeadShots, MissionWinMoney);
    GameCompelteIni();
    Show(WinPanalObj, true);

    platform::KeyValueStore& prefs = engine().prefs();
    const int wins = prefs.AddInt(StringsScript::Pref_WinCount, 1);
    // Once the stored count passes 2, this win gets the changed multiplier and new images, and the
    // count returns to 0 so that the cycle starts over.
    if (wins > 2) {
        if (auto* multiplier = RewardMultiplierObj.get()) multiplier->additionValue = 1;
        if (auto* image = RewardClaimBtn.get()) image->sprite = NewClaimImg;
        if (auto* image = RewardOutline.get()) image->sprite = NewOutline;
        if (auto* image = BigRewardImg.get()) image->sprite = NewBigRewardImg;
        // Stops at the shorter list: with 5 images and 3 new sprites, the last 2 images keep their
        // old sprite.
        for (size_t i = 0; i < RewardImg.size() && i < NewRewardImg.size(); ++i)
            if (auto* image = RewardImg[i].get()) image->sprite = NewRewardImg[i];
        prefs.SetInt(StringsScript::Pref_WinCount, 0);
    }

    if (Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get()) {
        // Must come before the ending's own sounds, or it would silence them as well.
        audio->StopSound_All();
        audio->PlaySound(StringsScript::Audio_MissionWBG);
        audio->PlaySound(StringsScript::Audio_MissionWSFX);
    }
    PlayRandomClip(StringsScript::Audio_MissionWV, WinVoices);

    // The delays count game time, so slow motion stretches them: one real second at half speed
    // uses up only 0.5 s, and the 2 s wait then takes 2.5 real seconds.
    Invoke("ShowVFX", 2.f);
    Invoke("PlayCoinInBankSound", 3.5f);
    Invoke("ShowAdsonGameover", 5.5f);
    CustomAdsScript::SendLevel_EndWin(engine(), "normal");
}

void GameManager::GameCompelteDefeat() {
    // A hostage loss has already begun the ending and calls this later; any other ending wins.
    if (ending_ == Ending::Won || ending_ == Ending::Lost) return;
    // If another call brings the defeat forward during the hostage wait, the queued call finds
    // Lost and returns, so the defeat still runs once.
    ending_ = Ending::Lost;
    IsWin = false;
    Class(engine()).IsGameEnd = true;
    Class(engine()).IsGameWon = false;
    // The mission can be lost while aiming, so the view is put back on the back camera object.
    Show(BackCameraObj, true);
    Show(GunCameraObj, false);
    engine().log().Infof("Mission lost: {} kills, {} head shots", TotalKills, TotalHeadShots);
    GameCompelteIni();
    Show(LosePanalObj, true);

    if (Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get()) {
        audio->StopSound_All();
        audio->PlaySound(StringsScript::Audio_MissionLBG);
        audio->PlaySound(StringsScript::Audio_MissionLSFX);
    }
    PlayRandomClip(StringsScript::Audio_MissionLV, LoseVoices);

    Invoke("ShowVFX", 2.f);
    Invoke("PlayCoinInBankSound", 3.5f);
    // Comes 2.5 s after ShowVFX has started the result counters. Unlike on a victory, the
    // interstitial is requested at once, not 5.5 s later.
    Invoke("AddValueToGoldEvent", 4.5f);
    ShowAdsonGameover();
    CustomAdsScript::SendLevel_EndLose(engine(), "normal");
}

void GameManager::HostageLose() {
    if (MissionEnded()) return;
    // Set at once, so that no victory or revive panel can come up during the 2.5 s before the
    // defeat. GameCompelteDefeat lets this one state through.
    ending_ = Ending::HostageLost;
    Class(engine()).IsGameEnd = true;
    Show(HostageLosePanal, true);
    Invoke("GameCompelteDefeat", 2.5f);
}

void GameManager::CanvesLocker(bool Val) {
    if (IsShown(MainPanalSettings)) return;
    // Hiding is refused while the revive panel is up, so call ChanceIni(false) before
    // CanvesLocker(false); in the other order the main panel stays.
    if (!Val && IsShown(ChancePanal)) return;
    Show(MainPanal, Val);
}

void GameManager::ChanceIni(bool Val) {
    Show(ChancePanal, Val);
}

void GameManager::ScreenRestingforSlowmoBullet(bool Val) {
    Show(GamplayUI, Val);
    Show(ScreenLockerPanal, Val);
    Show(HUDUI, Val);
    Show(FireButton, Val);
    // Only the camera components are switched; their game objects stay active.
    for (auto& camera : InGameCameras)
        if (auto* c = camera.get()) c->SetEnabled(Val);
}

void GameManager::EnableScreens() {
    StartCoroutine(ScreensAfterBullet());
}

platform::Routine GameManager::ScreensAfterBullet() {
    co_await YieldWaitSecondsScript::waitForSecondsRealtime2;
    ScreenRestingforSlowmoBullet(true);
}

// Also clears an earlier shot, so call it before the chest can be hit.
void GameManager::ChestSetup() {
    HasChest = true;
    ChestShot = false;
}

void GameManager::ChestIsShot(platform::Transform& ShowKeyStartPos) {
    // Recorded even when no ChestAndKeyPort is found; only the key is skipped then.
    ChestShot = true;
    if (auto* chest = engine().FindObjectOfType<ChestAndKeyPort>())
        chest->AddNewKey(ShowKeyStartPos, back.get(),
                         engine().prefs().GetInt(StringsScript::Pref_LevelNumber, 0));
}

void GameManager::ApplyGoldHeaders() {
    const std::string gold = std::to_string(engine().prefs().GetInt(StringsScript::Pref_Gold, 0));
    SetText(WHeaderMoney, gold);
    SetText(LHeaderMoney, gold);
}

void GameManager::UpdateGoldHeaderTexts(float delay) {
    // A negative delay is treated like 0 and applied within the call, with no routine started.
    if (delay <= 0) {
        ApplyGoldHeaders();
        return;
    }
    StartCoroutine(GoldHeadersAfter(delay));
}

platform::Routine GameManager::GoldHeadersAfter(float delay) {
    co_await platform::WaitForSeconds{delay};
    // The gold is read after the wait, so coins stored during the delay are included.
    ApplyGoldHeaders();
}

void GameManager::ShowAdsonGameover() {
    CustomAdsScript* facade = Facade(engine());
    // A missing facade or a flag that is off makes this do nothing, so both endings can call it
    // without checking.
    if (!facade || !facade->AdOnNextBtn) return;
    facade->ShowIntersitial(StringsScript::ShowAdsonGameover,
                            KorvaneMediation::InterstitialType::Mediation, true, true);
}

void GameManager::UpdateGameScreens() {
    CustomAdsScript* facade = Facade(engine());
    // Both the old and the new variants are switched, so the choice holds whichever mission set
    // Awake turned on.
    const bool test = facade && facade->UpdateGameScreens;
    Show(winPanelNormalUI, !test);
    Show(winPanelNormalUINew, !test);
    Show(losePanelNormalUI, !test);
    Show(losePanelNormalUINew, !test);
    Show(winPanelTestUI, test);
    Show(winPanelTestUINew, test);
    Show(losePanelTestUI, test);
    Show(losePanelTestUINew, test);
}

void GameManager::ShowVFX() {
    Show(IsWin ? WinVFXPanalObj : LoseVFXPanalObj, true);
    // The result is passed by value, so the routine keeps to one set of texts for its whole run.
    StartCoroutine(ResultCounter(IsWin));
}

platform::Routine GameManager::ResultCounter(bool victory) {
    // These refer to the member links rather than copying them, which holds because the routine
    // ends with this object.
    const auto& kills = victory ? WKills : LKills;
    const auto& heads = victory ? WHeadShot : LHeadShot;
    const auto& money = victory ? WMoney : LMoney;
    if (Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get())
        audio->PlaySound(StringsScript::Audio_CoinCount);
    const int steps = victory ? Wlooptime : Llooptime;
    platform::Random& random = engine().random();
    // Rolls random numbers for show. With 0 steps the loop is skipped and the real values appear
    // at once.
    for (int i = 0; i < steps; ++i) {
        SetText(kills, std::to_string(random.Range(100, 1000)));
        SetText(heads, std::to_string(random.Range(100, 1000)));
        SetText(money, std::to_string(random.Range(100, 1000)));
        co_await YieldWaitSecondsScript::waitForSeconds0_008;
    }
    SetText(kills, std::to_string(TotalKills));
    SetText(heads, std::to_string(TotalHeadShots));
    // Read after the rolling ends. The win money already has its bonus, added when the victory
    // began.
    SetText(money, std::to_string(victory ? MissionWinMoney : MissionLoseMoney));
    if (Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get())
        audio->StopSound(StringsScript::Audio_CoinCount);
}

void GameManager::AddValueToGoldEvent() {
    if (IsWin) return;
    // Each call adds the bonus again, so run it once per defeat. With 50 lose money, 1 explosion
    // kill at 20 and 2 head shots at 10 it becomes 90; with 500 stored, the header shows 590. The
    // stored gold is only read.
    MissionLoseMoney +=
        ExplotionMultiplier * TotalExplotionShots + TotalHeadShots * HeadShotMultiplier;
    SetText(LHeaderMoney,
            std::to_string(platform::SaturatingAdd(
                engine().prefs().GetInt(StringsScript::Pref_Gold, 0), MissionLoseMoney)));
}

void GameManager::PlayCoinInBankSound() {
    if (Audio_Manager* audio = Audio_Manager::Class(engine()).instance.get())
        audio->PlaySound(StringsScript::Audio_CoinInBank);
}

// Every name this file passes to Invoke as a string is listed here, so renaming such a method
// means changing the string in both places.
const platform::MethodTable& GameManager::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&GameManager::SetBulletText>("SetBulletText"),
        platform::Method<&GameManager::SetEnemyText>("SetEnemyText"),
        platform::Method<&GameManager::BulletsReward>("BulletsReward"),
        platform::Method<&GameManager::AddSetTotalHeadShots>("AddSetTotalHeadShots"),
        platform::Method<&GameManager::NormalKillSlowMo>("NormalKillSlowMo"),
        platform::Method<&GameManager::GameCompelteWin>("GameCompelteWin"),
        platform::Method<&GameManager::GameCompelteDefeat>("GameCompelteDefeat"),
        platform::Method<&GameManager::HostageLose>("HostageLose"),
        platform::Method<&GameManager::CanvesLocker>("CanvesLocker"),
        platform::Method<&GameManager::ChanceIni>("ChanceIni"),
        platform::Method<&GameManager::ScreenRestingforSlowmoBullet>(
            "ScreenRestingforSlowmoBullet"),
        platform::Method<&GameManager::EnableScreens>("EnableScreens"),
        platform::Method<&GameManager::ChestSetup>("ChestSetup"),
        platform::Method<&GameManager::UpdateGoldHeaderTexts>("UpdateGoldHeaderTexts"),
        platform::Method<&GameManager::ShowAdsonGameover>("ShowAdsonGameover"),
        platform::Method<&GameManager::UpdateGameScreens>("UpdateGameScreens"),
        platform::Method<&GameManager::ShowVFX>("ShowVFX"),
        platform::Method<&GameManager::AddValueToGoldEvent>("AddValueToGoldEvent"),
        platform::Method<&GameManager::PlayCoinInBankSound>("PlayCoinInBankSound"),
    }};
    return table;
}

}  // namespace game::core
