/*
 * Gives a text's content either as styled runs or as plain characters. With richText off both use
 * the string as written; with it on, the tag parser also receives the component's own size, colour
 * and style.
 */
#include "platform/ui/text.h"

namespace platform {

std::vector<TextRun> Text::Runs() const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (!richText) return {TextRun{text, fontSize, color, bold, italic}};
    return ParseRichText(text, fontSize, color, bold, italic);
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("fontStyle", fontStyle);
    v("alignment", alignment);
    v("richText", richText);
}

}  // namespace platform
