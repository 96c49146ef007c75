// explosive_script.h: an explosive object (a barrel, a gas cylinder), tagged "Explosive".
//
// It registers its look point with the player as soon as the player exists. Shot, caught in
// another blast or hit by a falling heavy object, it explodes at once: every collider inside
// `Blast_radius` on the layers of `layer` (triggers included) is handled in turn: a rigid body is
// made dynamic and pushed away with `ExplosionForce`, falling off to nothing at the radius and
// lifted by `UpwardsModifier`; another explosive explodes too (nested, in the same frame, and the
// player's aim is cancelled); an enemy is killed and counted as an explosion shot in the session,
// once per enemy caught (also when its spawn protection keeps it alive); a hostage caught in the
// blast is killed, which loses the mission. The explosive is untagged first, so a chain never
// comes back to it, and destroyed at the end of the frame.
#pragma once

#include "game/core/shot_targets.h"
#include "platform/engine/template_ref.h"
#include "platform/physics/layer_mask.h"

namespace game::mission_objects {

class Explosive_script : public core::ExplosivePort {
public:
    /// Where the player's scope points at it.
    platform::Ref<platform::GameObject> PlayerFollowLookPos;
    /// Metres: the blast sphere and the falloff radius of its push.
    float Blast_radius = 5;
    /// The push given to rigid bodies in the blast (a force over one physics step).
    float ExplosionForce = 5;
    /// Metres the push's centre is lowered by, which lifts what it throws.
    float UpwardsModifier = 0;
    /// Layers the blast sphere tests.
    platform::LayerMask layer = platform::LayerMask::Everything();
    platform::TemplateRef ExplosionFX;

    void ExplodeObject() override;

    /// The explosive has been registered with the player.
    bool registered() const { return registered_; }

    void Update() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    bool registered_ = false;
    bool exploded_ = false;
};

}  // namespace game::mission_objects
