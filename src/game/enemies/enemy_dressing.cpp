/*
 * Dresses and poses an enemy through three independent components that share no state. Head and
 * mask are drawn once, in Awake; the hand targets are written again on every animator pass while
 * ikActive is set; the icon turns each frame toward a target that is settled in Start.
 */
#include "game/enemies/enemy_dressing.h"

#include "game/player/player_movement.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/render_model/mesh_renderer.h"

namespace game::enemies {

using platform::AvatarIKGoal;
using platform::AvatarIKHint;
using platform::GameObject;

void HumanEnemyItemRandomizor::Fields(platform::FieldVisitor& v) {
    v("AllHeadObjs", AllHeadObjs);
    v("MaskObj", MaskObj);
    v("AllMasksMats", AllMasksMats);
}

void HumanEnemyItemRandomizor::Awake() {
    platform::Random& random = engine().random();
    if (!AllHeadObjs.empty()) {
        // The upper bound is excluded: with 3 heads the index is 0, 1 or 2. The loop also switches
        // the other heads off, whatever state they were saved in.
        const int head = random.Range(0, static_cast<int>(AllHeadObjs.size()));
        for (size_t i = 0; i < AllHeadObjs.size(); ++i)
            if (GameObject* o = AllHeadObjs[i].get()) o->SetActive(static_cast<int>(i) == head);
    }
    // The draw gives 0 or 1, so a mask comes up half the time; with no materials to choose from,
    // the face stays bare whichever number is drawn.
    if (random.Range(0, 2) == 1 && !AllMasksMats.empty()) {
        MaskNumber = random.Range(0, static_cast<int>(AllMasksMats.size()));
        // The mask's own visibility stays as set on it.
        if (GameObject* mask = MaskObj.get())
            if (auto* look = mask->GetComponent<platform::MeshRenderer>())
                look->material = AllMasksMats[static_cast<size_t>(MaskNumber)];
    } else {
        if (GameObject* mask = MaskObj.get()) mask->SetActive(false);
        MaskNumber = -1;
    }
}

void IK::Fields(platform::FieldVisitor& v) {
    v("_Animator", _Animator);
    v("ikActive", ikActive);
    v("RightHandObj", RightHandObj);
    v("RightElbowObj", RightElbowObj);
    v("LeftHandObj", LeftHandObj);
}

void IK::OnAnimatorIK(int) {
    platform::Animator* anim = _Animator.get();
    if (!anim || !ikActive) return;
    // Weight 1 puts the hand fully on its target and weight 0 leaves it to the animation, which is
    // the fallback for a missing target.
    auto hand = [&](AvatarIKGoal goal, const platform::Ref<GameObject>& target) {
        if (GameObject* t = target.get()) {
            anim->SetIKPositionWeight(goal, 1);
            anim->SetIKRotationWeight(goal, 1);
            anim->SetIKPosition(goal, t->transform().position());
            anim->SetIKRotation(goal, t->transform().rotation());
        } else {
            anim->SetIKPositionWeight(goal, 0);
            anim->SetIKRotationWeight(goal, 0);
        }
    };
    hand(AvatarIKGoal::RightHand, RightHandObj);
    if (GameObject* elbow = RightElbowObj.get()) {
        anim->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
        anim->SetIKHintPosition(AvatarIKHint::RightElbow, elbow->transform().position());
    } else {
        anim->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 0);
    }
    hand(AvatarIKGoal::LeftHand, LeftHandObj);
}

void LookAtTargetObject_Script::Fields(platform::FieldVisitor& v) {
    v("IconScript", IconScript);
    v("TargetObject", TargetObject);
}

void LookAtTargetObject_Script::Start() {
    // Without IconScript the target set in content stands, and it also stays when no player exists
    // yet.
    if (!IconScript) return;
    if (player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get())
        TargetObject = platform::RefTo(rig->gameObject());
}

void LookAtTargetObject_Script::Update() {
    if (GameObject* target = TargetObject.get()) transform().LookAt(target->transform().position());
}

}  // namespace game::enemies
