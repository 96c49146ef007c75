// mission_data_setter.h: one mission's data on its mission object in the controller scene: the
// environment scene it plays in, the player's points, its bullets and its coin rewards.
//
// When the mission object is first activated (the loader does that once per controller load) the
// player rig is taken off, handed the mission's points, placed at the start point and put back;
// its navigation agent is enabled one second of game time later, so the rig does not walk before
// the environment has had a moment to appear. When the object starts, the bullets and the coin
// rewards go to the mission session. The points are objects of the controller scene (the
// environment scene is not loaded yet when they are needed); missions may share them.
#pragma once

#include <vector>

#include "game/core/mission_ports.h"
#include "platform/engine/component.h"

namespace game::core {

class MissionDataSetter : public platform::Component {
public:
    /// Build index of the mission's environment scene.
    int Connected_Scene = 0;
    /// The player rig of the controller scene.
    platform::Ref<PlayerMovementPort> ThePlayer;
    /// Bullets the mission starts with.
    int MissionBullets = 0;
    platform::Ref<platform::GameObject> StartPostion;
    platform::Ref<platform::GameObject> EndPostion;
    /// The points the player moves through.
    std::vector<platform::Ref<platform::GameObject>> MovePostion;
    /// Per firing position, the point the player turns toward.
    std::vector<platform::Ref<platform::GameObject>> EnemyPostion;
    /// Base coins for victory and for defeat.
    int WinMoney = 0;
    int LoseMoney = 0;
    /// The mission teaches the bullet camera.
    bool IsSlowMoTutorial = false;
    /// The bullet camera the firing system copies for each flight; receives the tutorial flag.
    platform::Ref<SlowMoBulletPort> SlowMoBulletObj;

    /// Enables the player rig's navigation agent (a timed call, 1 s after set-up).
    void EnablePlayer();

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::core
