// content_size_fitter.h: sizes a rectangle to its content: the preferred size of the layout
// group on the same object, or the estimated size of its Text.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/layout_inputs.h"

namespace platform {

class ContentSizeFitter final : public Component, public LayoutInputs {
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
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The fit modes and what the fit measures (the group on the object, or its text's size).
    void WriteLayoutInputs(Snapshot& s) const override;
};

}  // namespace platform
