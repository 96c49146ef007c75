// text.h: a text drawn in its rectangle, with optional rich-text tags (see rich_text.h).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace platform {

class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    std::string text;
    /// Font asset name; empty for the default font.
    std::string font;
    /// Canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Alignment alignment = Alignment::UpperLeft;
    /// Tags are read as markup; off, they are shown as written.
    bool richText = true;

    /// The text as runs of one style each.
    std::vector<TextRun> Runs() const;
    /// What the player reads: the text without its tags (with richText on).
    std::string PlainText() const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace platform
