// mission_ports.h: the seams between the mission loader and session (and the main menu) and the
// mission pieces they drive (player movement, firing, bullet camera, victory multiplier, ad
// placements, perk bullets, chest and key).
//
// Each piece derives its component from the port here and keeps the names it declares, so the
// loader and the session reach it through a scene link or a type search without knowing the
// concrete class:
//
//   class PlayerMovement : public PlayerMovementPort { ... };   // fields come from the port
//   class slowmobullet : public SlowMoBulletPort { ... };       // lstbult is the port's flag
//
// Every piece is optional: while one is absent its link reads as none and the step that needs it
// is skipped; a search
// (`engine.FindObjectOfType<AdsOverlayPort>()`) answers nullptr. Ports hold only what the mission
// code reads or writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/perk_bullet_type.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace platform {
class Camera;
}

namespace game::core {

/// The player rig's movement between the mission's points.
class PlayerMovementPort : public platform::Component {
public:
    platform::Ref<platform::GameObject> StartPoint;
    platform::Ref<platform::GameObject> EndPoint;
    /// The points the player moves through, in travel order.
    std::vector<platform::Ref<platform::GameObject>> MovePoints;
    /// Per firing position, the point the player's body turns toward.
    std::vector<platform::Ref<platform::GameObject>> EnemyPoints;
    /// True holds the first move; false lets the movement schedule it itself.
    bool StartFirstMove = false;

    /// The rig's navigation agent, or nullptr while the rig has none.
    virtual platform::Component* NavigationAgent() { return nullptr; }
};

/// The scope's firing system; the session only asks whether it is up.
class FiringSystemPort : public platform::Component {};

/// The bullet camera copied for each last-enemy flight.
class SlowMoBulletPort : public platform::Component {
public:
    struct ClassState {
        /// A bullet-camera flight is under way; no out-of-bullets defeat starts meanwhile.
        bool lstbult = false;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Show the tutorial text during the flight.
    bool SlowMoTutorial = false;
};

/// The victory screen's reward multiplier.
class VictoryRewardMultiplierPort : public platform::Component {
public:
    /// Added to every zone value of the sweep.
    int additionValue = 0;
    /// The multiplied reward was granted.
    bool rewardGiven = false;
    bool IsRewardGiven() const { return rewardGiven; }
    /// The claim button takes taps (false while a victory payment is pending or done).
    virtual void SetClaimInteractable(bool interactable) {}
};

/// The game-side ad placements of the scene.
class AdsOverlayPort : public platform::Component {
public:
    /// The interstitial at "GameEnd_Call_ShowAds".
    virtual void GameEnd_Call_ShowAds() = 0;
    /// The main menu's free-coins video ("OnFreeGoldVideo").
    virtual void OnFreeGoldVideo() = 0;
};

/// The perk-bullet offer before the first move.
class PerkBulletsPort : public platform::Component {
public:
    /// The perk of this mission; the firing system takes it when it starts.
    PerkBulletType selectedPerk = PerkBulletType::None;
    /// Decides whether to offer perk bullets; holds or releases the first move itself.
    virtual void CheckForPerksShow() = 0;
};

/// The chest-and-key bonus.
class ChestAndKeyPort : public platform::Component {
public:
    /// Whether a chest target is placed in the mission of level `CurrentLevel`.
    virtual bool CanSpawnTarget(int CurrentLevel) = 0;
    /// A key earned at `ShowKeyStartPos`, seen from `PlayerCameraX`, on level `LevelNumber`.
    virtual void AddNewKey(platform::Transform& ShowKeyStartPos, platform::Camera* PlayerCameraX,
                           int LevelNumber) = 0;
    /// The main menu has started: opens the chest popup when it is due.
    virtual void CheckForPopupToShow() = 0;
    /// The main menu is (or is no longer) the screen in use.
    virtual void InMainMenuActive(bool active) = 0;
};

}  // namespace game::core
