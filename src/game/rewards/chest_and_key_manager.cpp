/*
 * Keeps the key count and the level of the latest key in the preferences store, and runs the chest
 * popup that spends those keys. CanSpawnTarget and AddNewKey cover the mission side;
 * CheckForPopupToShow either shows the key bar or, from three keys up, draws a prize table and
 * builds the chests. A tap enters at OpenBtn, which fixes the prize and takes the key at once,
 * while KeyFlight delays just the visible opening. When the key lands, KeyToTurnOff opens the
 * chest and CheckNextKeyAvaiable decides whether to offer more keys or the way out.
 */
#include "game/rewards/chest_and_key_manager.h"

#include <algorithm>

#include "game/core/audio_manager.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/menus/main_menu_manager_script.h"
#include "game/rewards/chest_and_key_button.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::rewards {

namespace {

using KorvaneMediation::CustomAdsScript;
using S = core::StringsScript;

/// Chests in a popup, and the reveal positions before the best item.
constexpr int kChests = 9;
// The count at which the popup opens and CanSpawnTarget stops: with 2 keys a mission may still
// offer one, with 3 it may not.
constexpr int kMaxKeys = 3;

// These helpers skip unset references, so callers need no null checks of their own.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}
void SetShown(const platform::Ref<platform::Button>& button, bool shown) {
    if (auto* b = button.get()) b->gameObject().SetActive(shown);
}
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool shown) {
    for (auto& object : objects)
        SetShown(object, shown);
}
// Clamps the stage into the list: for {1, 2, 3}, stage 5 gives 3 and stage -1 gives 1. The empty
// case must return first, as std::clamp would otherwise get an upper bound of -1, below its lower
// bound.
int Stage(const std::vector<int>& values, int stage, int fallback) {
    if (values.empty()) return fallback;
    return values[static_cast<size_t>(std::clamp(stage, 0, static_cast<int>(values.size()) - 1))];
}
platform::Vec3 PositionOf(const platform::Ref<platform::GameObject>& object) {
    if (auto* o = object.get()) return o->transform().position();
    return {};
}

}  // namespace

// MultiplierValues and KeysToAddOnReward are visited here, but Start replaces them when
// RewardTable names a table that is found. AllChestAndKeyRewards comes from that table alone.
void ChestAndKeyManager::Fields(platform::FieldVisitor& v) {
    v("KeyInGameShowBase", KeyInGameShowBase);
    v("KeyInGameShowAnimator", KeyInGameShowAnimator);
    v("KeysBasesInGamePlay", KeysBasesInGamePlay);
    v("KeysInGamePlay", KeysInGamePlay);
    v("NewKeyShow", NewKeyShow);
    v("NewKeyEndPos", NewKeyEndPos);
    v("NewAddKeyMoveDuration", NewAddKeyMoveDuration);
    v("ShowTargetAfterLevels", ShowTargetAfterLevels);
    v("ChestAndKeyPopup", ChestAndKeyPopup);
    v("Header_MaskDummy", Header_MaskDummy);
    v("KeysBases", KeysBases);
    v("Keys", Keys);
    v("KeysUsedMoveDuration", KeysUsedMoveDuration);
    v("BtnClaimExtraKeys", BtnClaimExtraKeys);
    v("BtnNext", BtnNext);
    v("BtnNext_OnChestEmpty", BtnNext_OnChestEmpty);
    v("BestPrizeImage", BestPrizeImage);
    v("ChestAndKeyButtonPrefab", ChestAndKeyButtonPrefab);
    v("PrefabSpawnPos", PrefabSpawnPos);
    v("MultiplierValues", MultiplierValues);
    v("KeysToAddOnReward", KeysToAddOnReward);
    v("Gold", Gold);
    v("Gold_Pro", Gold_Pro);
    v("Med", Med);
    v("Gold_TopPos", Gold_TopPos);
    v("Gold_Pro_TopPos", Gold_Pro_TopPos);
    v("Med_TopPos", Med_TopPos);
    v("RewardTable", RewardTable);
    v("OnScreenPostions", OnScreenPostions);
    v("HeaderGoldText", HeaderGoldText);
    v("ExtraKeysText", ExtraKeysText);
}

const platform::MethodTable& ChestAndKeyManager::Methods() const {
    using T = ChestAndKeyManager;
    static const platform::MethodTable table{
        platform::Method<&T::CheckForPopupToShow>("CheckForPopupToShow"),
        platform::Method<&T::InMainMenuActive>("InMainMenuActive"),
        platform::Method<&T::InMainMenuShow>("InMainMenuShow"),
        platform::Method<&T::ExtraRewards>("ExtraRewards"),
        platform::Method<&T::PopupOff>("PopupOff"),
        platform::Method<&T::ShowNewKeyAdded>("ShowNewKeyAdded"),
    };
    return table;
}

// The object is kept across scene loads just when this instance claims the class slot and has no
// parent.
void ChestAndKeyManager::Awake() {
    if (platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this) &&
        !gameObject().transform().parent())
        engine().DontDestroyOnLoad(gameObject());
}

// Can run twice, since CheckForPopupToShow calls it directly in case the popup is wanted before
// the engine has started this component. The loaded_ flag keeps the buttons from getting a second
// listener, which would ask for two videos per press.
void ChestAndKeyManager::Start() {
    if (loaded_) return;
    loaded_ = true;
    RetriveKeys();
    RetriveLevel();
    platform::Ref<ChestAndKeyManager> self = platform::RefTo(*this);
    auto bind = [&](platform::Ref<platform::Button>& button, void (ChestAndKeyManager::*call)()) {
        if (platform::Button* b = button.get())
            b->onClick.AddListener([self, call] {
                if (ChestAndKeyManager* manager = self.get()) (manager->*call)();
            });
    };
    bind(BtnNext, &ChestAndKeyManager::PopupOff);
    bind(BtnNext_OnChestEmpty, &ChestAndKeyManager::PopupOff);
    bind(BtnClaimExtraKeys, &ChestAndKeyManager::ExtraRewards);
    if (!RewardTable.empty())
        if (const ChestAndKeyRewards* rewards = RewardTables::Of(engine()).Chest(RewardTable)) {
            AllChestAndKeyRewards = rewards->tables;
            MultiplierValues = rewards->MultiplierValues;
            KeysToAddOnReward = rewards->KeysToAddOnReward;
        }
}

// ---- counters -----------------------------------------------------------------------------

int ChestAndKeyManager::RetriveKeys() {
    CurrnetNumberOfKeys = engine().prefs().GetInt(S::ChestAndKey_KeysString, 0);
    return CurrnetNumberOfKeys;
}

// A stored level of 0, the default, means that no key has been earned yet; the menu methods then
// leave the key bar alone.
int ChestAndKeyManager::RetriveLevel() {
    CurrentNumberOfLevel = engine().prefs().GetInt(S::ChestAndKey_LevelString, 0);
    return CurrentNumberOfLevel;
}

// Adds to a freshly read count, then reads back so that CurrnetNumberOfKeys matches the store.
// Callers rely on that copy straight afterwards for the key pictures and the log.
void ChestAndKeyManager::SetKeys_Inc(int Value) {
    engine().prefs().SetInt(S::ChestAndKey_KeysString, RetriveKeys() + Value);
    RetriveKeys();
}

// Has no lower bound of its own; OpenBtn checks that a key is held before calling it.
void ChestAndKeyManager::SetKeys_Dec() {
    engine().prefs().SetInt(S::ChestAndKey_KeysString, RetriveKeys() - 1);
    RetriveKeys();
}

void ChestAndKeyManager::SetLevel(int LevelNumber) {
    engine().prefs().SetInt(S::ChestAndKey_LevelString, LevelNumber);
    RetriveLevel();
}

// The fallback of 1 leaves prize amounts unchanged when no multipliers are set.
int ChestAndKeyManager::StageMultiplier(int stage) const {
    return Stage(MultiplierValues, stage, 1);
}

// The fallback of 0 makes CheckNextKeyAvaiable hide the extra-keys button.
int ChestAndKeyManager::StageKeys(int stage) const {
    return Stage(KeysToAddOnReward, stage, 0);
}

// Returns null when the drawn index does not fit the tables. The pointer refers into
// AllChestAndKeyRewards, so it must not be kept across a change to that vector.
const ChestAndKeyScriptable* ChestAndKeyManager::table() const {
    if (ToUseChestAndKeyRewards < 0 ||
        ToUseChestAndKeyRewards >= static_cast<int>(AllChestAndKeyRewards.size()))
        return nullptr;
    return &AllChestAndKeyRewards[static_cast<size_t>(ToUseChestAndKeyRewards)];
}

// Counts chests from the accepted tap, including those whose key is still flying, because
// SetDataForBtn advances the index at once. A negative index counts as none.
int ChestAndKeyManager::openedChests() const {
    return std::max(0, ToUseChestAndKeyRewardIndex);
}

// ---- missions -----------------------------------------------------------------------------

bool ChestAndKeyManager::CanSpawnTarget(int CurrentLevel) {
    RetriveKeys();
    RetriveLevel();
    // Spacing is measured from the level of the last key. If that was level 7 and
    // ShowTargetAfterLevels were 3, level 10 would be the first to qualify; levels up to 5 never
    // do.
    return CurrentLevel > 5 && gameObject().activeInHierarchy() &&
           CurrentLevel >= CurrentNumberOfLevel + ShowTargetAfterLevels &&
           CurrnetNumberOfKeys < kMaxKeys;
}

// Turns on the first `held` images and turns off the rest: 2 held of 3 images lights indexes 0 and
// 1. A count above the number of images lights them all.
void ChestAndKeyManager::ShowHeldKeys(
    const std::vector<platform::Ref<platform::GameObject>>& images, int held) {
    for (size_t i = 0; i < images.size(); ++i)
        SetShown(images[i], static_cast<int>(i) < held);
}

// Shows the old count, stores the new one, then flies a key picture to the bar, where
// ShowNewKeyAdded lights the last slot. The key is stored before the flight starts, so it does not
// depend on the animation finishing.
void ChestAndKeyManager::AddNewKey(platform::Transform& ShowKeyStartPos,
                                   platform::Camera* PlayerCameraX, int LevelNumber) {
    SetShown(KeyInGameShowBase, false);
    PlayerCamera = platform::RefTo(PlayerCameraX);
    const int held = RetriveKeys();
    platform::GameObject* key = NewKeyShow.get();
    if (key) {
        platform::Vec3 at = PositionOf(OnScreenPostions);
        // With a camera the flight starts where the world position appears on screen, with depth
        // set to 0; without one it starts at OnScreenPostions.
        if (PlayerCameraX) {
            const platform::Vec3 screen =
                PlayerCameraX->WorldToScreenPoint(ShowKeyStartPos.position());
            at = {screen.x, screen.y, 0};
        }
        key->transform().SetPosition(at);
        key->SetActive(true);
    }
    ShowHeldKeys(KeysInGamePlay, 0);
    // The slot animators are switched off here so that ShowNewKeyAdded can enable the one
    // belonging to the new key.
    for (auto& slot : KeysBasesInGamePlay)
        if (auto* animator = slot.get()) animator->SetEnabled(false);
    ShowHeldKeys(KeysInGamePlay, held);
    SetKeys_Inc(1);
    SetLevel(LevelNumber);
    engine().log().Infof("Chest key earned on level {}: {} held", LevelNumber, CurrnetNumberOfKeys);
    SetShown(KeyInGameShowBase, true);
    // With no picture to fly, the arrival step runs directly, so the new slot is still lit.
    if (!key) {
        ShowNewKeyAdded();
        return;
    }
    platform::Ref<ChestAndKeyManager> self = platform::RefTo(*this);
    engine()
        .Module<platform::Tweens>()
        .Move(key->transform(), PositionOf(NewKeyEndPos), NewAddKeyMoveDuration,
              platform::Ease::InOutFlash)
        .SetIgnoreTimeScale(true)
        .SetLink(*this)
        .OnComplete([self] {
            if (ChestAndKeyManager* manager = self.get()) manager->ShowNewKeyAdded();
        });
}

void ChestAndKeyManager::ShowNewKeyAdded() {
    SetShown(NewKeyShow, false);
    // The stored count already includes the new key: going from 1 to 2 held gives slot 1, the
    // second image. The range checks cover a count larger than either list.
    const int slot = RetriveKeys() - 1;
    if (slot >= 0 && slot < static_cast<int>(KeysInGamePlay.size()))
        SetShown(KeysInGamePlay[static_cast<size_t>(slot)], true);
    if (slot >= 0 && slot < static_cast<int>(KeysBasesInGamePlay.size()))
        if (auto* animator = KeysBasesInGamePlay[static_cast<size_t>(slot)].get())
            animator->SetEnabled(true);
    if (auto* animator = KeyInGameShowAnimator.get()) animator->SetTrigger(S::ChestAndKey_ShowKey);
}

// ---- menu ---------------------------------------------------------------------------------

void ChestAndKeyManager::InMainMenuActive(bool Value) {
    // Past this check the bar is hidden first and shown again after its images are refreshed;
    // passing false stops at hidden.
    if (RetriveLevel() <= 0) return;
    SetShown(KeyInGameShowBase, false);
    if (!Value) return;
    ShowHeldKeys(KeysInGamePlay, 0);
    for (auto& slot : KeysBasesInGamePlay)
        if (auto* animator = slot.get()) animator->SetEnabled(false);
    ShowHeldKeys(KeysInGamePlay, RetriveKeys());
    SetShown(KeyInGameShowBase, true);
}

void ChestAndKeyManager::InMainMenuShow(bool Value) {
    if (RetriveLevel() <= 0) return;
    if (auto* animator = KeyInGameShowAnimator.get()) {
        // Both triggers are cleared first, so that one left pending by an earlier press does not
        // fire along with the new one.
        animator->ResetTrigger(S::ChestAndKey_In);
        animator->ResetTrigger(S::ChestAndKey_Out);
        animator->SetTrigger(Value ? S::ChestAndKey_In : S::ChestAndKey_Out);
    }
}

// ---- the popup ----------------------------------------------------------------------------

void ChestAndKeyManager::CheckForPopupToShow() {
    Start();
    if (RetriveKeys() < kMaxKeys) {
        InMainMenuActive(true);
        return;
    }
    if (AllChestAndKeyRewards.empty()) {
        engine().log().Warning("ChestAndKeyManager: no prize table, no chest popup");
        InMainMenuActive(true);
        return;
    }
    // A new popup begins at stage 0 with a multiplier of 1, set directly and not read from
    // MultiplierValues. That list is first used after the keys run out, at stage 1.
    MultiplierValueChanged = false;
    RewardValueIndex = 0;
    MultiplierValue = 1;
    ToUseChestAndKeyRewards =
        engine().random().Range(0, static_cast<int>(AllChestAndKeyRewards.size()));
    ToUseChestAndKeyRewardIndex = 0;
    SetShown(BtnNext, false);
    SetShown(BtnNext_OnChestEmpty, false);
    SetShown(BtnClaimExtraKeys, false);
    // Old chests must go before new ones are added, because SpawnButtons appends to the same list
    // that ChangeMultiplierValue walks.
    RemoveButtons();
    SpawnButtons();
    SetBestPrize();
    SetAll(KeysBases, true);
    ShowHeldKeys(Keys, CurrnetNumberOfKeys);
    // From here OpenBtn accepts taps and landing keys are acted on; until PopupOff clears it, this
    // flag marks the popup as open.
    ChestActive = true;
    ShowHeaderGold();
    SetShown(ChestAndKeyPopup, true);
    SetShown(Header_MaskDummy, true);
    engine().log().Infof("Chest popup opened with {} keys", CurrnetNumberOfKeys);
}

void ChestAndKeyManager::RemoveButtons() {
    for (auto& chest : ChestAndKeyButtonList)
        if (ChestAndKeyButton* c = chest.get()) engine().Destroy(c->gameObject());
    ChestAndKeyButtonList.clear();
}

// A prefab that cannot be created is logged and ends the loop, so the same error is not repeated
// for the remaining chests; those already built stay.
void ChestAndKeyManager::SpawnButtons() {
    platform::GameObject* parent = PrefabSpawnPos.get();
    for (int i = 0; i < kChests; ++i) {
        try {
            platform::GameObject& copy = engine().Instantiate(
                ChestAndKeyButtonPrefab, PositionOf(PrefabSpawnPos), platform::Quat::Identity(),
                parent ? &parent->transform() : nullptr);
            copy.SetName("Chest (" + std::to_string(i + 1) + ")");
            ChestAndKeyButtonList.push_back(
                platform::RefTo(copy.GetComponent<ChestAndKeyButton>()));
        } catch (const platform::ContentError& e) {
            engine().log().Errorf("ChestAndKeyManager: no chest: {}", e.what());
            return;
        }
    }
}

void ChestAndKeyManager::SetBestPrize() {
    if (const ChestAndKeyScriptable* t = table())
        if (auto* image = BestPrizeImage.get()) image->sprite = t->BestItemImage;
}

// The order matters. MarkOpening shuts out a second tap, SetDataForBtn fills the type and amount
// that GiveBtnReward reads, and SetKeys_Dec comes last because the picture is chosen from the
// count before payment: with 3 held, Keys[2] flies and the store then drops to 2.
void ChestAndKeyManager::OpenBtn(ChestAndKeyButton& ButtonClicked) {
    // Only the chests of the open popup, each once, each for a key held now.
    if (!ChestActive || ButtonClicked.IsOpened || ButtonClicked.opening()) return;
    if (RetriveKeys() <= 0 || openedChests() >= kChests || !table()) return;
    ButtonClicked.MarkOpening();
    SetDataForBtn(ButtonClicked);
    GiveBtnReward(ButtonClicked);
    SetKeys_Dec();
}

void ChestAndKeyManager::SetDataForBtn(ChestAndKeyButton& ButtonClicked) {
    // Dereferenced without a check, so callers must have made sure that table() is not null, as
    // OpenBtn does.
    const ChestAndKeyScriptable& t = *table();
    const int p = ToUseChestAndKeyRewardIndex;
    // Prizes follow the order of opening, not the chest tapped. Positions 0 to 7 come from the
    // table, and position 8, the ninth chest opened, holds the best item.
    if (p > kChests - 2) {
        ButtonClicked.SetButton(t.BestItemImage, ChestAndKeyType::BestItem,
                                std::string(S::ChestAndKey_NICE), -1, p);
    } else {
        // The multiplier is applied here once: a table amount of 50 at multiplier 2 is shown and
        // stored as 100, and GiveBtnReward adds it without multiplying again.
        const int amount = t.GetIndexAmmount(p) * MultiplierValue;
        const ChestAndKeyType type = t.GetIndexType(p);
        const platform::Sprite& sprite = type == ChestAndKeyType::Gold_Pro ? Gold_Pro
                                         : type == ChestAndKeyType::Med    ? Med
                                                                           : Gold;
        ButtonClicked.SetButton(sprite, type, std::to_string(amount), amount, p);
    }
    ToUseChestAndKeyRewardIndex += 1;
    MoveKeyToBtnBox(ButtonClicked);
}

void ChestAndKeyManager::GiveBtnReward(ChestAndKeyButton& ButtonClicked) {
    platform::KeyValueStore& prefs = engine().prefs();
    switch (ButtonClicked.TypeIs) {
        case ChestAndKeyType::BestItem: {
            const ChestAndKeyScriptable& t = *table();
            // Writes two entries: the item's own flag, keyed by prefix and index, and the id under
            // the equipped key, so the item is selected as well as unlocked.
            auto unlock = [&](std::string_view prefix, std::string_view equipped) {
                prefs.SetInt(core::IndexedKey(prefix, t.BestItemIndex), 1);
                prefs.SetInt(equipped, t.BestItemIndex);
            };
            switch (t.BestItemType) {
                case BestItemTypes::Character:
                    unlock(S::Pref_D_OutfitBtns_, S::Pref_Outfit_id);
                    break;
                case BestItemTypes::Sniper:
                    unlock(S::Pref_D_GunBtns_, S::Pref_Gun_id);
                    break;
                case BestItemTypes::Bullet:
                    unlock(S::Pref_D_BulletBtns_, S::Pref_Bullet_id);
                    break;
            }
            engine().log().Infof("Chest best item unlocked: {}", t.BestItemIndex);
            break;
        }
        case ChestAndKeyType::Gold:
            // The store is written before the two displays are refreshed, since ShowHeaderGold
            // reads the total back from it. The menu may be absent and is then skipped.
            prefs.SetInt(S::Pref_Gold, prefs.GetInt(S::Pref_Gold, 0) + ButtonClicked.AmmountValue);
            if (menus::MainMenuManager_script* menu =
                    menus::MainMenuManager_script::Class(engine()).instance.get())
                menu->SetGoldTextValue();
            ShowHeaderGold();
            core::Audio_Manager::ClickSound(engine(), S::Audio_CoinInBank);
            break;
        case ChestAndKeyType::Gold_Pro:
        case ChestAndKeyType::Med:
            break;
    }
}

void ChestAndKeyManager::MoveKeyToBtnBox(ChestAndKeyButton& ButtonClicked) {
    // The last key shown goes: the count is read before this chest's key is taken.
    const int k = RetriveKeys();
    platform::Ref<platform::GameObject> key;
    // When more keys are held than there are pictures, for example 4 with 3 images, the reference
    // stays empty and KeyFlight uses its plain wait.
    if (k >= 1 && k <= static_cast<int>(Keys.size())) key = Keys[static_cast<size_t>(k - 1)];
    StartCoroutine(KeyFlight(platform::RefTo(ButtonClicked), key));
}

// Both references are passed by value and resolved again after a wait, as the objects may be
// destroyed while the coroutine is suspended. Either branch ends in KeyToTurnOff, which opens the
// chest.
platform::Routine ChestAndKeyManager::KeyFlight(platform::Ref<ChestAndKeyButton> chest,
                                                platform::Ref<platform::GameObject> key) {
    platform::GameObject* image = key.get();
    ChestAndKeyButton* target = chest.get();
    if (!image || !target) {
        // No key picture to fly: the chest opens after the same time.
        co_await platform::WaitForSeconds{KeysUsedMoveDuration};
        KeyToTurnOff(chest, nullptr);
        co_return;
    }
    if (auto* sound = image->GetComponent<platform::AudioSource>()) sound->Play();
    platform::Ref<ChestAndKeyManager> self = platform::RefTo(*this);
    engine()
        .Module<platform::Tweens>()
        .Move(image->transform(), target->transform().position(), KeysUsedMoveDuration,
              platform::Ease::InOutFlash)
        .SetIgnoreTimeScale(true)
        .SetLink(*this)
        .OnComplete([self, chest, key] {
            if (ChestAndKeyManager* manager = self.get()) manager->KeyToTurnOff(chest, key.get());
        });
    co_await platform::WaitForSeconds{KeysUsedMoveDuration};
    if (platform::GameObject* still = key.get()) still->SetActive(false);
}

void ChestAndKeyManager::KeyToTurnOff(platform::Ref<ChestAndKeyButton> ButtonClicked,
                                      platform::GameObject* KeyInUse) {
    if (KeyInUse) {
        KeyInUse->SetActive(false);
        // Puts the picture back at its parent's origin, so ShowHeldKeys can show it in place again
        // after extra keys are won.
        KeyInUse->transform().SetLocalPosition({0, 0, 0});
    }
    if (ChestAndKeyButton* chest = ButtonClicked.get()) {
        switch (chest->TypeIs) {
            case ChestAndKeyType::Gold:
                chest->ButtonClicked(PositionOf(Gold_TopPos), true);
                break;
            case ChestAndKeyType::Gold_Pro:
                chest->ButtonClicked(PositionOf(Gold_Pro_TopPos), true);
                break;
            case ChestAndKeyType::Med:
                chest->ButtonClicked(PositionOf(Med_TopPos), true);
                break;
            case ChestAndKeyType::BestItem:
                // The best item has no counter to fly to; the empty position goes unused because
                // the flag is false.
                chest->ButtonClicked({}, false);
                break;
        }
    }
    // Runs even if the chest is gone, so the player is still offered a next step.
    CheckNextKeyAvaiable();
}

void ChestAndKeyManager::CheckNextKeyAvaiable() {
    // A key may land after PopupOff, and its result must not bring the buttons back.
    if (!ChestActive) return;
    // All nine open comes first: keys left over have nothing to open.
    if (openedChests() >= kChests) {
        SetShown(BtnNext, false);
        SetShown(BtnClaimExtraKeys, false);
        SetShown(BtnNext_OnChestEmpty, true);
        return;
    }
    // While keys remain, no button is offered and the player goes on tapping chests.
    if (RetriveKeys() > 0) return;
    SetShown(BtnNext, true);
    // Must come before StageKeys, because it advances RewardValueIndex. The first time the keys
    // run out the index goes from 0 to 1, so the label shows entry 1 of KeysToAddOnReward.
    ChangeMultiplierValue();
    // A stage whose video adds no key offers only the way out.
    const int keys = StageKeys(RewardValueIndex);
    if (auto* label = ExtraKeysText.get())
        label->text = "+" + std::to_string(keys) + (keys == 1 ? " KEY" : " KEYS");
    SetShown(BtnClaimExtraKeys, keys > 0);
}

void ChestAndKeyManager::ShowHeaderGold() {
    if (auto* text = HeaderGoldText.get())
        text->text = std::to_string(engine().prefs().GetInt(S::Pref_Gold, 0));
}

// Moves on one stage each time the keys run out, however many keys are still landing. After three
// quick taps the store is already at 0 when the first key lands; that landing advances the stage,
// and the other two find the flag set.
void ChestAndKeyManager::ChangeMultiplierValue() {
    if (MultiplierValueChanged) return;
    MultiplierValueChanged = true;
    RewardValueIndex += 1;
    MultiplierValue = StageMultiplier(RewardValueIndex);
    const std::string badge = std::string(S::Genral_Font_s10_x) + std::to_string(MultiplierValue);
    for (auto& chest : ChestAndKeyButtonList)
        if (ChestAndKeyButton* c = chest.get(); c && !c->IsOpened) c->ShowMultiValue(badge);
}

// The placement name ends in the current multiplier, so each multiplier has its own name. Keys are
// added only in the callback; without the ads facade the press does nothing.
void ChestAndKeyManager::ExtraRewards() {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (!facade) return;
    platform::Ref<ChestAndKeyManager> self = platform::RefTo(*this);
    facade->ShowRewardedVideo(std::string(S::Chest_And_Key) + std::to_string(MultiplierValue),
                              [self] {
                                  if (ChestAndKeyManager* manager = self.get())
                                      manager->ExtraRewards_Process();
                              });
}

void ChestAndKeyManager::ExtraRewards_Process() {
    // Clearing the flag lets the next shortage of keys advance the stage again. RewardValueIndex
    // itself is unchanged, so the keys added match the number on the label.
    MultiplierValueChanged = false;
    SetKeys_Inc(StageKeys(RewardValueIndex));
    SetAll(KeysBases, false);
    ShowHeldKeys(Keys, CurrnetNumberOfKeys);
    SetAll(KeysBases, true);
    SetShown(BtnNext, false);
    SetShown(BtnClaimExtraKeys, false);
    engine().log().Infof("Chest extra keys: {} held", CurrnetNumberOfKeys);
    // No key came (or the popup is no longer open): the way out again.
    if (CurrnetNumberOfKeys <= 0) CheckNextKeyAvaiable();
}

// ChestActive is cleared first, so later landings and taps are ignored. Unspent keys remain in the
// store, and the old chests stay listed until RemoveButtons runs for the next popup.
void ChestAndKeyManager::PopupOff() {
    ChestActive = false;
    SetShown(ChestAndKeyPopup, false);
    SetShown(Header_MaskDummy, false);
    InMainMenuActive(true);
    engine().scenes().LoadScene(static_cast<int>(core::GameplayScenes::MainMenu));
}

}  // namespace game::rewards
