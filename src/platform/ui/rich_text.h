// rich_text.h: splits text with markup tags into runs of one style.
//
// Tags: <size=N>...</size> (N in font units), <color=#RRGGBB[AA]> or <color=name>...</color>,
// <b>...</b>, <i>...</i>. Tags nest; a tag that is malformed, unknown or closes nothing that is
// open stays in the text as written; an opening tag left open applies to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace platform {

struct TextRun {
    std::string text;
    int size = 14;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// The runs of `text` starting from the base style; adjacent runs of equal style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor,
                                   bool baseBold = false, bool baseItalic = false);
/// `text` without its tags.
std::string StripRichText(std::string_view text);

}  // namespace platform
