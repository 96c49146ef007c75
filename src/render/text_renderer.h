// text_renderer.h: UI text with SDL2_ttf and the DejaVu fonts: glyphs rasterised once per size
// into an atlas, laid out in runs of one style (the rich-text size, colour, bold and italic
// tags), wrapped to the rectangle and aligned in it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "render/gl.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

/// One glyph quad to draw: screen pixels (origin bottom-left) and atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    platform::Color color;
};

class TextRenderer {
public:
    /// Opens the fonts; throws RenderError naming the file when a font is missing.
    explicit TextRenderer(
        const std::filesystem::path& fontDir = "/usr/share/fonts/truetype/dejavu");
    ~TextRenderer();

    /// The quads of `runs` laid out in `rect` (screen pixels) with `alignment`, sizes multiplied
    /// by `scale` (the canvas scale factor).
    std::vector<GlyphQuad> Layout(const std::vector<platform::TextRun>& runs, platform::Rect rect,
                                  platform::Text::Alignment alignment, float scale);
    /// Width and height of one line of plain text at `pixelSize`.
    platform::Vec2 Measure(std::string_view text, int pixelSize, bool bold = false);
    GLuint atlas() const { return atlas_.get(); }

private:
    struct Glyph {
        float u0, v0, u1, v1;
        int w = 0, h = 0, minx = 0, maxy = 0, advance = 0;
    };
    TTF_Font* Font(int style, int size);
    const Glyph& GlyphFor(int style, int size, char32_t code);

    std::filesystem::path dir_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
    Texture atlas_;
    int atlasSize_ = 2048;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace render
