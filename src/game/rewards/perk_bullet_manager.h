// perk_bullet_manager.h: the perk-bullet offer at a mission's start: fire, ice and lightning
// bullets, free on some levels (one must be taken), by rewarded video on others (declinable),
// as content/rewards/perk_offers.json says, while the remote flag BulletsPowerups is on.
//
// The manager lives in the controller scene, so every mission starts without a perk. While the
// popup is up it holds the player's first move; closing it (with or without a perk) lets the
// move start. A perk is taken only from a free button or from a completed video's reward; the
// chosen perk goes to the firing system at once when one exists (else the firing system takes
// it from here when it starts).
#pragma once

#include <vector>

#include "game/core/mission_ports.h"
#include "platform/engine/class_level.h"

namespace platform {
class Button;
}

namespace game::rewards {

class PerkBulletManager : public core::PerkBulletsPort {
public:
    struct ClassState {
        /// The newest manager created (that of the loaded controller scene).
        platform::Ref<PerkBulletManager> instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The popup.
    platform::Ref<platform::GameObject> PerkPopupBase;
    /// Shown only for the free offer, and only for the rewarded offer (labels, video icons).
    std::vector<platform::Ref<platform::GameObject>> FreePreksItems, RewardedPreksItems;
    /// The three perk buttons and the decline button.
    platform::Ref<platform::Button> PerkBullet_Fire, PerkBullet_Ice, PerkBullet_Lighting;
    platform::Ref<platform::Button> NoThanks;

    void CheckForPerksShow() override;
    /// Binds the perk buttons to take their perk at once; hides the decline button.
    void SetButtons_Free();
    /// Binds the perk buttons to ask for a video; the decline button closes.
    void SetButtons_Rewarded();
    /// A free perk button: takes `perkType` (1 fire, 2 ice, 3 lightning).
    void OnPerkButtonClick_Free(int perkType);
    /// A rewarded perk button: asks for the "BulletPerk_..." video; the reward takes the perk.
    void OnPerkButtonClick_Rewarded(int ButtonType);
    /// Sets the perk (also on the firing system) and closes the popup.
    void GivePerkReward(int ButtonType);
    void OnNothanks();
    void ClosePopup();

    /// The popup is up.
    bool PopupShown() const;

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void HoldFirstMove(bool hold);
    void Bind(platform::Button* button, std::function<void()> action);
};

}  // namespace game::rewards
