// firing_system.h: the sniper scope. Turns the player's press, drag and release into a shot or a
// cancelled aim, zooms the scope in on arrival at a firing point, casts the shot as a ray with a
// small random spread and dispatches on what the ray struck.
//
// It sits on the scope camera of the player rig and acts only while the player movement holds
// the rig in aim mode (the scope camera's object is active then). Release rules: a release
// fires, unless it ends a short tap that only confirmed aim mode (`FirstPress`), comes while
// the last shot or cancel is still being handled (`FireCheck`, cleared by `TurnFireBtnOn` after
// `FireDelayTime`), or lands over the cancel button (then it cancels the aim). Struck objects are
// told apart by their components and tags (shot_targets.h): chest target, explosive, the support
// of a heavy object, hostage, enemy body or head, anything else is scenery and counts as a
// miss. The last enemy is not killed by the shot: a copy of the bullet camera flies to it and
// kills it on arrival. One zoom routine runs at a time, however often a zoom is asked for.
//
// Class-level state (`instance`, `PlayerMissed`, `FirstPress`) is held per engine: Class().
#pragma once

#include "game/core/mission_ports.h"
#include "game/core/perk_bullet_type.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/engine/template_ref.h"
#include "platform/physics/layer_mask.h"
#include "platform/ui/sprite.h"

namespace platform {
class AnimationPlayer;
class Camera;
class Image;
struct RaycastHit;
}  // namespace platform

namespace game::core {
class EnemyStatusPort;
}

namespace game::player {

class PlayerMovement;
class PlayerCameraRotation;
class slowmobullet;

class FiringSystem : public core::FiringSystemPort {
public:
    struct ClassState {
        /// The firing system of the loaded mission (the first one created).
        platform::Ref<FiringSystem> instance;
        /// The last shot hit nothing or only scenery; human enemies turn and fire back.
        bool PlayerMissed = false;
        /// The next short tap only confirms aim mode and does not fire.
        bool FirstPress = true;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    platform::Ref<PlayerMovement> playerMovement;
    /// Receives yaw and pitch from the auto focus.
    platform::Ref<PlayerCameraRotation> playerCameraRotation;
    /// The cancel-aim button and its two looks.
    platform::Ref<platform::Image> CancelButton;
    platform::Sprite CancelNormal;
    platform::Sprite CancelSelected;
    /// The touch is over the cancel button: a release cancels instead of firing.
    bool CanCancelAim = false;
    /// Impulse given to a hit body part of a human enemy.
    float BulletForce = 0;
    /// A shot or cancel is being handled; further releases are ignored.
    bool FireCheck = false;
    /// Seconds of game time before the next shot is allowed.
    float FireDelayTime = 1;
    /// The gun's recoil animation.
    platform::Ref<platform::AnimationPlayer> FiringAnimation;
    /// Frames a press must be held before its release fires while FirstPress is set.
    int AimOrFireCheck = 0;
    /// Frames the current press has been held.
    int AimOrFireVal = 0;
    /// The bullet camera copied for the shot at the last enemy (an inactive scene object).
    platform::Ref<slowmobullet> slomoBullet;
    /// Ray length, metres.
    float range = 100;
    /// Layers the ray can hit.
    platform::LayerMask mask = platform::LayerMask::Everything();
    /// Rays per shot; one ray is always cast.
    int projectilecount = 1;
    /// Spread bound: the ray leans by up to this much of the scope's up and right vectors.
    float inaccuracy = 0.1f;
    /// Where the bullet camera starts.
    platform::Ref<platform::GameObject> currentmuzzle;
    /// The scope camera whose field of view is the zoom.
    platform::Ref<platform::Camera> ScopeCameraObj;
    /// Field of view before zooming in, degrees.
    float IniZoom = 40;
    /// A zoom-in is due on the next press (set on arrival at a firing point).
    bool ZoomerMode = false;
    /// Field of view to zoom in to, degrees.
    float Zoomto = 15;
    /// Field-of-view step per frame while zooming in, degrees.
    float ZoomDec = 0.5f;
    // Impact effects: scenery, human enemies, practice targets, the perk bullets.
    platform::TemplateRef DefaultImapact, BloodImapact, TargetImapact;
    platform::TemplateRef FireImapact, IceImapact, LightningImapact;
    /// The perk bullet in use.
    core::PerkBulletType perkBulletSelected = core::PerkBulletType::None;

    /// One shot: the ray, the haptic, the bullet count, the sound and recoil, the fire delay.
    void fire();
    /// The ray and the dispatch on what it struck.
    void firebullet();
    /// Ready for the next release.
    void TurnFireBtnOn() { FireCheck = false; }
    /// The scope's field of view goes back to IniZoom; the next zoom-in ends at `ZoomValue`.
    void ChangeZoomValue(float ZoomValue);
    /// Starts the zoom-in, unless one is running.
    void IniToNormalZoom();
    /// Leaves aim mode.
    void CancelAim();
    void OnPointerEnterOnCancelButon();
    void OnPointerExitrOnCancelButon();
    /// Shows or hides the on-screen marker of every live helicopter.
    void SetHeliAimIndicatorIconEnable(bool enable);
    void SetBulletPerk(int PerkActivated) {
        perkBulletSelected = static_cast<core::PerkBulletType>(PerkActivated);
    }
    /// The perk bullet's impact at `position`.
    void SpawnBulletPerkImpactFX(platform::Vec3 position);
    /// Turns the scope towards the first live enemy.
    void AutoFocusEnemy();

    /// A zoom-in routine is running.
    bool zooming() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// The direction of one shot: forward leaned by the random spread.
    platform::Vec3 ShotDirection();
    /// What the ray struck; true when the shot reached its end (FirstPress set again).
    bool Dispatch(const platform::RaycastHit& hit, platform::Vec3 direction);
    void HitEnemy(core::EnemyStatusPort& enemy, const platform::RaycastHit& hit,
                  platform::Vec3 direction);
    void LaunchBulletCamera(core::EnemyStatusPort& enemy, const platform::RaycastHit& hit);
    void HitHeavyObjectSupport(platform::GameObject& support);
    void MakeEffect(const platform::TemplateRef& effect, platform::Vec3 position,
                    platform::Quat rotation);
    platform::Routine ZoomIn();
    static platform::Routine DisarmCancelLater(platform::Ref<FiringSystem> firing, int entries);

    platform::RoutineId zoomRoutine_;
    /// Times the pointer entered the cancel button.
    int cancelEntries_ = 0;
};

}  // namespace game::player
