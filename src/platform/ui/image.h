// image.h: a sprite drawn in its rectangle, optionally only partly (filled) as for progress
// rings and bars.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "platform/ui/sprite.h"

namespace platform {

class Image final : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: for horizontal 0 left / 1 right, for vertical 0 bottom / 1 top; for
    /// radial fills 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// Drawn fraction of a Filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// The drawn part of a horizontally or vertically filled image in its own space (the whole
    /// rectangle for other types and methods).
    Rect FilledRect() const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
