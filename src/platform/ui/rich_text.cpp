/*
 * Turns marked-up text into styled runs, or into plain text. Both entry points share Scan, which
 * walks the text once, keeps a stack of open tags and hands each stretch of literal text to a
 * callback with the style in force. ParseRichText collects those stretches into runs, while
 * StripRichText only joins them, so the two agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <optional>

namespace platform {

namespace {

struct Style {
    int size;
    Color color;
    bool bold;
    bool italic;
    friend bool operator==(const Style&, const Style&) = default;
};

// The name is a view into the scanned text, which must outlive the stack. The saved style is what
// the closing tag restores, so nested tags of one kind unwind correctly.
struct OpenTag {
    std::string_view name;
    Style before;
};

// The whole value must be a positive integer: "12px", "0", "-3", an empty value and one too large
// for int are all refused.
std::optional<int> ParseSize(std::string_view v) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0) return std::nullopt;
    return n;
}

// Takes six or eight hex digits after '#', or a listed name in exactly that lower-case spelling,
// either of them optionally in double quotes.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and keeps that value when only six digits are given.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned byte = 0;
            auto [end, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, byte, 16);
            // from_chars stops at the first non-hex character, so checking the end refuses a pair
            // such as "1G", which would otherwise read as 1.
            if (ec != std::errc() || end != hex.data() + i * 2 + 2) return std::nullopt;
            c[i] = static_cast<float>(byte) / 255.f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    static const struct {
        std::string_view name;
        Color color;
    } kNamed[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (auto& n : kNamed)
        if (n.name == v) return n.color;
    return std::nullopt;
}

/// Applies an opening tag to `style`; false when the tag is not one we read.
bool ApplyOpening(std::string_view name, std::string_view value, bool hasValue, Style& style) {
    // The comma expression sets the flag and returns true. A value on b or i, as in "<b=1>", makes
    // the tag unknown.
    if (name == "b" && !hasValue) return style.bold = true, true;
    if (name == "i" && !hasValue) return style.italic = true, true;
    if (name == "size" && hasValue) {
        auto n = ParseSize(value);
        if (!n) return false;
        style.size = *n;
        return true;
    }
    if (name == "color" && hasValue) {
        auto c = ParseColor(value);
        if (!c) return false;
        style.color = *c;
        return true;
    }
    return false;
}

// For "a<b>c</b>d" emit gets "a" in the base style, "c" in bold and "d" in the base style again.
// It is never called with empty text.
template <class Emit>
void Scan(std::string_view text, Style base, Emit&& emit) {
    Style style = base;
    std::vector<OpenTag> open;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) emit(pending, style);
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // Another '<' before the '>' means this one opens no tag. In "a<b<i>x" the "<b" stays
            // as text and "<i>" is still recognised.
            if (close != std::string_view::npos &&
                (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') {
                    std::string_view name = tag.substr(1);
                    // Only the innermost open tag can be closed. In "<b><i>x</b>" the "</b>" stays
                    // as text because i is on top of the stack.
                    if (!open.empty() && open.back().name == name) {
                        flush();
                        style = open.back().before;
                        open.pop_back();
                        i = close + 1;
                        continue;
                    }
                } else {
                    size_t eq = tag.find('=');
                    bool hasValue = eq != std::string_view::npos;
                    std::string_view name = tag.substr(0, eq);
                    std::string_view value = hasValue ? tag.substr(eq + 1) : std::string_view{};
                    // The tag is tried on a copy, so a refused one leaves the current style
                    // untouched.
                    Style next = style;
                    if (ApplyOpening(name, value, hasValue, next)) {
                        // Pending text belongs to the old style and must go out before the style
                        // changes.
                        flush();
                        open.push_back({name, style});
                        style = next;
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Whatever was not accepted as a tag is kept one character at a time, so a rejected '<'
        // does not swallow the text after it.
        pending += ch;
        ++i;
    }
    flush();
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor,
                                   bool baseBold, bool baseItalic) {
    std::vector<TextRun> runs;
    Scan(text, Style{baseSize, baseColor, baseBold, baseItalic},
         [&](const std::string& part, const Style& s) {
             // Tags with no effect would otherwise split a run: "a<b></b>c" arrives as two parts
             // of equal style and ends as the single run "ac".
             if (!runs.empty() && runs.back().size == s.size && runs.back().color == s.color &&
                 runs.back().bold == s.bold && runs.back().italic == s.italic) {
                 runs.back().text += part;
                 return;
             }
             runs.push_back({part, s.size, s.color, s.bold, s.italic});
         });
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base style is arbitrary here, since the callback ignores it and it has no say in which
    // tags are accepted.
    Scan(text, Style{14, Color::White(), false, false},
         [&](const std::string& part, const Style&) { out += part; });
    return out;
}

}  // namespace platform
