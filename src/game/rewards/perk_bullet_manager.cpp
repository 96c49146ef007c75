/*
 * Offers perk bullets for the stored level and hands the player's choice to the firing system.
 * CheckForPerksShow picks the offer, binds the buttons to match it and holds the first move while
 * the popup is up. A free click goes straight to GivePerkReward, a rewarded click gets there
 * through the video's callback, and both end in ClosePopup, which releases the move. Awake clears
 * the selected perk, so it has to run before a choice is made.
 */
#include "game/rewards/perk_bullet_manager.h"

#include <fmt/format.h>

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/player/firing_system.h"
#include "game/rewards/perk_offers.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace game::rewards {

using core::PerkBulletType;
using KorvaneMediation::CustomAdsScript;

namespace {

// Maps the numbers bound to the perk buttons to perks. A number outside 1 to 3 gives None, which
// GivePerkReward then stores like any other choice.
PerkBulletType PerkOf(int value) {
    switch (value) {
        case 1:
            return PerkBulletType::Fire;
        case 2:
            return PerkBulletType::Ice;
        case 3:
            return PerkBulletType::Lighting;
        default:
            return PerkBulletType::None;
    }
}

std::string_view PerkName(PerkBulletType perk) {
    switch (perk) {
        case PerkBulletType::Fire:
            return "fire";
        case PerkBulletType::Ice:
            return "ice";
        case PerkBulletType::Lighting:
            return "lightning";
        default:
            return "none";
    }
}

// Entries whose reference resolves to no object are skipped, so a gap in a scene list does not
// stop the rest.
void ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool shown) {
    for (const auto& object : objects)
        if (platform::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void PerkBulletManager::Fields(platform::FieldVisitor& v) {
    v("PerkPopupBase", PerkPopupBase);
    v("FreePreksItems", FreePreksItems);
    v("RewardedPreksItems", RewardedPreksItems);
    v("PerkBullet_Fire", PerkBullet_Fire);
    v("PerkBullet_Ice", PerkBullet_Ice);
    v("PerkBullet_Lighting", PerkBullet_Lighting);
    v("NoThanks", NoThanks);
    v("selectedPerk", selectedPerk);
}

const platform::MethodTable& PerkBulletManager::Methods() const {
    using T = PerkBulletManager;
    static const platform::MethodTable table{{
        platform::Method<&T::CheckForPerksShow>("CheckForPerksShow"),
        platform::Method<&T::SetButtons_Free>("SetButtons_Free"),
        platform::Method<&T::SetButtons_Rewarded>("SetButtons_Rewarded"),
        platform::Method<&T::OnPerkButtonClick_Free>("OnPerkButtonClick_Free"),
        platform::Method<&T::OnPerkButtonClick_Rewarded>("OnPerkButtonClick_Rewarded"),
        platform::Method<&T::GivePerkReward>("GivePerkReward"),
        platform::Method<&T::OnNothanks>("OnNothanks"),
        platform::Method<&T::ClosePopup>("ClosePopup"),
    }};
    return table;
}

void PerkBulletManager::Awake() {
    platform::InstanceHolder::ClaimNewest(Class(engine()).instance, *this);
    selectedPerk = PerkBulletType::None;
}

// An unset or vanished popup counts as not shown.
bool PerkBulletManager::PopupShown() const {
    const platform::GameObject* popup = PerkPopupBase.get();
    return popup && popup->activeSelf();
}

void PerkBulletManager::CheckForPerksShow() {
    const int level = engine().prefs().GetInt(core::StringsScript::Pref_LevelNumber, 0);
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    PerkOffer offer = PerkOffer::None;
    // The offer table is consulted only with a facade present and its flag on. Otherwise the offer
    // stays None, and the steps below still run to hide the popup and release the first move.
    if (facade && facade->BulletsPowerups)
        offer = PerkOfferTable::Of(engine()).Get().OfferFor(level);
    // The buttons are bound before the popup is activated, so it does not appear with listeners
    // from an earlier offer.
    if (offer == PerkOffer::Free) SetButtons_Free();
    if (offer == PerkOffer::Rewarded) SetButtons_Rewarded();
    // Both lists are set on every call, so items left visible by an earlier offer of the other
    // kind disappear. With no offer, both are hidden.
    ShowAll(FreePreksItems, offer == PerkOffer::Free);
    ShowAll(RewardedPreksItems, offer == PerkOffer::Rewarded);
    // Without a popup to show there is nothing to close it, so the first move is not held.
    const bool shown = offer != PerkOffer::None && PerkPopupBase;
    if (platform::GameObject* popup = PerkPopupBase.get()) popup->SetActive(shown);
    HoldFirstMove(shown);
    if (shown)
        engine().log().Info(offer == PerkOffer::Free ? "Perk bullets offered free"
                                                     : "Perk bullets offered by video");
}

void PerkBulletManager::Bind(platform::Button* button, std::function<void()> action) {
    if (!button) return;
    // The scene's own bindings stay; only what this manager bound before is replaced.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void PerkBulletManager::SetButtons_Free() {
    // The listeners capture a reference rather than a raw this and resolve it on each click, so a
    // click after the manager is gone does nothing.
    platform::Ref<PerkBulletManager> self = platform::RefTo(*this);
    auto take = [self](int perk) {
        return [self, perk] {
            if (PerkBulletManager* m = self.get()) m->OnPerkButtonClick_Free(perk);
        };
    };
    Bind(PerkBullet_Fire.get(), take(1));
    Bind(PerkBullet_Ice.get(), take(2));
    Bind(PerkBullet_Lighting.get(), take(3));
    // A free offer has no way to decline, so the button is hidden here; SetButtons_Rewarded turns
    // it back on.
    if (platform::Button* decline = NoThanks.get()) decline->gameObject().SetActive(false);
}

void PerkBulletManager::SetButtons_Rewarded() {
    platform::Ref<PerkBulletManager> self = platform::RefTo(*this);
    auto ask = [self](int perk) {
        return [self, perk] {
            if (PerkBulletManager* m = self.get()) m->OnPerkButtonClick_Rewarded(perk);
        };
    };
    Bind(PerkBullet_Fire.get(), ask(1));
    Bind(PerkBullet_Ice.get(), ask(2));
    Bind(PerkBullet_Lighting.get(), ask(3));
    if (platform::Button* decline = NoThanks.get()) {
        decline->gameObject().SetActive(true);
        Bind(decline, [self] {
            if (PerkBulletManager* m = self.get()) m->OnNothanks();
        });
    }
}

void PerkBulletManager::OnPerkButtonClick_Free(int perkType) {
    selectedPerk = PerkOf(perkType);
    GivePerkReward(perkType);
}

// Asks for the video and leaves selectedPerk alone; the perk changes only in the reward callback.
// Without a facade the click has no effect and the popup stays up.
void PerkBulletManager::OnPerkButtonClick_Rewarded(int ButtonType) {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (!facade) return;
    std::string placement = "BulletPerk";
    // The suffix tells the perks apart by placement: 2 gives "BulletPerk_Ice", while a number
    // outside 1 to 3 keeps the plain "BulletPerk".
    switch (ButtonType) {
        case 1:
            placement += "_Fire";
            break;
        case 2:
            placement += "_Ice";
            break;
        case 3:
            placement += "_Light";
            break;
        default:
            break;
    }
    platform::Ref<PerkBulletManager> self = platform::RefTo(*this);
    // The callback can run after this call has returned, so it carries its own copy of the button
    // number and checks that the manager still exists.
    facade->ShowRewardedVideo(placement, [self, ButtonType] {
        if (PerkBulletManager* m = self.get()) m->GivePerkReward(ButtonType);
    });
}

// Stores the perk before it closes the popup, so the choice is in place when the first move is
// released. With no firing system yet, the perk stays in selectedPerk.
void PerkBulletManager::GivePerkReward(int ButtonType) {
    selectedPerk = PerkOf(ButtonType);
    if (player::FiringSystem* firing = player::FiringSystem::Class(engine()).instance.get())
        firing->perkBulletSelected = selectedPerk;
    engine().log().Info(fmt::format("Perk bullet chosen: {}", PerkName(selectedPerk)));
    ClosePopup();
}

void PerkBulletManager::OnNothanks() {
    ClosePopup();
}

// The common way out for taking and declining. It does not touch selectedPerk, so after a decline
// the None set by Awake remains. The move is released even if the popup object is missing.
void PerkBulletManager::ClosePopup() {
    HoldFirstMove(false);
    if (platform::GameObject* popup = PerkPopupBase.get()) popup->SetActive(false);
}

// Has no effect while there is no game manager or it has no movement rig.
void PerkBulletManager::HoldFirstMove(bool hold) {
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get())
        if (core::PlayerMovementPort* rig = session->playerMovement.get())
            rig->StartFirstMove = hold;
}

}  // namespace game::rewards
