/*
 * Plays or stops the animation player that Awake finds on the same object, with DoCameraMove
 * deciding whether requests are heeded.
 */
#include "game/player/camera_shake_on_move.h"

#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"

namespace game::player {

void CameraShakeOnMove::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
    CameraAnimation = platform::RefTo(gameObject().GetComponent<platform::AnimationPlayer>());
}

void CameraShakeOnMove::ShakeCamera(bool DoShake) {
    // With the switch off, stop requests are ignored as well as start requests.
    if (!DoCameraMove) return;
    platform::AnimationPlayer* bob = CameraAnimation.get();
    if (!bob) return;
    if (DoShake)
        bob->Play();
    else
        bob->Stop();
}

}  // namespace game::player
