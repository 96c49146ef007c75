/*
 * Records a hostage's death, plays it on the animator if one is set, and passes the loss to the
 * current session if there is one.
 */
#include "game/mission_objects/hostage_status.h"

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/player/mission_links.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

namespace game::mission_objects {

void HostageStatus::Fields(platform::FieldVisitor& v) {
    v("IsDead", IsDead);
    v("HostageAnim", HostageAnim);
}

void HostageStatus::KillHostage() {
    // Only the log line depends on the first kill; a repeated call still sets the trigger and
    // reports the loss again.
    if (!IsDead) engine().log().Infof("{} killed: the mission is lost", gameObject().name());
    IsDead = true;
    if (platform::Animator* anim = HostageAnim.get())
        anim->SetTrigger(core::StringsScript::Anim_Dead);
    if (core::GameManager* session = player::Session(engine())) session->HostageLose();
}

}  // namespace game::mission_objects
