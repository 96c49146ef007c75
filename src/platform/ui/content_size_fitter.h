// content_size_fitter.h: sizes a rectangle to its content: the preferred size of the layout
// group on the same object, or the estimated size of its Text.
#pragma once

#include "platform/engine/component.h"

namespace platform {

class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Resizes the rectangle now (the UI system calls it in the layout pass).
    void Fit();

    void Fields(FieldVisitor& v) override {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }
};

}  // namespace platform
