// scroll_rect.h: a scroll view: a content rectangle moved by drags inside a viewport.
//
// Normalised position: (0, 0) shows the content's bottom-left corner at the viewport's
// bottom-left, (1, 1) its top-right at the viewport's top-right. Content smaller than the
// viewport is held by its pivot. With Clamped or Elastic movement the content is kept inside
// its bounds whenever no drag is going on (Elastic settles at once in this model).
#pragma once

#include "platform/engine/component.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/layout_inputs.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_event.h"

namespace platform {

class RectTransform;

class ScrollRect final : public Component, public DragHandler, public LayoutInputs {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    /// The visible area; this object's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    bool dragging() const { return dragging_; }

    /// Keeps the content inside its bounds (the UI system calls it in the layout pass).
    void Clamp();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    /// The rectangles it keeps, the movement and the drag; counted as changed every pass when
    /// the content or the viewport is not below this object (changes there mark no parent of it).
    void WriteLayoutInputs(Snapshot& s) const override;

private:
    RectTransform* View() const;
    /// Content and view bounds in the viewport's own space.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    /// Moves the content by `delta` in the viewport's own space.
    void MoveContent(Vec2 delta);
    /// Moves the content back inside its bounds; true when it moved.
    bool KeepInBounds();
    bool dragging_ = false;
};

}  // namespace platform
