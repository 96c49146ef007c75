// load_out_for_player.h: switches suit, helmet, armour, gun and bullet looks on a character
// model, with no stored state; its controls are scene content.
#pragma once

#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/component.h"

namespace game::menus {

class LoadOutForPlayer : public platform::Component {
public:
    /// Objects whose skinned-mesh renderer takes the suit material.
    std::vector<platform::Ref<platform::GameObject>> SuitParts;
    /// Armour objects and helmets; a suit shows its own.
    std::vector<platform::Ref<platform::GameObject>> ExtraParts, AllHelmets;
    std::vector<platform::Ref<platform::GameObject>> GunParts, BulletParts;
    std::vector<SuitsPresets> AllSuits;
    std::vector<GunPresets> AllGuns;
    std::vector<BulletPresets> AllBullets;
    int Suitid = 0;
    int Gunid = 0;
    int Bulletid = 0;

    /// Steps by `Val`, wrapping by one step.
    void GotoSuit(int Val);
    void GotoGun(int Val);
    void GotoBullet(int Val);
    void ChangeSuit(int id);
    void ChangeGun(int id);
    void ChangeBullet(int id);
    void TurnoffArmor();
    void TurnoffHelmets();

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::menus
