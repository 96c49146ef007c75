// coin_anim.h: the coin burst: each time it is enabled, its child coins burst out around it,
// then fly one after another to the header's coin icon and vanish, with haptic ticks when
// vibration is on.
//
// The flights are tweens that ignore the time scale (the burst plays the same during a slow
// motion); the pause between burst and flights is game time. The menu variant switches itself
// off half a second after the flights start, so the next enable plays it again; the mission
// variant stays on (its screen goes with the mission).
#pragma once

#include "game/menus/menu_ports.h"
#include "platform/engine/routine.h"

namespace platform {
class Transform;
}

namespace game::rewards {

class CoinAnim : public menus::CoinAnimPort {
public:
    /// Index of the coin being sent.
    int i = 0;
    /// Where the coins fly to: the header's coin icon.
    platform::Ref<platform::GameObject> upperCoinPos;
    /// Spread of the burst, in canvas units either way.
    int RandomRangeValue = 15;
    /// The mission's victory screen rather than the menu.
    bool IsInGame = false;

    /// Sends coin `i` on to the header.
    void CoinAddUp();
    /// The end of the burst: the menu variant switches itself off.
    void CallToHide();
    /// A coin reached the header.
    void HideCoin(platform::Transform& child);

    void OnEnable() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    platform::Routine Burst();
    bool VibrationOn() const;
};

}  // namespace game::rewards
