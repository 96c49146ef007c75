/*
 * Turns the first shot at a chest into one key, disabling the target before telling the session.
 */
#include "game/mission_objects/chest_script.h"

#include "game/core/game_manager.h"
#include "game/player/mission_links.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace game::mission_objects {

void ChestScript::Fields(platform::FieldVisitor& v) {
    v("TargetCollider", TargetCollider);
    v("TargetIcon", TargetIcon);
    v("KeyIcon", KeyIcon);
    v("IsUsed", IsUsed);
}

void ChestScript::ShootChest() {
    if (IsUsed || shot_) return;
    // Marks the shot in private state; IsUsed keeps its scene value.
    shot_ = true;
    if (platform::Collider* collider = TargetCollider.get()) collider->SetEnabled(false);
    if (platform::GameObject* icon = TargetIcon.get()) icon->SetActive(false);
    platform::GameObject* key = KeyIcon.get();
    if (key) key->SetActive(false);
    engine().log().Info("Chest target shot: a key is earned");
    // The hidden key icon still supplies the position; without one, the chest's own transform is
    // used.
    if (core::GameManager* session = player::Session(engine()))
        session->ChestIsShot(key ? key->transform() : transform());
}

}  // namespace game::mission_objects
