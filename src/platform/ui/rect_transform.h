// rect_transform.h: the layout rectangle of a UI object, relative to its parent's rectangle.
//
// Layout follows the usual anchor model: the anchors are fractions of the parent's rectangle;
// sizeDelta is what the rectangle adds to the distance between the anchors; anchoredPosition is
// the pivot's offset from the anchor reference point. Units are canvas units (the canvas scales
// them to screen pixels).
//
// Design: the object's Transform stays the truth for where the object is, so tweens and game
// code that move transforms move UI too, and world positions of UI objects are screen pixels (a
// root canvas sits at the screen centre, scaled by its scale factor). The rectangle keeps its
// anchoredPosition and writes the matching local position whenever it syncs (on awake, on every
// setter, in the UI system's layout pass at the end of each frame, and before ScreenRect);
// a move of the transform made in between is taken into anchoredPosition first. The scene
// file's "position" of a UI object is therefore overridden by its anchoredPosition.
//
// An object whose parent has no RectTransform treats the parent as a zero-sized rectangle at
// the parent's origin.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;
class Transform;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    /// Pivot as a fraction of the own rectangle ((0, 0) bottom-left, (1, 1) top-right).
    Vec2 pivot() const { return pivot_; }
    /// Pivot offset from the anchor reference point, canvas units.
    Vec2 anchoredPosition() const;
    /// Size minus the distance between the anchors, canvas units.
    Vec2 sizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Changes the pivot; the rectangle moves so that its pivot is at the same anchored position.
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// Makes the size along `axis` equal to `size` canvas units, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent, `inset` units inside it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Size in canvas units.
    Vec2 size() const;
    /// The rectangle in the object's own space, relative to the pivot (canvas units).
    Rect rect() const;
    /// Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    /// Screen-pixel bounds of the world corners, after syncing this rectangle and its parents.
    Rect ScreenRect() const;

    /// The parent's RectTransform, or nullptr.
    RectTransform* parentRect() const;
    /// The canvas on this object, if any.
    Canvas* ownCanvas() const;
    /// The root canvas this rectangle is drawn on, or nullptr when it is on none.
    Canvas* rootCanvas() const;

    /// Brings the transform's local position in line with anchoredPosition (after taking any
    /// move of the transform into anchoredPosition). Parents first; the UI system does this.
    void Sync();
    /// Syncs every RectTransform from the root down to this one; returns this one's size.
    Vec2 SyncChain();
    /// Sync for walks that go parents first and pass down the parent's rectangle (`parent` may
    /// be nullptr, with a zero size); returns this rectangle's size.
    Vec2 SyncUnder(const RectTransform* parent, Vec2 parentSize);
    /// The size SyncUnder would give, without syncing.
    Vec2 SizeUnder(const RectTransform* parent, Vec2 parentSize) const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

private:
    friend class Canvas;
    Vec2 ParentSize() const;
    /// The object's first live RectTransform, as GetComponent finds it.
    RectTransform* RectOn(const GameObject& o) const;
    Vec2 ReferencePoint() const;
    Vec2 ReferencePointIn(const RectTransform* parent, Vec2 parentSize) const;
    void Absorb(const Vec3& local);
    /// WorldCorners of `r`, a rectangle in the object's own space.
    std::array<Vec3, 4> CornersOf(const Rect& r) const;
    /// The values a setter may change, to mark the transform when they did.
    struct Values {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    Values values() const {
        return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    }
    void MarkIfChanged(const Values& before);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};

    Vec3 syncedLocal_;  // the local position the last sync wrote
    bool synced_ = false;
    Ref<Canvas> canvas_;  // set by a Canvas on this object
    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
    mutable bool parentHadNone_ = false;           // the last lookup found no RectTransform
    mutable uint64_t cachedParentComponents_ = 0;  // the parent's componentsAdded() then
    mutable uint64_t cachedParentId_ = 0;          // and its instance id
};

/// The object's RectTransform, added with defaults when it has none.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace platform
