/*
 * Registers an explosive as something the player can look at, then resolves its blast in a single
 * call. ExplodeObject guards itself first, plays sound and effect, pushes and strikes what lies in
 * the sphere, and finally unregisters and destroys the object. Blasts can nest through
 * StruckObjects, so the order of these steps matters.
 */
#include "game/mission_objects/explosive_script.h"

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/mission_objects/struck_objects.h"
#include "game/player/mission_links.h"
#include "game/player/player_movement.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace game::mission_objects {

using core::StringsScript;

void Explosive_script::Fields(platform::FieldVisitor& v) {
    v("PlayerFollowLookPos", PlayerFollowLookPos);
    v("Blast_radius", Blast_radius);
    v("ExplosionForce", ExplosionForce);
    v("UpwardsModifier", UpwardsModifier);
    v("layer", layer);
    v("ExplosionFX", ExplosionFX);
}

// Retries each frame until the player exists, since the player may be created later. The attempt
// counts as done even without a look point.
void Explosive_script::Update() {
    if (registered_) return;
    player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get();
    if (!rig) return;
    registered_ = true;
    if (platform::GameObject* look = PlayerFollowLookPos.get())
        rig->AddTargetFollowPoint_Explosive(look->transform());
}

void Explosive_script::ExplodeObject() {
    // The flag and the removed tag must both precede the sphere query: a neighbour's nested blast
    // would otherwise find this object still tagged and set it off again.
    if (exploded_) return;
    exploded_ = true;
    gameObject().SetTag(std::string(StringsScript::Tag_Untagged));
    player::PlaySound(engine(), StringsScript::Audio_BlastSound);
    const platform::Vec3 centre = transform().position();
    if (!ExplosionFX.empty()) {
        try {
            engine().Instantiate(ExplosionFX, centre, transform().rotation());
        } catch (const platform::ContentError& e) {
            engine().log().Warningf("Explosive_script: no explosion {}: {}", ExplosionFX.name,
                                    e.what());
        }
    }
    engine().log().Infof("{} explodes", gameObject().name());
    StruckObjects struck(engine());
    for (platform::Collider* collider : platform::Physics::OverlapSphere(
             engine(), centre, Blast_radius, layer, platform::QueryTriggerInteraction::Collide)) {
        // A nested explosion earlier in this loop may have removed it.
        if (!collider->alive()) continue;
        platform::GameObject& object = collider->gameObject();
        if (auto* body = object.GetComponent<platform::Rigidbody>()) {
            // A kinematic or constrained body would not react to the force, so it is freed first.
            // Clearing the velocity makes the push independent of earlier motion.
            body->SetKinematic(false);
            body->SetConstraints(platform::RigidbodyConstraints::None);
            body->SetVelocity({});
            body->AddExplosionForce(ExplosionForce, centre, Blast_radius, UpwardsModifier);
        }
        // The tag is handled after the push, because a kill or nested blast may change or remove
        // the object.
        if (object.CompareTag(StringsScript::Tag_Explosive)) {
            struck.Explode(object);
        } else if (object.CompareTag(StringsScript::Tag_Enemy)) {
            struck.KillEnemy(object, /*isHeavyInteractable=*/false, /*countExplosion=*/true);
        } else if (object.CompareTag(StringsScript::Tag_Hostage)) {
            struck.KillHostage(object);
        }
    }
    // The look point is withdrawn before its object is destroyed, so the player does not keep a
    // target that is gone.
    if (player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get())
        if (platform::GameObject* look = PlayerFollowLookPos.get())
            rig->RemoveTargetFollowPoint_Explosive(look->transform());
    engine().Destroy(gameObject());
}

}  // namespace game::mission_objects
