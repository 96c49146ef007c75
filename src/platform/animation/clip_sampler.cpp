/*
 * Writes the values of a clip's curves at one moment onto a game object and its descendants. Each
 * curve finds its target by path, then its component and field by name. Positions, scales, active
 * flags and component fields are written in curve order, while Euler angles are gathered and
 * written after the last curve. A curve that cannot be applied is reported once and does not stop
 * the others.
 */
#include "platform/animation/clip_sampler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/float_field.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// "platform::Image" and "Image" both name the type Image.
bool TypeMatches(std::string_view typeName, std::string_view wanted) {
    if (typeName == wanted) return true;
    // The last separator counts, so nested namespaces match by the final name as well.
    size_t colon = typeName.rfind("::");
    return colon != std::string_view::npos && typeName.substr(colon + 2) == wanted;
}

// Rotation curves of one object are gathered and applied together: writing one Euler axis at a
// time through a quaternion can flip the other two.
struct PendingEuler {
    Transform* transform;
    Vec3 euler;
};

bool SetTransformField(Transform& t, std::string_view field, float value,
                       std::vector<PendingEuler>& eulers) {
    // Splits a name such as localPosition.x into base and axis; a name without a dot is no
    // transform field.
    size_t dot = field.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view base = field.substr(0, dot), axis = field.substr(dot + 1);
    if (axis != "x" && axis != "y" && axis != "z") return false;
    // Replaces one axis and keeps the other two as read.
    auto set = [&](Vec3 v) -> Vec3 {
        if (axis == "x") v.x = value;
        if (axis == "y") v.y = value;
        if (axis == "z") v.z = value;
        return v;
    };
    if (base == "localPosition") {
        t.SetLocalPosition(set(t.localPosition()));
    } else if (base == "localScale") {
        t.SetLocalScale(set(t.localScale()));
    } else if (base == "localEulerAngles") {
        auto it = std::find_if(eulers.begin(), eulers.end(),
                               [&](const PendingEuler& p) { return p.transform == &t; });
        // The first curve for a transform seeds its entry with the current angles, so axes without
        // a curve survive: from (10, 20, 30), a y curve at 90 gives (10, 90, 30).
        if (it == eulers.end()) it = eulers.insert(eulers.end(), {&t, t.localEulerAngles()});
        it->euler = set(it->euler);
    } else {
        return false;
    }
    return true;
}

bool Apply(GameObject& target, const AnimationCurve& curve, float value,
           std::vector<PendingEuler>& eulers) {
    if (curve.component == "Transform")
        return SetTransformField(target.transform(), curve.field, value, eulers);
    if (curve.component == "GameObject") {
        if (curve.field != "active") return false;
        // Called only on a change, not on every sampled frame. Exactly 0.5 counts as inactive.
        if (target.activeSelf() != (value > 0.5f)) target.SetActive(value > 0.5f);
        return true;
    }
    // The first live component of the type decides the result, even when it lacks the field; a
    // second one of that type is not tried.
    for (auto& c : target.components())
        if (c->alive() && TypeMatches(c->TypeName(), curve.component))
            return SetFloatField(*c, curve.field, value);
    return false;
}

}  // namespace

void SampleClip(GameObject& root, const AnimationClipData& clip, float seconds,
                AnimationSystem& system) {
    std::vector<PendingEuler> eulers;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& curve = clip.curves[i];
        GameObject* target = &root;
        if (!curve.path.empty()) {
            Transform* t = root.transform().Find(curve.path);
            target = t ? &t->gameObject() : nullptr;
        }
        if (target && Apply(*target, curve, curve.Evaluate(seconds), eulers)) continue;
        // The curve's index is part of the key, so each failing curve of a clip gets its own
        // warning.
        system.WarnOnce(root.instanceId(), clip.name + "#" + std::to_string(i),
                        "animation '" + clip.name + "' on '" + root.name() + "': no " +
                            curve.component + "." + curve.field +
                            (curve.path.empty() ? "" : " at '" + curve.path + "'"));
    }
    for (auto& e : eulers)
        e.transform->SetLocalEulerAngles(e.euler);
}

}  // namespace platform
