/*
 * Runs the try-pack popup from the draw to the player's answer. Start fills the pack list, draws
 * an index into CurrentPackIT and dresses the display with that pack. From there the popup ends in
 * GiveReward, reached through the rewarded video, or in NoThanks; both share the answered_ flag,
 * so only the first one takes effect. A reward is passed on through stored preferences, written
 * before the mission is reloaded.
 */
#include "game/menus/try_weapon_and_bullet_script.h"

#include "game/core/addtive_script.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/mission_ports.h"
#include "game/core/strings_script.h"
#include "game/menus/loadout_catalogue.h"
#include "game/menus/loadout_dressing.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"

namespace game::menus {

using KorvaneMediation::CustomAdsScript;
using S = game::core::StringsScript;

void TryWeaponAndBulletScript::Fields(platform::FieldVisitor& v) {
    v("addtiveScript", addtiveScript);
    v("PackDatas", PackDatas);
    v("Catalogue", Catalogue);
    v("GunsParts", GunsParts);
    v("BulletParts", BulletParts);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
    v("CurrentPackIT", CurrentPackIT);
    v("Display", Display);
}

const platform::MethodTable& TryWeaponAndBulletScript::Methods() const {
    using T = TryWeaponAndBulletScript;
    static const platform::MethodTable table{{
        platform::Method<&T::SetModels>("SetModels"),
        platform::Method<&T::ShowVideo>("ShowVideo"),
        platform::Method<&T::GiveReward>("GiveReward"),
        platform::Method<&T::NoThanks>("NoThanks"),
    }};
    return table;
}

// Called by each method that reads PackDatas, since SetModels and GiveReward can be bound by name
// and so may run before Start.
void TryWeaponAndBulletScript::EnsureCatalogues() {
    if (cataloguesFilled_) return;
    // Set before the lookup, so a catalogue that is not found is not looked up again and the
    // scene's packs stay in use.
    cataloguesFilled_ = true;
    if (Catalogue.empty()) return;
    const LoadoutCatalogue* table = LoadoutCatalogues::Of(engine()).Get(Catalogue);
    if (!table) return;
    // Works on a copy, so the shared catalogue is not changed. Effects are scene objects and are
    // carried over by index: with three catalogue packs and two scene packs, the first two take
    // the scene's effects and the third keeps its own entry.
    std::vector<PackData> packs = table->tryPacks;
    for (size_t i = 0; i < packs.size() && i < PackDatas.size(); ++i)
        packs[i].Gunparticles = PackDatas[i].Gunparticles;
    PackDatas = std::move(packs);
}

void TryWeaponAndBulletScript::OnEnable() {
    // Display is a separate object, so it has to be switched along with the popup.
    if (auto* display = Display.get()) display->SetActive(true);
}

void TryWeaponAndBulletScript::OnDisable() {
    if (auto* display = Display.get()) display->SetActive(false);
}

void TryWeaponAndBulletScript::Start() {
    EnsureCatalogues();
    if (PackDatas.empty()) return;
    CurrentPackIT = engine().random().Range(0, static_cast<int>(PackDatas.size()));
    SetModels(CurrentPackIT);
}

void TryWeaponAndBulletScript::SetModels(int ID) {
    EnsureCatalogues();
    // An index outside the list leaves the display as it was. CurrentPackIT is not changed here,
    // and the reward follows that field, not the pack last dressed.
    if (!IsItemIndex(ID, PackDatas.size())) return;
    const PackData& pack = PackDatas[static_cast<size_t>(ID)];
    DressParts(GunsParts, pack.GunMat, RendererKind::Mesh);
    DressParts(BulletParts, pack.BulletMat, RendererKind::Mesh);
    if (auto* effect = pack.Gunparticles.get()) effect->SetActive(true);
}

void TryWeaponAndBulletScript::ShowVideo() {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (!facade) return;
    // The callback holds a Ref instead of a plain pointer because the popup may be gone when the
    // video ends; the reward is then dropped.
    platform::Ref<TryWeaponAndBulletScript> self = platform::RefTo(*this);
    facade->ShowRewardedVideo(S::ShowReward_OnMissionStartTryPack, [self] {
        if (TryWeaponAndBulletScript* popup = self.get()) popup->GiveReward();
    });
}

void TryWeaponAndBulletScript::Report(std::string_view action) {
    // Declining pack 2 sends "TryPopUp", "2", "NoThanksButton".
    if (auto* analytics = gameAnalyticsHandler.get())
        analytics->SendActions({"TryPopUp", std::to_string(CurrentPackIT), std::string(action)});
}

void TryWeaponAndBulletScript::GiveReward() {
    EnsureCatalogues();
    // One answer per popup: a reward after a decline (or a second reward) does nothing.
    if (answered_ || !IsItemIndex(CurrentPackIT, PackDatas.size())) return;
    answered_ = true;
    const PackData& pack = PackDatas[static_cast<size_t>(CurrentPackIT)];
    platform::KeyValueStore& prefs = engine().prefs();
    // All four keys must be stored before LoadController below, because the restarted mission
    // takes the lent items from them.
    prefs.SetInt(S::Pref_TryGun, 1);
    prefs.SetInt(S::Pref_Try_Gun_id, pack.GunID);
    prefs.SetInt(S::Pref_TryBullet, 1);
    prefs.SetInt(S::Pref_Try_Bullet_id, pack.BulletID);
    Report("ClaimButton");
    if (auto* switcher = game::core::GameplayManager::Class(engine()).instance.get())
        switcher->LoadController();
}

void TryWeaponAndBulletScript::NoThanks() {
    if (answered_) return;
    // Set on a decline too, so a video that finishes afterwards grants nothing.
    answered_ = true;
    gameObject().SetActive(false);
    // When a perk offer exists it takes over and the first move is left as it is; otherwise the
    // hold is released here, or the player would stay held.
    if (auto* perks = engine().FindObjectOfType<game::core::PerkBulletsPort>()) {
        perks->CheckForPerksShow();
    } else if (game::core::GameManager* session =
                   game::core::GameManager::Class(engine()).instance.get()) {
        if (game::core::PlayerMovementPort* rig = session->playerMovement.get())
            rig->StartFirstMove = false;
    }
    Report("NoThanksButton");
}

}  // namespace game::menus
