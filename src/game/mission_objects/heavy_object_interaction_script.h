// heavy_object_interaction_script.h: a heavy object hanging from a support (tagged
// "Intreactable"), the support's first child.
//
// It registers its look point with the player as soon as the player exists. When the support is
// shot the firing system frees the object and calls TurnOnInteratableCamera: the object's own
// camera shows the fall and the play screens go. Its first real collision after it was let go
// (what touches it while it still hangs, and its own support, do not count) is the impact: within
// `Impact_radius` of the impact point every explosive explodes, every enemy is killed (counted,
// without sending the player on) and a hostage underneath dies; the player then heads straight for
// the end point, and `Destroy_Delayed` seconds later the play screens come back and the object and
// its camera go.
#pragma once

#include "game/core/shot_targets.h"
#include "platform/engine/template_ref.h"

namespace platform {
class Camera;
}

namespace game::mission_objects {

class HeavyObject_Interaction_Script : public core::HeavyObjectPort {
public:
    /// After the impact the player goes straight to the end point.
    bool ShouldGoToLastMovePoint = true;
    platform::Ref<platform::GameObject> PlayerFollowLookPos;
    /// Its on-screen marker; may be empty.
    platform::Ref<platform::GameObject> HudPos;
    /// Centre of the impact sphere and place of the impact effect.
    platform::Ref<platform::GameObject> ImapctPoint;
    /// Metres.
    float Impact_radius = 5;
    /// Seconds from the impact to the clean-up.
    float Destroy_Delayed = 2;
    /// The camera that shows the fall.
    platform::Ref<platform::Camera> InteractableCamera;
    /// The impact has happened; later collisions are ignored.
    bool IsUsed = false;
    platform::Ref<platform::GameObject> ArrowObj;
    platform::TemplateRef ImpactParticle;

    void TurnOnInteratableCamera() override;
    /// The play screens back, the camera and the object gone.
    void OnDestroyProcess();

    /// The object has been let go (its support was shot).
    bool released() const { return released_; }
    bool registered() const { return registered_; }

    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void Impact();

    bool registered_ = false;
    bool released_ = false;
    /// The support it hung from, whose touch is not an impact.
    platform::Ref<platform::GameObject> support_;
};

}  // namespace game::mission_objects
