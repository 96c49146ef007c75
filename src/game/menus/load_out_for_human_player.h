// load_out_for_human_player.h: the loadout shop of the main menu, and the player's loadout in a
// mission.
//
// In the main menu (IsGame false) it loads every item's state from the store, lets the player
// step through the outfits, guns and bullets, previews each on the lobby character and gun, buys
// locked items with coins and equips unlocked ones: showing an unlocked item equips it at once, a
// locked one is only previewed. In the mission (IsGame true) it only dresses the player's
// character, gun, bullets and scope with the equipped items, or with the item of a pending
// one-mission trial, which it takes and clears; it stores nothing else.
//
// Decisions the rest relies on:
//   - an index read from the store (equipped ids, trial ids) that is not an item of its catalogue
//     falls back to the first item, with a log line, so a bad stored value never stops the shop;
//   - the main menu's first-run step runs before the shop reads any ownership, whatever the order
//     of the scene's objects, so item 0 of each kind is owned on the very first start;
//   - a buy charges at most once for an item: an item already owned is never charged again, so a
//     second press in the same frame (or while a coin counter is still running) does nothing;
//   - a purchase short of coins changes nothing and shows nothing (a log line says why).
//
// Catalogue, button list and (for guns) scope sprites share the item index, so they have equal
// lengths (the content check verifies it). With `Catalogue` set, the three catalogues come from
// content/catalogues/<Catalogue>.json, the table the menu and the mission both read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/menus/item_btn_data.h"
#include "game/menus/loadout_types.h"
#include "platform/engine/component.h"
#include "platform/ui/sprite.h"

namespace platform {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace platform

namespace game::core {
class GameAnalyticsHandler;
}

namespace game::menus {

class UnlockAndTryScript;

class LoadOutForHumanPlayer : public platform::Component {
public:
    platform::Ref<UnlockAndTryScript> unlockAndTryScript;

    // Character dressing.
    /// Objects whose skinned-mesh renderer takes the outfit material.
    std::vector<platform::Ref<platform::GameObject>> OutfitParts;
    platform::Ref<platform::GameObject> GasMaskOBJ, FaceMaskOBJ, GlassesOBJ, MaskSquare, MaskCircle,
        MaskTriangle, JokerMask, LipsMask, SkullMask, SmileSkullMask;

    // Weapon dressing.
    /// Objects whose mesh renderer takes the gun material.
    std::vector<platform::Ref<platform::GameObject>> GunParts;
    /// The scope overlay (mission only).
    platform::Ref<platform::Image> ScopeImage;
    /// One per gun, indexed like AllGuns.
    std::vector<platform::Sprite> ScopeSprites;
    /// Objects whose mesh renderer takes the bullet material.
    std::vector<platform::Ref<platform::GameObject>> BulletParts;

    // Catalogues.
    std::vector<OutfitPreset> AllOutfits;
    std::vector<GunPresets> AllGuns;
    std::vector<BulletPresets> AllBullets;
    /// Name of the catalogue file in content/catalogues/ that fills the three lists; empty keeps
    /// the lists as the scene gives them.
    std::string Catalogue;

    /// False in the main-menu shop, true in the mission.
    bool IsGame = false;
    platform::Ref<platform::Text> GoldText;

    // Outfit screen.
    platform::Ref<platform::GameObject> OutfitBuyBtn, OutfitBuyBtnDollerIcon, OutfitBuyBtnGoldIcon;
    platform::Ref<platform::Text> OutfitBuyBtnPriceText;
    std::vector<platform::Ref<OutfitBtnData>> AllOutfitBtns;
    platform::Ref<platform::GameObject> OutfitBuyEffect;

    // Gun screen.
    platform::Ref<platform::GameObject> GunPlayBtn, GunBuyBtn, GunBuyBtnDollerIcon,
        GunBuyBtnGoldIcon;
    platform::Ref<platform::Text> GunBuyBtnPriceText;
    std::vector<platform::Ref<GunBtnData>> AllGunBtns;
    platform::Ref<platform::GameObject> GunBuyEffect;
    /// Effects on the lobby gun; a gun's VFXEffectId picks one.
    std::vector<platform::Ref<platform::GameObject>> GunParticleEffects;

    // Bullet screen.
    platform::Ref<platform::GameObject> BulletPlayBtn, BulletBuyBtn, BulletBuyBtnDollerIcon,
        BulletBuyBtnGoldIcon;
    platform::Ref<platform::Text> BulletBuyBtnPriceText;
    std::vector<platform::Ref<BulletBtnData>> AllBulletBtns;
    platform::Ref<platform::GameObject> BulletBuyEffect;

    // Snapping of the three scroll lists: the content panel, the scroll view and an offset along
    // x (canvas units).
    platform::Ref<platform::RectTransform> OutfitcontentPanel;
    platform::Ref<platform::ScrollRect> OutfitscrollRect;
    float Outfitanchorpos_offset = 500.f;
    platform::Ref<platform::RectTransform> GuncontentPanel;
    platform::Ref<platform::ScrollRect> GunscrollRect;
    float Gunanchorpos_offset = 500.f;
    platform::Ref<platform::RectTransform> BulletscontentPanel;
    platform::Ref<platform::ScrollRect> BulletsscrollRect;
    float Bulletsanchorpos_offset = 500.f;

    platform::Ref<game::core::GameAnalyticsHandler> gameAnalyticsHandler;

    /// The items shown (previewed); in the mission the items worn.
    int Outfitid = 0;
    int Gunid = 0;
    int Bulletid = 0;

    // Browsing.
    /// Steps through the catalogue by `Val`, wrapping by one step.
    void GotoSuit(int Val);
    void GotoGun(int Val);
    void GotoBullet(int Val);
    /// Shows item `id` (an index outside the catalogue is ignored).
    void ChangeOutfit(int id);
    void ChangeGun(int id);
    void ChangeBullet(int id);
    /// Shows the face accessories of outfit `id`.
    void SetMask(int id);
    /// Leaves at most the effect `ParticleId` active.
    void ChangeGunParticleEffect(int ParticleId);
    void Outfit_SnapTo(platform::RectTransform& target);
    void Gun_SnapTo(platform::RectTransform& target);
    void Bullets_SnapTo(platform::RectTransform& target);

    // Buying and equipping.
    /// Sets the buy and play buttons for item `id`; equips it when it is unlocked.
    void BuyOutfitCheck(int id);
    void BuyGunCheck(int id);
    void BuyBulletCheck(int id);
    /// Buys the shown item with coins (a daily-reward item opens the daily-reward dialogue).
    void OnBuyOutfitBtn();
    void OnBuyGunBtn();
    void OnBuyBulletBtn();
    /// The shown outfit, unlocked by its video: no coins, no effect, no report.
    void AfterBuyOutfitBtn();
    /// Shows `EffectObj` for 2 seconds of game time.
    void BuyEffectSystem(platform::GameObject& EffectObj);
    /// Back buttons: the preview returns to the equipped item.
    void OutfitBackBtnCheck();
    void GunBackBtnCheck();
    void BulletBackBtnCheck();
    /// Reloads every item state from the store (after a daily reward).
    void OnResettingValuesDailyRewards();
    /// Marks every item of every kind unlocked in the store; shown the next time states load.
    void UnlockAll();

    /// The catalogues are filled (from `Catalogue` when it is set); safe to call any time.
    void EnsureCatalogues();

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    template <class Btn>
    void LoadStates(std::vector<platform::Ref<Btn>>& buttons, std::string_view prefix,
                    bool runSetState);
    void LoadEquippedIds();
    void ShowEquippedSelections();
    /// The price label and currency icons of a locked gun or bullet.
    void ShowLockedPrice(int price, const ItemBtnData& button, platform::GameObject* dollarIcon,
                         platform::GameObject* goldIcon, platform::Text* priceText);
    /// Pays for `button`'s item and marks it owned; false (nothing changed) when it is a
    /// daily-reward item, already owned or too dear.
    bool Purchase(ItemBtnData* button, int price, std::string_view stateKeyPrefix, int id);
    void ReportPurchase(std::string_view kind, int id);
    void SnapTo(platform::RectTransform* contentPanel, platform::ScrollRect* scrollRect,
                float offset, platform::RectTransform& target);
    platform::Routine BuyEffect(platform::Ref<platform::GameObject> effect);

    bool cataloguesFilled_ = false;
};

}  // namespace game::menus
