// enemy_dressing.h: the small companions that dress and animate an enemy: a random head and face
// mask, the hands kept on the rifle, and an icon that turns toward the player.
#pragma once

#include <vector>

#include "platform/animation/ik.h"
#include "platform/engine/component.h"
#include "platform/render_model/material.h"

namespace platform {
class Animator;
}

namespace game::enemies {

/// Picks one head (exactly one is visible) and, one time in two, a face mask.
class HumanEnemyItemRandomizor : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> AllHeadObjs;
    platform::Ref<platform::GameObject> MaskObj;
    /// Index of the chosen mask material; -1 when no mask is worn.
    int MaskNumber = -1;
    std::vector<platform::Material> AllMasksMats;

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
};

/// Keeps a human's hands on its rifle during the animator's inverse-kinematics pass.
class IK : public platform::Component, public platform::AnimatorIKReceiver {
public:
    platform::Ref<platform::Animator> _Animator;
    bool ikActive = true;
    platform::Ref<platform::GameObject> RightHandObj;
    platform::Ref<platform::GameObject> RightElbowObj;
    platform::Ref<platform::GameObject> LeftHandObj;

    void OnAnimatorIK(int layerIndex) override;
    void Fields(platform::FieldVisitor& v) override;
};

/// Turns an icon toward its target every frame; with `IconScript` the target is the player.
class LookAtTargetObject_Script : public platform::Component {
public:
    bool IconScript = false;
    platform::Ref<platform::GameObject> TargetObject;

    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::enemies
