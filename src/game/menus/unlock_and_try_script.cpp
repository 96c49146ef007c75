/*
 * Carries each rewarded-video offer from button press to reward. A button setter stores the
 * selected index in GunID or BulletID and labels the button; a ShowVideo method then hands
 * RequestVideo a placement and the grant method that pays it out, which runs when the facade
 * reports the reward. Progress lives in the key-value store, so InitGunsData must have written the
 * video counters before the first video is counted. Guns and bullets follow nearly the same steps
 * on their own lists, keys and shop buttons, while the outfit comes from class-level state.
 */
#include "game/menus/unlock_and_try_script.h"

#include <fmt/format.h>

#include "game/core/game_analytics_handler.h"
#include "game/core/gameplay_manager.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/loadout_catalogue.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace game::menus {

using game::core::IndexedKey;
using KorvaneMediation::CustomAdsScript;
using S = game::core::StringsScript;

// cataloguesFilled_ is left out because it is runtime bookkeeping, not scene data.
void UnlockAndTryScript::Fields(platform::FieldVisitor& v) {
    v("loadOutForHumanPlayer", loadOutForHumanPlayer);
    v("Guns", Guns);
    v("Bullets", Bullets);
    v("Catalogue", Catalogue);
    v("GunTryAndUnlockVideoButton", GunTryAndUnlockVideoButton);
    v("GunTryAndUnlockVideoText", GunTryAndUnlockVideoText);
    v("BulletsTryAndUnlockVideoButton", BulletsTryAndUnlockVideoButton);
    v("BulletTryAndUnlockVideoText", BulletTryAndUnlockVideoText);
    v("GunID", GunID);
    v("BulletID", BulletID);
    v("AdBtnOutfit", AdBtnOutfit);
    v("MoreBulletsTxt", MoreBulletsTxt);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
}

// The table is built on the first call and shared by all instances. DisableBulletsTxt has to stay
// listed under exactly this name, because VideoWatchedForMoreBulletsMenu schedules it by string.
const platform::MethodTable& UnlockAndTryScript::Methods() const {
    using T = UnlockAndTryScript;
    static const platform::MethodTable table{{
        platform::Method<&T::InitializeValues>("InitializeValues"),
        platform::Method<&T::InitGunsData>("InitGunsData"),
        platform::Method<&T::SetGunButton>("SetGunButton"),
        platform::Method<&T::SetBulletButton>("SetBulletButton"),
        platform::Method<&T::ShowVideo_Gun>("ShowVideo_Gun"),
        platform::Method<&T::ShowVideo_Bullet>("ShowVideo_Bullet"),
        platform::Method<&T::ShowVideo_OutFit>("ShowVideo_OutFit"),
        platform::Method<&T::ShowVideoMoreBullets>("ShowVideoMoreBullets"),
        platform::Method<&T::VideoWatchedForGun>("VideoWatchedForGun"),
        platform::Method<&T::VideoWatchedForBullet>("VideoWatchedForBullet"),
        platform::Method<&T::VideoWatchedForOutFit>("VideoWatchedForOutFit"),
        platform::Method<&T::VideoWatchedForMoreBulletsMenu>("VideoWatchedForMoreBulletsMenu"),
        platform::Method<&T::DisableBulletsTxt>("DisableBulletsTxt"),
    }};
    return table;
}

// The flag is set before the lookup, so the work happens at most once per component. If Catalogue
// is empty or the lookup gives null, the lists stay as they are and no later call tries again;
// changing Catalogue afterwards has no effect.
void UnlockAndTryScript::EnsureCatalogues() {
    if (cataloguesFilled_) return;
    cataloguesFilled_ = true;
    if (Catalogue.empty()) return;
    if (const LoadoutCatalogue* table = LoadoutCatalogues::Of(engine()).Get(Catalogue)) {
        // Both lists are replaced whole, so entries set in the scene are not merged with the
        // catalogue's.
        Guns = table->gunVideos;
        Bullets = table->bulletVideos;
    }
}

void UnlockAndTryScript::Awake() {
    EnsureCatalogues();
}

void UnlockAndTryScript::InitializeValues() {
    EnsureCatalogues();
    platform::KeyValueStore& prefs = engine().prefs();
    prefs.SetInt(S::Pref_TryGun, 0);
    prefs.SetInt(S::Pref_Try_Gun_id, 0);
    prefs.SetInt(S::Pref_TryBullet, 0);
    prefs.SetInt(S::Pref_Try_Bullet_id, 0);
    InitGunsData();
}

// Overwrites whatever is stored: an item with VideoCOunt 3 that is down to 1 goes back to 3.
// Calling this again therefore discards the videos already watched.
void UnlockAndTryScript::InitGunsData() {
    EnsureCatalogues();
    platform::KeyValueStore& prefs = engine().prefs();
    auto write = [&prefs](const std::vector<ItemData>& items) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].UnlockyVideo)
                prefs.SetInt(IndexedKey(items[i].Name, static_cast<int>(i)), items[i].VideoCOunt);
    };
    // Guns and bullets write into the same store with the same key scheme, so a gun and a bullet
    // with equal Name and index would share one counter. The names have to differ between the
    // lists.
    write(Guns);
    write(Bullets);
}

void UnlockAndTryScript::Label(platform::Text* label, const std::vector<ItemData>& items, int id) {
    if (!IsItemIndex(id, items.size())) return;
    const ItemData& item = items[static_cast<size_t>(id)];
    if (!label) return;
    // The trial is tested before the unlock, in the same order as in the grant methods, so the
    // text matches the reward for an item that has both flags. With neither flag the label keeps
    // its old text.
    if (item.isTryWeapon) {
        label->text = std::string(S::Ui_Try);
    } else if (item.UnlockyVideo) {
        const int left = engine().prefs().GetInt(IndexedKey(item.Name, id), 0);
        label->text = fmt::format("{}\n{}{}", S::Ui_Unlock_This_Item__, left, S::Ui__Videos);
    }
}

// The id is stored even when it is out of range; Label then leaves the text alone and
// VideoWatchedForGun returns without granting.
void UnlockAndTryScript::SetGunButton(int id) {
    EnsureCatalogues();
    GunID = id;
    Label(GunTryAndUnlockVideoText.get(), Guns, id);
}

void UnlockAndTryScript::SetBulletButton(int id) {
    EnsureCatalogues();
    BulletID = id;
    Label(BulletTryAndUnlockVideoText.get(), Bullets, id);
}

// Without a facade the request is dropped and nothing is granted. `grant` is a member pointer,
// which lets all four offers share this path.
void UnlockAndTryScript::RequestVideo(std::string_view placement,
                                      void (UnlockAndTryScript::*grant)()) {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (!facade) return;
    // The callback can arrive after this component is gone, so it holds a Ref and checks it rather
    // than capturing `this`.
    platform::Ref<UnlockAndTryScript> self = platform::RefTo(*this);
    facade->ShowRewardedVideo(placement, [self, grant] {
        if (UnlockAndTryScript* script = self.get()) (script->*grant)();
    });
}

// The gun is not passed along: the grant reads GunID when the reward arrives, not when the video
// is requested.
void UnlockAndTryScript::ShowVideo_Gun() {
    RequestVideo(S::ShowReward_OnGunUnlockAndTry, &UnlockAndTryScript::VideoWatchedForGun);
}

void UnlockAndTryScript::ShowVideo_Bullet() {
    RequestVideo(S::ShowReward_OnBulletUnlockAndTry, &UnlockAndTryScript::VideoWatchedForBullet);
}

void UnlockAndTryScript::ShowVideo_OutFit() {
    RequestVideo(S::ShowReward_OnOutfitUnlockAndTry, &UnlockAndTryScript::VideoWatchedForOutFit);
}

void UnlockAndTryScript::ShowVideoMoreBullets() {
    RequestVideo(S::ShowReward_MoreBulletsMenu,
                 &UnlockAndTryScript::VideoWatchedForMoreBulletsMenu);
}

void UnlockAndTryScript::Report(std::string_view kind, int id, std::string_view action) {
    if (auto* analytics = gameAnalyticsHandler.get())
        analytics->SendActions(
            {"Skin", std::string(kind), std::to_string(id), std::string(action)});
}

namespace {
void LoadControllerScene(platform::Engine& engine) {
    if (auto* switcher = game::core::GameplayManager::Class(engine).instance.get())
        switcher->LoadController();
}
}  // namespace

// Handles three cases: a trial stores the keys and loads the controller scene, an item with
// neither flag only refreshes its label, and an unlock item counts the video and unlocks on the
// last one.
void UnlockAndTryScript::VideoWatchedForGun() {
    EnsureCatalogues();
    if (!IsItemIndex(GunID, Guns.size())) return;
    const ItemData& item = Guns[static_cast<size_t>(GunID)];
    platform::KeyValueStore& prefs = engine().prefs();
    if (item.isTryWeapon) {
        // The trial keys are stored before the scene load is requested, since the mission's
        // loadout reads them when it starts.
        prefs.SetInt(S::Pref_TryGun, 1);
        prefs.SetInt(S::Pref_Try_Gun_id, GunID);
        LoadControllerScene(engine());
        Report("Gun", GunID, "TryButtonReward");
    } else if (!item.UnlockyVideo) {
        SetGunButton(GunID);
        return;
    } else {
        const std::string counter = IndexedKey(item.Name, GunID);
        const int left = prefs.GetInt(counter, 0);
        // This video is the last one needed when the counter is 1 or less. With VideoCOunt 3 the
        // first video stores 2, the second stores 1, and the third finds 1 and unlocks. A missing
        // counter reads as 0 and unlocks at once.
        if (left >= 2) {
            prefs.SetInt(counter, left - 1);
            SetGunButton(GunID);
            return;
        }
        // Stored outside the shop block, so the unlock is recorded even when no shop is linked.
        prefs.SetInt(IndexedKey(S::Pref_D_GunBtns_, GunID), 1);
        if (LoadOutForHumanPlayer* shop = loadOutForHumanPlayer.get()) {
            // The state is set before BuyGunCheck, and the button is looked up again afterwards to
            // refresh its display. An index beyond the shop's buttons skips both button steps, but
            // BuyGunCheck still runs.
            if (IsItemIndex(GunID, shop->AllGunBtns.size()))
                if (GunBtnData* button = shop->AllGunBtns[GunID].get())
                    button->Gunis = LoadOutState::Unlocked;
            shop->BuyGunCheck(GunID);
            if (IsItemIndex(GunID, shop->AllGunBtns.size()))
                if (GunBtnData* button = shop->AllGunBtns[GunID].get()) button->SetGunState();
        }
        Report("Gun", GunID, "UnlockVideoButtonReward");
    }
    SetGunButton(GunID);
}

// Works like VideoWatchedForGun on the bullet list, with its own trial keys, unlock key and shop
// buttons.
void UnlockAndTryScript::VideoWatchedForBullet() {
    EnsureCatalogues();
    if (!IsItemIndex(BulletID, Bullets.size())) return;
    const ItemData& item = Bullets[static_cast<size_t>(BulletID)];
    platform::KeyValueStore& prefs = engine().prefs();
    if (item.isTryWeapon) {
        prefs.SetInt(S::Pref_TryBullet, 1);
        prefs.SetInt(S::Pref_Try_Bullet_id, BulletID);
        LoadControllerScene(engine());
        Report("Bullets", BulletID, "tryButtonReward");
    } else if (!item.UnlockyVideo) {
        SetBulletButton(BulletID);
        return;
    } else {
        const std::string counter = IndexedKey(item.Name, BulletID);
        const int left = prefs.GetInt(counter, 0);
        if (left >= 2) {
            prefs.SetInt(counter, left - 1);
            SetBulletButton(BulletID);
            // A bullet video that only lowers the counter is reported too, with the same action as
            // the one that unlocks.
            Report("Bullets", BulletID, "unlockVideoButtonReward");
            return;
        }
        prefs.SetInt(IndexedKey(S::Pref_D_BulletBtns_, BulletID), 1);
        if (LoadOutForHumanPlayer* shop = loadOutForHumanPlayer.get()) {
            if (IsItemIndex(BulletID, shop->AllBulletBtns.size()))
                if (BulletBtnData* button = shop->AllBulletBtns[BulletID].get())
                    button->Bulletis = LoadOutState::Unlocked;
            shop->BuyBulletCheck(BulletID);
            if (IsItemIndex(BulletID, shop->AllBulletBtns.size()))
                if (BulletBtnData* button = shop->AllBulletBtns[BulletID].get())
                    button->SetBulletState();
        }
        Report("Bullets", BulletID, "unlockVideoButtonReward");
    }
    SetBulletButton(BulletID);
}

// The outfit is read from class-level state shared by the whole engine, so the shop must have set
// OutfitID before the reward arrives.
void UnlockAndTryScript::VideoWatchedForOutFit() {
    platform::KeyValueStore& prefs = engine().prefs();
    const int outfit = Class(engine()).OutfitID;
    prefs.SetInt(S::Pref_Outfit_ID, outfit);
    if (LoadOutForHumanPlayer* shop = loadOutForHumanPlayer.get()) {
        const int stored = prefs.GetInt(S::Pref_Outfit_ID, 0);
        // An id outside the shop's outfits stays stored but is not applied; the ad button is
        // hidden in either case.
        if (IsItemIndex(stored, shop->AllOutfits.size())) {
            shop->Outfitid = stored;
            shop->AfterBuyOutfitBtn();
        }
    }
    if (auto* button = AdBtnOutfit.get()) button->SetActive(false);
    Report("Outfits", outfit, "tryButtonReward");
}

void UnlockAndTryScript::VideoWatchedForMoreBulletsMenu() {
    engine().prefs().SetInt(S::Pref_MoreBulletsReward, 1);
    if (auto* text = MoreBulletsTxt.get()) text->SetActive(true);
    // Scheduled by name through the method table; the string must match the entry there, or the
    // text would stay visible.
    Invoke("DisableBulletsTxt", 2.f);
    if (auto* analytics = gameAnalyticsHandler.get())
        analytics->SendActions({"LevelScreen", "ShowVideoMoreBulletsButton"});
}

void UnlockAndTryScript::DisableBulletsTxt() {
    if (auto* text = MoreBulletsTxt.get()) text->SetActive(false);
}

}  // namespace game::menus
