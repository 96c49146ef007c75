// camera_focus_scripts.h: the lobby camera, gliding between four framings (normal, the
// character's body, the gun, the bullet) as the player moves between the menu and the shop.
//
// A move runs in steps 0.01 s of game time apart: each step turns the camera a little towards
// the framing's look-at marker and moves it part of the way to the position marker, by a factor
// that grows by VDelay per step, so the camera slows as it nears the marker. A move ends once
// the factor reaches 1 (100 steps with the default); the bullet move then resets the rotation.
// A new move does not stop one still running: both act on the camera until each ends. A
// framing whose markers are missing does not move.
#pragma once

#include "platform/engine/component.h"

namespace game::menus {

class CameraFocusScripts : public platform::Component {
public:
    /// Growth of the interpolation factor per step of a move.
    float VDelay = 0.01f;
    /// Turning rate factor, multiplied by the frame time.
    float LDelay = 0.01f;
    /// Where the camera goes in each framing.
    platform::Ref<platform::GameObject> NormalFoucs, BodyFoucs, GunFoucs, BulletFoucs;
    /// What the camera looks at in each framing.
    platform::Ref<platform::GameObject> NormalFoucsPoints, BodyFoucsPoints, GunFoucsPoints,
        BulletFoucsPoints;

    void ChangeToNormal();
    void ChangeToBody();
    void ChangeToGun();
    void ChangeToBullet();
    /// One turning step towards `Point`.
    void LooktowardsPoint(const platform::GameObject& Point);

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    platform::Routine Move(platform::Ref<platform::GameObject> position,
                           platform::Ref<platform::GameObject> lookAt, bool resetRotation);
    void StartMove(const platform::Ref<platform::GameObject>& position,
                   const platform::Ref<platform::GameObject>& lookAt, bool resetRotation);
};

}  // namespace game::menus
