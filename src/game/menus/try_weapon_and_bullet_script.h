// try_weapon_and_bullet_script.h: the mission-start try pack: on the loader's offer levels a
// popup shows a pack of a gun and a bullet, drawn at random; one rewarded video restarts the
// mission with both, lent for that one start.
//
// The loader holds the player's first move while the popup is up; declining releases it (or
// hands over to the perk offer when there is one).
#pragma once

#include <string>
#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/component.h"

namespace game::core {
class AddtiveScript;
class GameAnalyticsHandler;
}  // namespace game::core

namespace game::menus {

class TryWeaponAndBulletScript : public platform::Component {
public:
    platform::Ref<game::core::AddtiveScript> addtiveScript;
    std::vector<PackData> PackDatas;
    /// Name of the catalogue file in content/catalogues/ whose packs fill PackDatas (each keeps
    /// the effect object the scene gives at its index); empty keeps the scene's packs.
    std::string Catalogue;
    /// The displayed gun's and bullet's parts (their mesh renderers take the pack's materials).
    std::vector<platform::Ref<platform::GameObject>> GunsParts, BulletParts;
    platform::Ref<game::core::GameAnalyticsHandler> gameAnalyticsHandler;
    /// Index of the pack shown.
    int CurrentPackIT = 0;
    /// The pack's gun and bullet on show in the world, shown exactly while the popup is.
    platform::Ref<platform::GameObject> Display;

    /// Dresses the display with pack `ID`.
    void SetModels(int ID);
    /// The claim button: asks for the "OnMissionStartTryPack" video.
    void ShowVideo();
    /// The reward: lends the pack's gun and bullet and restarts the mission.
    void GiveReward();
    /// The decline button: closes the popup and lets the mission go on.
    void NoThanks();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void EnsureCatalogues();
    void Report(std::string_view action);

    bool cataloguesFilled_ = false;
    bool answered_ = false;
};

}  // namespace game::menus
