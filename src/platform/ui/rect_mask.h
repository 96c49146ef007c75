// rect_mask.h: clips everything below an object to its rectangle, for drawing and for pointer
// hits (a scroll view's viewport). Mask is the same clip under the other common name.
#pragma once

#include "platform/engine/component.h"

namespace platform {

class RectMask2D : public Component {};

class Mask final : public RectMask2D {
public:
    /// Draw the mask's own graphic.
    bool showMaskGraphic = true;
    void Fields(FieldVisitor& v) override { v("showMaskGraphic", showMaskGraphic); }
};

}  // namespace platform
