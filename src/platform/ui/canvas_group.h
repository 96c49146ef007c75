// canvas_group.h: fades, disables or makes click-through a whole UI subtree at once.
#pragma once

#include "platform/engine/component.h"

namespace platform {

class CanvasGroup final : public Component {
public:
    /// Multiplies the alpha of everything below, 0..1.
    float alpha = 1;
    /// Off: every control below is not interactable.
    bool interactable = true;
    /// Off: nothing below is hit by pointer raycasts (the pointer goes through).
    bool blocksRaycasts = true;
    /// Groups above this one no longer apply below it.
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

/// What the canvas groups above (and on) an object allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace platform
