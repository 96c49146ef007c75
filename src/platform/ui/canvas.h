// canvas.h: the root of a UI hierarchy, mapping canvas units to screen pixels.
//
// A root canvas (one whose parent has no RectTransform) covers the whole screen: its
// RectTransform is sized to the screen in canvas units and its transform sits at the screen
// centre, scaled by the scale factor, so every world position below it is in screen pixels.
// The scale factor follows the reference resolution (0 x 0 keeps one unit per pixel), blending
// the width and height ratios logarithmically by matchWidthOrHeight (0 width, 1 height), or,
// with screenMatchMode Expand, taking the smaller ratio, so the whole reference rectangle stays on
// any screen shape (a layout anchored at the centre is then never cut at the edges).
// A canvas below another canvas is laid out as a plain rectangle of its parent.
//
// Draw order: root canvases by sortingOrder (equal orders in the order they were enabled), and
// inside a canvas the hierarchy order (later siblings and children on top).
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/ui/layout_inputs.h"

namespace platform {

class Engine;
class RectTransform;
class UiSystem;

class Canvas final : public Component, public LayoutInputs {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    /// How the reference resolution meets a screen of another shape.
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    /// Only overlay and camera-space canvases are drawn and hit-tested.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws on top and takes pointer events first.
    int sortingOrder = 0;
    /// The resolution the layout was made for, pixels; 0 x 0 for one canvas unit per pixel.
    Vec2 referenceResolution{1280, 720};
    /// 0 scales with the screen width, 1 with the height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    /// Expand: the smaller of the two ratios (the reference rectangle fits inside the screen);
    /// Shrink: the larger (the screen fits inside the reference rectangle).
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas's own size in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;
    /// Lays out every canvas now (rectangles, layout groups, fitted sizes).
    static void ForceUpdateCanvases(Engine& engine);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The screen, the scaler's fields and the parent's world pose.
    void WriteLayoutInputs(Snapshot& s) const override;

private:
    friend class RectTransform;
    friend class UiSystem;
    uint64_t laidOutInPass_ = 0;  // the UI system's layout pass that last walked this canvas
    /// Places a root canvas over the screen.
    void ApplyScreen();
    UiSystem& ui() const;

    mutable UiSystem* ui_ = nullptr;
    Ref<RectTransform> rect_;
    // The last scale factor and what it was computed from.
    mutable Vec2 scaledFor_{-1, -1};
    mutable Vec2 scaledReference_;
    mutable float scaledMatch_ = -1;
    mutable ScreenMatchMode scaledMode_ = ScreenMatchMode::MatchWidthOrHeight;
    mutable float scale_ = 1;
    // Under a parent, the canvas's place is worked out from the parent's world pose: the pose
    // and screen centre of the last placing, and the local values it gave.
    struct Placing {
        const Transform* parent = nullptr;
        Vec3 parentPosition;
        Quat parentRotation;
        Vec3 parentScale;
        Vec3 centre;
        Vec3 localPosition;
        Quat localRotation;
    };
    Placing placed_;
};

}  // namespace platform
