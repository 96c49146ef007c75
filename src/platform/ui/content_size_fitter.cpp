/*
 * Resizes a rectangle, axis by axis, to what its own object holds: a layout group if there is one,
 * otherwise a text. While enabled, the fitter is registered with the UI system as a source of
 * layout inputs. WriteLayoutInputs follows the same choices as Fit, so the two must be changed
 * together or a change in content could go unnoticed.
 */
#include "platform/ui/content_size_fitter.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// A rough measure: the model has no fonts, so a glyph is taken as 0.55 em wide and a line as
// 1.15 em high.
Vec2 EstimateTextSize(const Text& text) {
    std::string plain = text.PlainText();
    // Empty text has no lines and so no height; otherwise each line break adds one, even at the
    // end. "Hello\nyou" at size 20 has 5 as its longest line and 2 lines, giving 55 x 46.
    size_t longest = 0, current = 0, lines = plain.empty() ? 0 : 1;
    for (char c : plain) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    float em = static_cast<float>(text.fontSize);
    return {static_cast<float>(longest) * em * 0.55f, static_cast<float>(lines) * em * 1.15f};
}

}  // namespace

void ContentSizeFitter::OnEnable() {
    engine().Module<UiSystem>().WatchLayoutInputs(*this, *this);
}

void ContentSizeFitter::OnDisable() {
    if (auto* ui = engine().FindModule<UiSystem>()) ui->UnwatchLayoutInputs(*this);
}

void ContentSizeFitter::WriteLayoutInputs(Snapshot& s) const {
    s << horizontalFit << verticalFit;
    // Fit does nothing in this case, so the content is not measured either.
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    const LayoutGroup* group = GetComponent<LayoutGroup>();
    // The pointer itself is recorded, so gaining or losing a group counts as a change even if no
    // size differs.
    s << group;
    if (group) return;  // its own inputs and its children's rectangles are watched
    const Text* text = GetComponent<Text>();
    s << text;
    if (text) s << EstimateTextSize(*text);
}

void ContentSizeFitter::Fit() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vec2 preferred, minimum;
    // The group wins over a text on the same object. Its preferred size can depend on the
    // children's present sizes, so those should be settled before this runs.
    if (auto* group = GetComponent<LayoutGroup>()) {
        preferred = group->PreferredSize();
        // The minimum for a group is its padding alone: 10 left and 10 right give 20 wide,
        // whatever the children measure.
        minimum = {group->padding.left + group->padding.right,
                   group->padding.top + group->padding.bottom};
    } else if (auto* text = GetComponent<Text>()) {
        preferred = EstimateTextSize(*text);
    } else {
        return;
    }
    RectTransform& r = EnsureRectTransform(gameObject());
    auto pick = [&](FitMode m, float pref, float min) {
        return m == FitMode::MinSize ? min : pref;
    };
    // An unconstrained axis keeps its size, which is why pick has no case for it.
    if (horizontalFit != FitMode::Unconstrained)
        r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    pick(horizontalFit, preferred.x, minimum.x));
    if (verticalFit != FitMode::Unconstrained)
        r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                    pick(verticalFit, preferred.y, minimum.y));
}

}  // namespace platform
