/*
 * Follows a heavy object from release to landing and removal. TurnOnInteratableCamera arms it and
 * switches to its camera, the first valid collision triggers Impact, and OnDestroyProcess cleans
 * up after a delay. released_ and IsUsed keep these stages in order: no impact before release, and
 * no second one after landing.
 */
#include "game/mission_objects/heavy_object_interaction_script.h"

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/mission_objects/struck_objects.h"
#include "game/player/mission_links.h"
#include "game/player/player_movement.h"
#include "platform/camera/camera.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace game::mission_objects {

using core::StringsScript;
using platform::GameObject;

void HeavyObject_Interaction_Script::Fields(platform::FieldVisitor& v) {
    v("ShouldGoToLastMovePoint", ShouldGoToLastMovePoint);
    v("PlayerFollowLookPos", PlayerFollowLookPos);
    v("HudPos", HudPos);
    v("ImapctPoint", ImapctPoint);
    v("Impact_radius", Impact_radius);
    v("Destroy_Delayed", Destroy_Delayed);
    v("InteractableCamera", InteractableCamera);
    v("IsUsed", IsUsed);
    v("ArrowObj", ArrowObj);
    v("ImpactParticle", ImpactParticle);
}

// Impact schedules OnDestroyProcess by this string, so the two names must stay equal.
const platform::MethodTable& HeavyObject_Interaction_Script::Methods() const {
    static const platform::MethodTable table{
        {platform::Method<&HeavyObject_Interaction_Script::OnDestroyProcess>("OnDestroyProcess")}};
    return table;
}

// Keeps trying until the player exists, then registers the look point once.
void HeavyObject_Interaction_Script::Update() {
    if (registered_) return;
    player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get();
    if (!rig) return;
    registered_ = true;
    if (GameObject* look = PlayerFollowLookPos.get())
        rig->AddTargetFollowPoint_Destroyable(look->transform());
}

void HeavyObject_Interaction_Script::TurnOnInteratableCamera() {
    released_ = true;
    // The parent is remembered as the support, so that touching it on the way down does not count
    // as landing.
    if (platform::Transform* parent = transform().parent())
        support_ = platform::RefTo(parent->gameObject());
    if (GameObject* hud = HudPos.get()) hud->SetActive(false);
    if (GameObject* arrow = ArrowObj.get()) arrow->SetActive(false);
    if (platform::Camera* camera = InteractableCamera.get()) camera->gameObject().SetActive(true);
    // Turned off for the fall; OnDestroyProcess passes true again, so the two calls form a pair.
    if (core::GameManager* session = player::Session(engine()))
        session->ScreenRestingforSlowmoBullet(false);
    engine().log().Infof("{} falls", gameObject().name());
}

void HeavyObject_Interaction_Script::OnCollisionEnter(const platform::Collision& collision) {
    // Only a fall ends in an impact; a touch while it hangs, or its own support, is none.
    if (IsUsed || !released_) return;
    if (GameObject* support = support_.get(); support && collision.gameObject == support) return;
    // Set before Impact runs, so further contacts are ignored while the object waits to be
    // destroyed. An object whose scene data already sets it has no impact at all.
    IsUsed = true;
    Impact();
}

void HeavyObject_Interaction_Script::Impact() {
    player::PlaySound(engine(), StringsScript::Audio_ScreenChange);
    GameObject* point = ImapctPoint.get();
    // Without an impact point, the effect and the sphere are centred on the object itself.
    const platform::Transform& at = point ? point->transform() : transform();
    if (!ImpactParticle.empty()) {
        try {
            engine().Instantiate(ImpactParticle, at.position(), at.rotation());
        } catch (const platform::ContentError& e) {
            engine().log().Warningf("HeavyObject_Interaction_Script: no impact effect {}: {}",
                                    ImpactParticle.name, e.what());
        }
    }
    engine().log().Infof("{} lands", gameObject().name());
    StruckObjects struck(engine());
    for (platform::Collider* collider :
         platform::Physics::OverlapSphere(engine(), at.position(), Impact_radius)) {
        // An explosive struck earlier in this loop may have removed objects that the query already
        // returned.
        if (!collider->alive()) continue;
        GameObject& object = collider->gameObject();
        if (object.CompareTag(StringsScript::Tag_Explosive))
            struck.Explode(object);
        else if (object.CompareTag(StringsScript::Tag_Enemy))
            struck.KillEnemy(object, /*isHeavyInteractable=*/true, /*countExplosion=*/false);
        else if (object.CompareTag(StringsScript::Tag_Hostage))
            struck.KillHostage(object);
    }
    player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get();
    if (ShouldGoToLastMovePoint && rig) {
        // This is one past the last index: with 4 move points it becomes 4. DoNextMoveWithoutKill
        // is set with it so that the move does not wait for a kill.
        rig->MovePoint = static_cast<int>(rig->MovePoints.size());
        rig->DoNextMoveWithoutKill = true;
    }
    // The look point goes at once, although the object itself stays for Destroy_Delayed seconds.
    if (rig)
        if (GameObject* look = PlayerFollowLookPos.get())
            rig->RemoveTargetFollowPoint_Destroyable(look->transform());
    Invoke("OnDestroyProcess", Destroy_Delayed);
}

void HeavyObject_Interaction_Script::OnDestroyProcess() {
    if (core::GameManager* session = player::Session(engine()))
        session->ScreenRestingforSlowmoBullet(true);
    // The camera's object is destroyed separately, so it need not be a child of the falling
    // object.
    if (platform::Camera* camera = InteractableCamera.get()) engine().Destroy(camera->gameObject());
    engine().Destroy(gameObject());
}

}  // namespace game::mission_objects
