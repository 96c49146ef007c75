// graphic.h: the base of everything a canvas draws (images, texts); also what pointer
// raycasts hit.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Takes part in pointer hit tests (and so blocks what is below it).
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace platform
