// slider.h: a value between a minimum and a maximum, set by dragging along the control.
//
// Setting the value clamps it (and rounds it with wholeNumbers); only a change raises
// onValueChanged, so setting the same value again, even from inside a listener, calls nothing.
// The fill and handle rectangles, when linked, follow the value (their anchors span or mark the
// normalised value along the direction).
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class RectTransform;

class Slider final : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::LeftToRight;
    /// Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    /// Placed at the value; its parent is the track the pointer is measured against.
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds), then raises onValueChanged when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changing a bound re-clamps the value (raising onValueChanged if it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace platform
