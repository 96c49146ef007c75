// scope_overlay.h: the sniper scope's look, on the scope camera's object: while that camera is
// the one on screen, the renderer draws a dark ring around a round lens, the crosshair and the
// mil marks over the picture.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {

class ScopeOverlay final : public Component {
public:
    /// Colour outside the lens.
    Color ringColor{0.02f, 0.02f, 0.025f, 1};
    Color reticleColor{0.05f, 0.05f, 0.05f, 0.95f};
    /// The centre dot and range marks.
    Color accentColor{0.9f, 0.12f, 0.1f, 1};
    /// Lens radius as a fraction of the screen height.
    float lensRadius = 0.46f;
    /// Draw mil marks along the crosshair.
    bool milMarks = true;

    void Fields(FieldVisitor& v) override {
        v("ringColor", ringColor);
        v("reticleColor", reticleColor);
        v("accentColor", accentColor);
        v("lensRadius", lensRadius);
        v("milMarks", milMarks);
    }
};

}  // namespace platform
