/*
 * Runs the loadout both in the shop and in a mission, told apart by IsGame. Awake fills the
 * catalogues and loads the stored ids and item states; Start then applies them through
 * ChangeOutfit, ChangeGun and ChangeBullet. In the shop these also move the highlight, scroll the
 * list and end in a buy check, which equips an owned item or offers a locked one. Outfitid, Gunid
 * and Bulletid hold the item being shown, while the key-value store holds the one equipped, so the
 * two differ while a locked item is previewed.
 */
#include "game/menus/load_out_for_human_player.h"

#include <fmt/format.h>

#include "game/core/audio_manager.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/menus/loadout_catalogue.h"
#include "game/menus/loadout_dressing.h"
#include "game/menus/main_menu_manager_script.h"
#include "game/menus/unlock_and_try_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace game::menus {

using game::core::IndexedKey;
using S = game::core::StringsScript;

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}

// Gives null both for an id outside the list and for a reference that no longer resolves, so
// callers need a single check. The base type lets one code path serve all three button kinds.
template <class Btn>
ItemBtnData* ButtonAt(const std::vector<platform::Ref<Btn>>& buttons, int id) {
    return IsItemIndex(id, buttons.size()) ? buttons[static_cast<size_t>(id)].get() : nullptr;
}

/// The stored index under `key`, or the first item when it names none of `size` items.
int StoredIndex(platform::Engine& engine, std::string_view key, size_t size) {
    const int stored = engine.prefs().GetInt(key, 0);
    // With no items there is nothing to check against, so the value passes through; the Change
    // methods reject it later.
    if (size == 0 || IsItemIndex(stored, size)) return stored;
    engine.log().Warning(
        fmt::format("stored {} = {} is not one of the {} items; using item 0", key, stored, size));
    // Only the returned value is corrected; the stored one is left as it is.
    return 0;
}

}  // namespace

void LoadOutForHumanPlayer::Fields(platform::FieldVisitor& v) {
    v("unlockAndTryScript", unlockAndTryScript);
    v("OutfitParts", OutfitParts);
    v("GasMaskOBJ", GasMaskOBJ);
    v("FaceMaskOBJ", FaceMaskOBJ);
    v("GlassesOBJ", GlassesOBJ);
    v("MaskSquare", MaskSquare);
    v("MaskCircle", MaskCircle);
    v("MaskTriangle", MaskTriangle);
    v("JokerMask", JokerMask);
    v("LipsMask", LipsMask);
    v("SkullMask", SkullMask);
    v("SmileSkullMask", SmileSkullMask);
    v("GunParts", GunParts);
    v("ScopeImage", ScopeImage);
    v("ScopeSprites", ScopeSprites);
    v("BulletParts", BulletParts);
    v("AllOutfits", AllOutfits);
    v("AllGuns", AllGuns);
    v("AllBullets", AllBullets);
    // When this names a known catalogue, its tables replace the three item lists visited just
    // above.
    v("Catalogue", Catalogue);
    v("IsGame", IsGame);
    v("GoldText", GoldText);
    v("OutfitBuyBtn", OutfitBuyBtn);
    v("OutfitBuyBtnDollerIcon", OutfitBuyBtnDollerIcon);
    v("OutfitBuyBtnGoldIcon", OutfitBuyBtnGoldIcon);
    v("OutfitBuyBtnPriceText", OutfitBuyBtnPriceText);
    v("AllOutfitBtns", AllOutfitBtns);
    v("OutfitBuyEffect", OutfitBuyEffect);
    v("GunPlayBtn", GunPlayBtn);
    v("GunBuyBtn", GunBuyBtn);
    v("GunBuyBtnDollerIcon", GunBuyBtnDollerIcon);
    v("GunBuyBtnGoldIcon", GunBuyBtnGoldIcon);
    v("GunBuyBtnPriceText", GunBuyBtnPriceText);
    v("AllGunBtns", AllGunBtns);
    v("GunBuyEffect", GunBuyEffect);
    v("GunParticleEffects", GunParticleEffects);
    v("BulletPlayBtn", BulletPlayBtn);
    v("BulletBuyBtn", BulletBuyBtn);
    v("BulletBuyBtnDollerIcon", BulletBuyBtnDollerIcon);
    v("BulletBuyBtnGoldIcon", BulletBuyBtnGoldIcon);
    v("BulletBuyBtnPriceText", BulletBuyBtnPriceText);
    v("AllBulletBtns", AllBulletBtns);
    v("BulletBuyEffect", BulletBuyEffect);
    v("OutfitcontentPanel", OutfitcontentPanel);
    v("OutfitscrollRect", OutfitscrollRect);
    v("Outfitanchorpos_offset", Outfitanchorpos_offset);
    v("GuncontentPanel", GuncontentPanel);
    v("GunscrollRect", GunscrollRect);
    v("Gunanchorpos_offset", Gunanchorpos_offset);
    v("BulletscontentPanel", BulletscontentPanel);
    v("BulletsscrollRect", BulletsscrollRect);
    v("Bulletsanchorpos_offset", Bulletsanchorpos_offset);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
    v("Outfitid", Outfitid);
    v("Gunid", Gunid);
    v("Bulletid", Bulletid);
}

// The methods that can be called by name. Several of them take an item id from outside, which is
// why they check its range themselves.
const platform::MethodTable& LoadOutForHumanPlayer::Methods() const {
    using T = LoadOutForHumanPlayer;
    static const platform::MethodTable table{{
        platform::Method<&T::GotoSuit>("GotoSuit"),
        platform::Method<&T::GotoGun>("GotoGun"),
        platform::Method<&T::GotoBullet>("GotoBullet"),
        platform::Method<&T::ChangeOutfit>("ChangeOutfit"),
        platform::Method<&T::ChangeGun>("ChangeGun"),
        platform::Method<&T::ChangeBullet>("ChangeBullet"),
        platform::Method<&T::SetMask>("SetMask"),
        platform::Method<&T::ChangeGunParticleEffect>("ChangeGunParticleEffect"),
        platform::Method<&T::BuyOutfitCheck>("BuyOutfitCheck"),
        platform::Method<&T::BuyGunCheck>("BuyGunCheck"),
        platform::Method<&T::BuyBulletCheck>("BuyBulletCheck"),
        platform::Method<&T::OnBuyOutfitBtn>("OnBuyOutfitBtn"),
        platform::Method<&T::OnBuyGunBtn>("OnBuyGunBtn"),
        platform::Method<&T::OnBuyBulletBtn>("OnBuyBulletBtn"),
        platform::Method<&T::AfterBuyOutfitBtn>("AfterBuyOutfitBtn"),
        platform::Method<&T::OutfitBackBtnCheck>("OutfitBackBtnCheck"),
        platform::Method<&T::GunBackBtnCheck>("GunBackBtnCheck"),
        platform::Method<&T::BulletBackBtnCheck>("BulletBackBtnCheck"),
        platform::Method<&T::OnResettingValuesDailyRewards>("OnResettingValuesDailyRewards"),
        platform::Method<&T::UnlockAll>("UnlockAll"),
    }};
    return table;
}

void LoadOutForHumanPlayer::EnsureCatalogues() {
    if (cataloguesFilled_) return;
    // Set before the lookup, so a missing catalogue is not searched for again and the lists from
    // the scene stay in use.
    cataloguesFilled_ = true;
    if (Catalogue.empty()) return;
    if (const LoadoutCatalogue* table = LoadoutCatalogues::Of(engine()).Get(Catalogue)) {
        AllOutfits = table->outfits;
        AllGuns = table->guns;
        AllBullets = table->bullets;
        // Scope sprites given by the scene win over the catalogue's, unlike the three item lists,
        // which are replaced.
        if (ScopeSprites.empty()) ScopeSprites = table->scopeSprites;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

void LoadOutForHumanPlayer::LoadEquippedIds() {
    // The catalogues must be filled by now, because their sizes decide whether a stored index is
    // valid.
    Outfitid = StoredIndex(engine(), S::Pref_Outfit_id, AllOutfits.size());
    Gunid = StoredIndex(engine(), S::Pref_Gun_id, AllGuns.size());
    Bulletid = StoredIndex(engine(), S::Pref_Bullet_id, AllBullets.size());
}

// Copies stored ownership into the buttons: entry i of the list belongs to the key made from the
// prefix and i, so reordering the buttons would reassign what the player owns.
template <class Btn>
void LoadOutForHumanPlayer::LoadStates(std::vector<platform::Ref<Btn>>& buttons,
                                       std::string_view prefix, bool runSetState) {
    platform::KeyValueStore& prefs = engine().prefs();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string key = IndexedKey(prefix, static_cast<int>(i));
        // -1 stands for a key never written, which is then stored as 0, locked. This happens even
        // when the button itself is missing.
        const int stored = prefs.GetInt(key, -1);
        Btn* button = buttons[i].get();
        if (stored == -1) prefs.SetInt(key, 0);
        if (button) {
            if (stored == -1 || stored == 0)
                button->SetStateValue(LoadOutState::Locked);
            else if (stored == 1)
                button->SetStateValue(LoadOutState::Unlocked);
            // Any other value keeps the state the scene gave the button.
            if (runSetState) button->RunSetState();
        }
    }
}

// Only switches highlights on, for the ids held at this moment, so the ids must be loaded first.
void LoadOutForHumanPlayer::ShowEquippedSelections() {
    if (auto* b = ButtonAt(AllOutfitBtns, Outfitid)) b->ShowSelected(true);
    if (auto* b = ButtonAt(AllGunBtns, Gunid)) b->ShowSelected(true);
    if (auto* b = ButtonAt(AllBulletBtns, Bulletid)) b->ShowSelected(true);
}

// In a mission only the catalogues and ids are needed, so the rest is skipped there.
void LoadOutForHumanPlayer::Awake() {
    EnsureCatalogues();
    if (!IsGame) {
        // A fresh install owns item 0 of each kind only once the menu's first-run step has run;
        // it must come before any ownership is read here, whatever the order of the objects.
        if (MainMenuManager_script* menu =
                engine().FindObjectOfType<MainMenuManager_script>(/*includeInactive=*/true))
            menu->RunCreationStep();
    }
    LoadEquippedIds();
    if (IsGame) return;
    // The buttons' visuals are not refreshed here, since each button does that in its own Start
    // from the state set now.
    LoadStates(AllOutfitBtns, S::Pref_D_OutfitBtns_, false);
    LoadStates(AllGunBtns, S::Pref_D_GunBtns_, false);
    LoadStates(AllBulletBtns, S::Pref_D_BulletBtns_, false);
    ShowEquippedSelections();
}

// Applies a pending trial, then shows all three items. Trial ids replace the current ones before
// the Change calls, so the trial item is what gets dressed.
void LoadOutForHumanPlayer::Start() {
    platform::KeyValueStore& prefs = engine().prefs();
    if (prefs.GetInt(S::Pref_TryGun, 0) == 1) {
        // Clearing the flag limits the trial to this one load. With a trial id of 3 and gun 1
        // equipped, a mission shows gun 3 while the stored gun stays 1, because ChangeGun stores
        // nothing in a mission.
        prefs.SetInt(S::Pref_TryGun, 0);
        Gunid = StoredIndex(engine(), S::Pref_Try_Gun_id, AllGuns.size());
    }
    if (prefs.GetInt(S::Pref_TryBullet, 0) == 1) {
        prefs.SetInt(S::Pref_TryBullet, 0);
        Bulletid = StoredIndex(engine(), S::Pref_Try_Bullet_id, AllBullets.size());
    }
    ChangeOutfit(Outfitid);
    ChangeGun(Gunid);
    ChangeBullet(Bulletid);
}

// ---------------------------------------------------------------------------------------------
// Showing items

void LoadOutForHumanPlayer::GotoSuit(int Val) {
    // Keeps a count of zero away from WrapStep.
    if (AllOutfits.empty()) return;
    ChangeOutfit(WrapStep(Outfitid, Val, static_cast<int>(AllOutfits.size())));
}

void LoadOutForHumanPlayer::GotoGun(int Val) {
    if (AllGuns.empty()) return;
    // Steps from the gun being shown, which may be a locked preview and not the equipped one.
    ChangeGun(WrapStep(Gunid, Val, static_cast<int>(AllGuns.size())));
}

void LoadOutForHumanPlayer::GotoBullet(int Val) {
    if (AllBullets.empty()) return;
    ChangeBullet(WrapStep(Bulletid, Val, static_cast<int>(AllBullets.size())));
}

// An id outside the catalogue changes nothing at all. Otherwise the outfit is applied in both
// modes, and the shop parts follow only when IsGame is off.
void LoadOutForHumanPlayer::ChangeOutfit(int id) {
    if (!IsItemIndex(id, AllOutfits.size())) return;
    // The old highlight has to go while Outfitid still names the old button. When the id is
    // unchanged, the highlight goes off and comes straight back on.
    if (!IsGame)
        if (auto* old = ButtonAt(AllOutfitBtns, Outfitid)) old->ShowSelected(false);
    Outfitid = id;
    if (!IsGame)
        if (auto* now = ButtonAt(AllOutfitBtns, id)) now->ShowSelected(true);
    SetMask(id);
    DressParts(OutfitParts, AllOutfits[static_cast<size_t>(id)].OutfitMat, RendererKind::Skinned);
    if (IsGame) return;
    if (auto* button = ButtonAt(AllOutfitBtns, id))
        if (auto* rect = button->GetComponent<platform::RectTransform>()) Outfit_SnapTo(*rect);
    // Last step of the preview: an owned outfit becomes the equipped one here, while a locked one
    // is only offered.
    BuyOutfitCheck(id);
}

// Writes every accessory, shown or hidden, so nothing from the previous outfit stays on.
void LoadOutForHumanPlayer::SetMask(int id) {
    if (!IsItemIndex(id, AllOutfits.size())) return;
    const OutfitPreset& o = AllOutfits[static_cast<size_t>(id)];
    SetShown(GasMaskOBJ, o.GasMask);
    SetShown(FaceMaskOBJ, o.FaceMask);
    SetShown(GlassesOBJ, o.Glasses);
    SetShown(MaskSquare, o.MaskSquare);
    SetShown(MaskCircle, o.MaskCircle);
    SetShown(MaskTriangle, o.MaskTriangle);
    SetShown(JokerMask, o.JokerMask);
    SetShown(LipsMask, o.LipsMask);
    SetShown(SkullMask, o.SkullMask);
    SetShown(SmileSkullMask, o.SmileSkullMask);
}

// Follows the same steps as ChangeOutfit, with the scope picture, the firing sound and the
// particle effect added.
void LoadOutForHumanPlayer::ChangeGun(int id) {
    if (!IsItemIndex(id, AllGuns.size())) return;
    if (!IsGame)
        if (auto* old = ButtonAt(AllGunBtns, Gunid)) old->ShowSelected(false);
    Gunid = id;
    if (!IsGame)
        if (auto* now = ButtonAt(AllGunBtns, id)) now->ShowSelected(true);
    const GunPresets& gun = AllGuns[static_cast<size_t>(id)];
    DressParts(GunParts, gun.GunMat, RendererKind::Mesh);
    // The sprite list may be shorter than the gun list; a gun without an entry leaves the current
    // scope picture in place.
    if (IsGame)
        if (auto* scope = ScopeImage.get())
            if (IsItemIndex(id, ScopeSprites.size())) scope->sprite = ScopeSprites[id];
    // Placed before the mission return, because the firing sound is needed in both modes.
    if (auto* audio = game::core::Audio_Manager::Class(engine()).instance.get())
        audio->SetSoundClip(S::Audio_GunFire, gun.WeaponSound);
    if (IsGame) return;
    if (auto* button = ButtonAt(AllGunBtns, id))
        if (auto* rect = button->GetComponent<platform::RectTransform>()) Gun_SnapTo(*rect);
    // The effects are changed only in the shop; in a mission the method has already returned.
    ChangeGunParticleEffect(gun.VFXEffectId);
    BuyGunCheck(id);
}

// The bullet counterpart of ChangeOutfit, with the same order: old highlight off, id replaced, new
// highlight on, then the materials.
void LoadOutForHumanPlayer::ChangeBullet(int id) {
    if (!IsItemIndex(id, AllBullets.size())) return;
    if (!IsGame)
        if (auto* old = ButtonAt(AllBulletBtns, Bulletid)) old->ShowSelected(false);
    Bulletid = id;
    if (!IsGame)
        if (auto* now = ButtonAt(AllBulletBtns, id)) now->ShowSelected(true);
    DressParts(BulletParts, AllBullets[static_cast<size_t>(id)].BulletMat, RendererKind::Mesh);
    if (IsGame) return;
    if (auto* button = ButtonAt(AllBulletBtns, id))
        if (auto* rect = button->GetComponent<platform::RectTransform>()) Bullets_SnapTo(*rect);
    BuyBulletCheck(id);
}

// Leaves at most one effect active. An id that matches no entry, such as -1, turns them all off.
void LoadOutForHumanPlayer::ChangeGunParticleEffect(int ParticleId) {
    for (size_t i = 0; i < GunParticleEffects.size(); ++i) {
        platform::GameObject* effect = GunParticleEffects[i].get();
        if (!effect) continue;
        // The chosen effect is switched off as well before it is switched on, so picking it again
        // takes it through both changes.
        effect->SetActive(false);
        if (static_cast<int>(i) == ParticleId) effect->SetActive(true);
    }
}

// Scrolls a list horizontally to the target button. Both positions are converted to the scroll
// view's space, and their difference becomes the panel's position.
void LoadOutForHumanPlayer::SnapTo(platform::RectTransform* contentPanel,
                                   platform::ScrollRect* scrollRect, float offset,
                                   platform::RectTransform& target) {
    if (!contentPanel || !scrollRect) return;
    // Brings the layout up to date first, since the positions read below would otherwise be those
    // of an older layout.
    platform::Canvas::ForceUpdateCanvases(engine());
    const platform::Transform& view = scrollRect->transform();
    const platform::Vec3 c = view.InverseTransformPoint(contentPanel->transform().position());
    // The offset is added to the world position, before the conversion. If the panel is then at x
    // -100 in view space and the target at 250, the panel is placed at -350.
    const platform::Vec3 t =
        view.InverseTransformPoint(target.transform().position() + platform::Vec3{offset, 0, 0});
    // Only the horizontal position of the list changes.
    contentPanel->SetAnchoredPosition({c.x - t.x, 0});
}

void LoadOutForHumanPlayer::Outfit_SnapTo(platform::RectTransform& target) {
    SnapTo(OutfitcontentPanel.get(), OutfitscrollRect.get(), Outfitanchorpos_offset, target);
}

void LoadOutForHumanPlayer::Gun_SnapTo(platform::RectTransform& target) {
    SnapTo(GuncontentPanel.get(), GunscrollRect.get(), Gunanchorpos_offset, target);
}

void LoadOutForHumanPlayer::Bullets_SnapTo(platform::RectTransform& target) {
    SnapTo(BulletscontentPanel.get(), BulletsscrollRect.get(), Bulletsanchorpos_offset, target);
}

// ---------------------------------------------------------------------------------------------
// Buy checks

void LoadOutForHumanPlayer::BuyOutfitCheck(int id) {
    // Decides what the shown outfit means for the player. Without a button for the id, neither the
    // buy button nor the store changes.
    ItemBtnData* button = ButtonAt(AllOutfitBtns, id);
    if (!button) return;
    if (button->state() == LoadOutState::Unlocked) {
        SetShown(OutfitBuyBtn, false);
        // Showing an owned outfit is enough to equip it; there is no separate confirm step.
        engine().prefs().SetInt(S::Pref_Outfit_id, id);
    } else {
        // Passes the locked outfit's id to the unlock code through shared state. The stored id is
        // left alone, so the back button can return to the equipped outfit.
        UnlockAndTryScript::Class(engine()).OutfitID = id;
        SetShown(OutfitBuyBtn, true);
    }
}

// Fills in the buy button of a locked gun or bullet. A purchase kind other than the two handled
// keeps the numeric price and leaves both icons as they were.
void LoadOutForHumanPlayer::ShowLockedPrice(int price, const ItemBtnData& button,
                                            platform::GameObject* dollarIcon,
                                            platform::GameObject* goldIcon,
                                            platform::Text* priceText) {
    if (priceText) priceText->text = fmt::format("\t{}", price);
    if (button.IsIAP == BtnType::DailyRewardPurchase) {
        // Replaces the number written just above, because a daily reward item has no price to
        // show.
        if (priceText) priceText->text = std::string(S::Ui_Daily_Reward);
        if (dollarIcon) dollarIcon->SetActive(false);
        if (goldIcon) goldIcon->SetActive(false);
    } else if (button.IsIAP == BtnType::CoinPurchase) {
        if (dollarIcon) dollarIcon->SetActive(false);
        if (goldIcon) goldIcon->SetActive(true);
    }
}

// Shows either the play button or the buy button, never both. An owned gun is stored as equipped;
// a locked one gets its price and is passed to the unlock script.
void LoadOutForHumanPlayer::BuyGunCheck(int id) {
    ItemBtnData* button = ButtonAt(AllGunBtns, id);
    if (!button || !IsItemIndex(id, AllGuns.size())) return;
    if (button->state() == LoadOutState::Unlocked) {
        SetShown(GunPlayBtn, true);
        SetShown(GunBuyBtn, false);
        engine().prefs().SetInt(S::Pref_Gun_id, id);
        return;
    }
    ShowLockedPrice(AllGuns[static_cast<size_t>(id)].Price, *button, GunBuyBtnDollerIcon.get(),
                    GunBuyBtnGoldIcon.get(), GunBuyBtnPriceText.get());
    if (auto* unlock = unlockAndTryScript.get()) unlock->SetGunButton(id);
    SetShown(GunPlayBtn, false);
    SetShown(GunBuyBtn, true);
}

// The bullet version of BuyGunCheck: only an owned bullet is stored as equipped.
void LoadOutForHumanPlayer::BuyBulletCheck(int id) {
    ItemBtnData* button = ButtonAt(AllBulletBtns, id);
    if (!button || !IsItemIndex(id, AllBullets.size())) return;
    if (button->state() == LoadOutState::Unlocked) {
        SetShown(BulletPlayBtn, true);
        SetShown(BulletBuyBtn, false);
        engine().prefs().SetInt(S::Pref_Bullet_id, id);
        return;
    }
    ShowLockedPrice(AllBullets[static_cast<size_t>(id)].Price, *button,
                    BulletBuyBtnDollerIcon.get(), BulletBuyBtnGoldIcon.get(),
                    BulletBuyBtnPriceText.get());
    if (auto* unlock = unlockAndTryScript.get()) unlock->SetBulletButton(id);
    SetShown(BulletPlayBtn, false);
    SetShown(BulletBuyBtn, true);
}

// ---------------------------------------------------------------------------------------------
// Buying

bool LoadOutForHumanPlayer::Purchase(ItemBtnData* button, int price,
                                     std::string_view stateKeyPrefix, int id) {
    // Returns true only when gold was taken and the item became owned; the callers rely on that
    // before they play the effect and report the purchase. No refusal changes the gold or the
    // item.
    if (IsGame || !button) return false;
    // Tested before ownership and price, so such an item opens the reward dialogue and is not sold
    // for gold.
    if (button->IsIAP == BtnType::DailyRewardPurchase) {
        if (MainMenuManager_script* menu = MainMenuManager_script::Class(engine()).instance.get())
            menu->OpenDailyRewardDialogue();
        return false;
    }
    // Owned items are never charged again: a second press of the same buy (in the same frame,
    // or before the screen caught up) finds the item owned.
    if (button->state() == LoadOutState::Unlocked) return false;
    platform::KeyValueStore& prefs = engine().prefs();
    // Computed in a wider type so that the subtraction cannot overflow. With 300 gold and a price
    // of 500 the balance is -200, so the purchase is refused and logged as 200 short; with exactly
    // 500 gold it is 0 and goes through.
    const long long balance = static_cast<long long>(prefs.GetInt(S::Pref_Gold, 0)) - price;
    if (balance < 0) {
        engine().log().Info(
            fmt::format("{}{} costs {} coins, {} short", stateKeyPrefix, id, price, -balance));
        return false;
    }
    prefs.SetInt(S::Pref_Gold, static_cast<int>(balance));
    if (auto* text = GoldText.get()) text->text = std::to_string(balance);
    // The same key and value that LoadStates reads, so the item is still owned after a reload.
    prefs.SetInt(IndexedKey(stateKeyPrefix, id), 1);
    // Has to come before RunSetState, which chooses the visible objects from this value.
    button->SetStateValue(LoadOutState::Unlocked);
    button->ShowUnlocked(true);
    button->ShowLocked(false);
    button->RunSetState();
    return true;
}

// Called only after a successful purchase. Buying gun 3 sends "Skin", "Guns", "3", "BuyButton".
void LoadOutForHumanPlayer::ReportPurchase(std::string_view kind, int id) {
    if (auto* analytics = gameAnalyticsHandler.get())
        analytics->SendActions({"Skin", std::string(kind), std::to_string(id), "BuyButton"});
}

// Buys the outfit being shown, taking its price from the catalogue and its state from the button,
// so both must exist for the id.
void LoadOutForHumanPlayer::OnBuyOutfitBtn() {
    const int id = Outfitid;
    if (!IsItemIndex(id, AllOutfits.size())) return;
    if (!Purchase(ButtonAt(AllOutfitBtns, id), AllOutfits[static_cast<size_t>(id)].Price,
                  S::Pref_D_OutfitBtns_, id))
        return;
    if (auto* effect = OutfitBuyEffect.get()) BuyEffectSystem(*effect);
    // Runs after Purchase has changed the state, so this time the check finds the outfit owned,
    // hides the buy button and equips it.
    BuyOutfitCheck(id);
    ReportPurchase("Outfits", id);
}

// Same sequence as for outfits: purchase, effect, check, report. The check swaps the buy button
// for the play button.
void LoadOutForHumanPlayer::OnBuyGunBtn() {
    const int id = Gunid;
    if (!IsItemIndex(id, AllGuns.size())) return;
    if (!Purchase(ButtonAt(AllGunBtns, id), AllGuns[static_cast<size_t>(id)].Price,
                  S::Pref_D_GunBtns_, id))
        return;
    if (auto* effect = GunBuyEffect.get()) BuyEffectSystem(*effect);
    BuyGunCheck(id);
    ReportPurchase("Guns", id);
}

// Any refusal by Purchase ends the method here too, so no effect is played and nothing is
// reported.
void LoadOutForHumanPlayer::OnBuyBulletBtn() {
    const int id = Bulletid;
    if (!IsItemIndex(id, AllBullets.size())) return;
    if (!Purchase(ButtonAt(AllBulletBtns, id), AllBullets[static_cast<size_t>(id)].Price,
                  S::Pref_D_BulletBtns_, id))
        return;
    if (auto* effect = BulletBuyEffect.get()) BuyEffectSystem(*effect);
    BuyBulletCheck(id);
    ReportPurchase("Bullets", id);
}

// Grants the outfit being shown without reading or changing the gold. It repeats the unlocking
// steps of Purchase, then equips the outfit through BuyOutfitCheck.
void LoadOutForHumanPlayer::AfterBuyOutfitBtn() {
    if (IsGame) return;
    ItemBtnData* button = ButtonAt(AllOutfitBtns, Outfitid);
    if (!button) return;
    engine().prefs().SetInt(IndexedKey(S::Pref_D_OutfitBtns_, Outfitid), 1);
    button->SetStateValue(LoadOutState::Unlocked);
    button->ShowUnlocked(true);
    button->ShowLocked(false);
    button->RunSetState();
    BuyOutfitCheck(Outfitid);
}

// Turns the object into a reference before the coroutine starts, because the coroutine runs on
// after this call has returned.
void LoadOutForHumanPlayer::BuyEffectSystem(platform::GameObject& EffectObj) {
    StartCoroutine(BuyEffect(platform::RefTo(EffectObj)));
}

platform::Routine LoadOutForHumanPlayer::BuyEffect(platform::Ref<platform::GameObject> effect) {
    if (auto* e = effect.get()) e->SetActive(true);
    co_await game::core::YieldWaitSecondsScript::waitForSeconds2;
    // Resolved again after the wait, as the object may have been destroyed in the meantime.
    if (auto* e = effect.get()) e->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Back buttons, reloads

void LoadOutForHumanPlayer::OutfitBackBtnCheck() {
    // Drops a locked preview: the stored id still names the last owned outfit shown, and
    // ChangeOutfit also brings its highlight and buy button up to date.
    ChangeOutfit(StoredIndex(engine(), S::Pref_Outfit_id, AllOutfits.size()));
}

void LoadOutForHumanPlayer::GunBackBtnCheck() {
    // Returns to the equipped gun, including its sound and particle effect.
    ChangeGun(StoredIndex(engine(), S::Pref_Gun_id, AllGuns.size()));
}

void LoadOutForHumanPlayer::BulletBackBtnCheck() {
    // Returns to the equipped bullet in the same way.
    ChangeBullet(StoredIndex(engine(), S::Pref_Bullet_id, AllBullets.size()));
}

// Reads ids and ownership again after the store was changed from elsewhere. Here the buttons are
// refreshed at once, because their own Start does not run a second time.
void LoadOutForHumanPlayer::OnResettingValuesDailyRewards() {
    LoadEquippedIds();
    if (IsGame) return;
    LoadStates(AllOutfitBtns, S::Pref_D_OutfitBtns_, true);
    LoadStates(AllGunBtns, S::Pref_D_GunBtns_, true);
    LoadStates(AllBulletBtns, S::Pref_D_BulletBtns_, true);
    ShowEquippedSelections();
}

// Writes ownership to the store only. Buttons already on screen keep their state until LoadStates
// reads the keys again.
void LoadOutForHumanPlayer::UnlockAll() {
    if (IsGame) return;
    platform::KeyValueStore& prefs = engine().prefs();
    auto unlock = [&prefs](std::string_view prefix, size_t count) {
        for (size_t i = 0; i < count; ++i)
            prefs.SetInt(IndexedKey(prefix, static_cast<int>(i)), 1);
    };
    // The counts come from the button lists, the same ranges that LoadStates goes through.
    unlock(S::Pref_D_OutfitBtns_, AllOutfitBtns.size());
    unlock(S::Pref_D_GunBtns_, AllGunBtns.size());
    unlock(S::Pref_D_BulletBtns_, AllBulletBtns.size());
}

}  // namespace game::menus
