/*
 * Gives drawable components their rectangle and shared fields. Awake calls EnsureRectTransform for
 * its effect alone, so overriding classes should call the base.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform& Graphic::rectTransform() const {
    return EnsureRectTransform(gameObject());
}

void Graphic::Fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
    EnsureRectTransform(gameObject());
}

}  // namespace platform
