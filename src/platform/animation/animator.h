// animator.h: runs an animator controller's state machine on a scene object.
//
// Parameters are read back exactly as written. A parameter the controller does not declare is
// kept all the same (with one warning), so an object without a controller still carries the
// values game code set. Triggers stay set until a transition consumes them or ResetTrigger.
// The animation module steps the machine once a frame after Update, by scaled time (or real time
// in UnscaledTime mode) times `speed`; a speed of 0 freezes the pose. The machine keeps its state
// and parameters while the component is disabled. States that name a clip drive its curves;
// state and clip events call methods on the object's components (see animation_event.h).
// Parameters live in a list with a by-name index; the controller's conditions are resolved to
// list positions and its states' clips to the library's records once per controller (again when
// a parameter appears or the library is redefined), so a step does no string lookups.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/ik.h"
#include "platform/engine/component.h"

namespace platform {

class AnimationLibrary;
class AnimationSystem;
struct AnimationClipData;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    /// Empty when the layer has no state (no controller).
    std::string name;
    /// Seconds in the state over its length; counts loops (2.5 = half-way through the third).
    float normalizedTime = 0;
    /// Seconds at speed 1.
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
public:
    RuntimeAnimatorController controller;
    /// Playback rate of every layer; 0 freezes.
    float speed = 1;
    /// Stored for the renderer: whether the animation moves the object itself.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

    // Parameters.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Layers and states.
    int layerCount() const {
        EnsureController();
        return static_cast<int>(layers_.size());
    }
    /// Index of the layer named `name`, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    /// 0..1; layer 0 always counts fully, as in the controller.
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded to, or an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Jumps to `state` (in `layer`, or the first layer that has it when -1) at a normalized time.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// Fades to `state` over `seconds`.
    void CrossFade(std::string_view state, float seconds, int layer = -1);
    /// Back to the controller's defaults: parameters, weights and default states.
    void Rebind();

    // Inverse kinematics (see ik.h); call from OnAnimatorIK.
    void SetIKPosition(AvatarIKGoal goal, Vec3 position) { ik_.goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, Quat rotation) { ik_.goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float w) { ik_.goal(goal).positionWeight = w; }
    void SetIKRotationWeight(AvatarIKGoal goal, float w) { ik_.goal(goal).rotationWeight = w; }
    void SetIKHintPosition(AvatarIKHint hint, Vec3 position) { ik_.hint(hint).position = position; }
    void SetIKHintPositionWeight(AvatarIKHint hint, float w) { ik_.hint(hint).weight = w; }
    void SetLookAtPosition(Vec3 position) { ik_.lookAtPosition = position; }
    void SetLookAtWeight(float weight) { ik_.lookAtWeight = weight; }
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_.goal(goal).position; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_.goal(goal).positionWeight; }
    const IkState& ik() const { return ik_; }

    /// The loaded controller, or nullptr.
    const AnimatorControllerData* controllerData() const { return data_; }
    /// Advances by `seconds` of frame time (before `speed`); the animation module calls it.
    void Step(float seconds);

private:
    // The engine's modules a step reads, found on the first step.
    AnimationLibrary* library_ = nullptr;
    AnimationSystem* system_ = nullptr;
    struct Param {
        AnimatorParameterType type;
        double value;
    };
    struct LayerRun {
        int state = -1;
        double time = 0;  // seconds in the state, counting loops
        bool fresh = true;
        int next = -1;  // state being faded to
        double nextTime = 0;
        bool nextFresh = true;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
    };

    /// A state's clip as the library last answered; `asked` false until the first use.
    struct ClipSlot {
        const AnimationClipData* clip = nullptr;
        bool asked = false;
    };

    /// Loads the controller the field names when it changed; true when one is loaded.
    bool EnsureController() const {
        if (controller.assetName != loadedName_) LoadController();
        return data_ != nullptr;
    }
    void LoadController() const;
    void Set(std::string_view name, AnimatorParameterType type, double value);
    double Get(std::string_view name) const;
    const Param* FindParam(std::string_view name) const;
    /// Adds a parameter at the end of the list.
    void AddParam(std::string name, Param param) const;
    int ResolveLayer(std::string_view state, int layer) const;
    /// Condition parameters to list positions (-1: absent), for the loaded controller.
    void ResolveConditions();
    bool ConditionsHold(const AnimatorTransition& t, const int* params, const LayerRun& run,
                        const AnimatorState& state) const;
    void ConsumeTriggers(const AnimatorTransition& t, const int* params);
    /// The clip of state `s` of layer `layer`, through the per-state cache.
    const AnimationClipData* StateClip(AnimationLibrary& library,
                                       const AnimatorControllerData* stepData, int layer, int s,
                                       const std::string& name);
    AnimatorStateInfo Info(int layer, int state, double time) const;

    mutable std::vector<Param> params_;
    mutable std::map<std::string, int, std::less<>> paramIndex_;
    mutable std::vector<LayerRun> layers_;
    mutable const AnimatorControllerData* data_ = nullptr;
    mutable std::string loadedName_;
    /// Set when the parameter list or the controller changed: conditions are resolved again.
    mutable bool conditionsStale_ = true;
    /// Per layer, the start of its transitions in transitionBase_; per transition (all layers in
    /// order), the start of its conditions in conditionParams_.
    std::vector<size_t> layerBase_;
    std::vector<size_t> transitionBase_;
    std::vector<int> conditionParams_;
    /// Per layer, the start of its states in clips_.
    mutable std::vector<size_t> stateBase_;
    mutable std::vector<ClipSlot> clips_;
    uint64_t clipsGeneration_ = 0;
    IkState ik_;
};

}  // namespace platform
