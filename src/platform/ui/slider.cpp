/*
 * Turns pointer positions and direct calls into a stored value and matching fill and handle
 * anchors. Presses and drags go through SetFromPointer to SetNormalizedValue and SetValue, and
 * calls that change the value end in Set, which clamps, stores, redraws and then notifies.
 * UpdateVisuals turns the value back into a fraction with the same direction rules, so the handle
 * lands where the pointer was.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("direction", direction);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("onValueChanged", onValueChanged.persistentCalls());
}

void Slider::Awake() {
    Selectable::Awake();
    ReportBindingProblems(*this, "onValueChanged", onValueChanged.persistentCalls());
    // Fields visits value_ unclamped, so it is fitted to the bounds here without notifying. Set
    // returns early when nothing changes, hence the separate UpdateVisuals.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The bounds may be swapped: with minimum 10 and maximum 0, 12 becomes 10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    if (next == value_) return;
    // Value and visuals are current before listeners run, as a listener may read them or set the
    // value again.
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    Set(value_, true);
    // Needed even when the value stays: 5 in 0..10 sits at 0.5, but at about 0.17 once the minimum
    // is 4.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (wholeNumbers_ == whole) return;
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(fraction));
}

void Slider::UpdateVisuals() {
    float f = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [axis](Vec2 v, float x) {
        (axis ? v.y : v.x) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // Only the anchors along the axis change. With f = 0.3 a reversed fill spans 0.7 to 1.
        if (reversed)
            fill->SetAnchors(set(lo, 1 - f), set(hi, 1));
        else
            fill->SetAnchors(set(lo, 0), set(hi, f));
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - f : f;
        handle->SetAnchors(set(handle->anchorMin(), at), set(handle->anchorMax(), at));
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track) track = &EnsureRectTransform(gameObject());
    Rect r = track->ScreenRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float length = vertical ? r.height : r.width;
    // Avoids a division by zero and leaves the value alone. On a track at x = 100, 200 wide, a
    // pointer at 150 gives 0.25, or 0.75 when reversed.
    if (length <= 0) return;
    float f = vertical ? (screen.y - r.y) / length : (screen.x - r.x) / length;
    f = Clamp01(f);
    SetNormalizedValue(reversed ? 1 - f : f);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
