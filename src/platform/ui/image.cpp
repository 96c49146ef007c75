/*
 * Computes the visible part of a partly filled image and keeps the fill fraction within 0..1.
 */
#include "platform/ui/image.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

Rect Image::FilledRect() const {
    Rect r = rectTransform().rect();
    if (type != Type::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        // With x -50, width 100 and fill 0.25, w is 25: origin 0 starts at -50, origin 1 at 50 -
        // 25 = 25.
        float w = r.width * fillAmount_;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * fillAmount_;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
}

void Image::Awake() {
    Graphic::Awake();
    // Fields hands out fillAmount_ directly, bypassing SetFillAmount, so the value is clamped
    // again here.
    fillAmount_ = Clamp01(fillAmount_);
}

}  // namespace platform
