// animator_controller.h: a state machine definition for Animators, as loaded from
// content/animators/<name>.json.
//
//   {"parameters": [{"name": "Move", "type": "Float", "default": 0},
//                   {"name": "Burn", "type": "Trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "ikPass": true, "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//                            "clip": "optional_clip", "events": [{"time": 0.5, "function": "F"}]}],
//                "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.25,
//                                 "hasExitTime": false, "exitTime": 1,
//                                 "conditions": [{"parameter": "Move", "mode": "Greater",
//                                                 "threshold": 0.1}]}]}]}
//
// "from": "Any" makes a transition from any state (checked before the current state's own;
// it never re-enters the state it leads to). Condition modes: If, IfNot (bools and triggers),
// Greater, Less, Equals, NotEqual (numbers). A transition with an exit time waits until the
// state's normalized time reaches it. `duration` is the cross-fade in seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_event.h"

namespace platform {

/// A controller field in scene files: the controller's name.
struct RuntimeAnimatorController {
    std::string assetName;
    bool valid() const { return !assetName.empty(); }
    friend bool operator==(const RuntimeAnimatorController&,
                           const RuntimeAnimatorController&) = default;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    double threshold = 0;
};

struct AnimatorState {
    std::string name;
    /// Seconds at speed 1 (the clip's length when a clip is named and no length is given).
    float length = 1;
    float speed = 1;
    bool loop = false;
    /// Curves sampled while the state plays; empty for none.
    std::string clip;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    /// Index into the layer's states; -1 for any state.
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state at which the transition may start.
    float exitTime = 1;
    /// Cross-fade seconds.
    float duration = 0;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
};

struct AnimatorControllerData {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace platform
