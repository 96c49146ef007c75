// animation_clip.h: keyframed curves that drive numeric fields of an object and its children,
// with events, as loaded from content/animations/<name>.json.
//
//   {"length": 5, "wrapMode": "Once",
//    "curves": [{"path": "", "component": "Image", "field": "fillAmount",
//                "keys": [[0, 0], [5, 1]], "interpolation": "linear"}],
//    "events": [{"time": 0, "function": "StartTimeOutTimerEvent"}]}
//
// `path` names a descendant ("Ring/Fill") of the animated object, empty for the object itself.
// `component` is a registered type name (or the C++ name without namespaces); "Transform" offers
// localPosition/localEulerAngles/localScale with .x/.y/.z, and "GameObject" offers "active".
// Curves are linear between keys (or "step"), and hold their end values outside the keys.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_event.h"

namespace platform {

/// A clip field in scene files: the clip's name.
struct AnimationClip {
    std::string assetName;
    bool valid() const { return !assetName.empty(); }
    friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationCurve {
    std::string path;
    std::string component;
    std::string field;
    /// (seconds, value), sorted by time.
    std::vector<std::pair<float, float>> keys;
    bool step = false;
    /// Value at `seconds`.
    float Evaluate(float seconds) const;
};

struct AnimationClipData {
    std::string name;
    /// Seconds; defaults to the last key or event.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    /// Clip time for a playing time (wrapping or clamping by the wrap mode).
    float ClipTime(double playingSeconds) const;
};

}  // namespace platform
