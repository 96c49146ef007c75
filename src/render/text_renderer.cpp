/*
 * Turns UTF-8 text into positioned glyph quads that sample one shared atlas texture. Layout and
 * Measure decode the text and ask GlyphFor for each character; on a first request it rasterises
 * the glyph through Font, packs it into the atlas and caches it, so even measuring can upload
 * pixels and needs a current GL context. The atlas fills in rows from a pen position, and the
 * cache and the pen are reset together when it is full.
 */
#include "render/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Indexed by style bits: 1 is bold and 2 is italic, so 3 is both. The order must match the style
// values built in Layout.
const char* kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                             "DejaVuSans-BoldOblique.ttf"};

}  // namespace

// Works byte by byte and resumes one byte after a bad sequence, so a damaged character does not
// swallow the valid ones behind it.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps only the lead byte's payload, and each continuation byte adds six bits:
        // E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? len : 1;
    }
    return out;
}

// Only checks that the font files exist, so a missing one is reported at start; Font opens them on
// first use. A GL context must be current, since the atlas texture is created here.
TextRenderer::TextRenderer(const std::filesystem::path& fontDir) : dir_(fontDir) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw RenderError(std::string("the font library does not start: ") + TTF_GetError());
    for (const char* file : kFontFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(dir_ / file, ec))
            throw RenderError("font " + (dir_ / file).string() +
                              " is missing (install the fonts-dejavu-core package)");
    }
    atlas_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // Starts the atlas empty, because linear filtering at a glyph's edge can read the one-texel
    // gap beside it.
    std::vector<unsigned char> zero(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    // Rows are tightly packed single bytes; the default alignment of 4 would skew a bitmap whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Fonts must be closed while SDL_ttf is still running, so this object has to go before any
// TTF_Quit.
TextRenderer::~TextRenderer() {
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
}

// Opens each style and size once and keeps ownership in fonts_; callers must not close the result.
// Sizes are clamped first, so 300 and 256 share one font.
TTF_Font* TextRenderer::Font(int style, int size) {
    size = std::clamp(size, 4, 256);
    auto key = std::make_pair(style, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((dir_ / kFontFiles[style & 3]).string().c_str(), size);
    if (!f) throw RenderError(std::string("cannot open font: ") + TTF_GetError());
    fonts_[key] = f;
    return f;
}

// The returned reference points into glyphs_, which a full atlas empties, so use it before asking
// for another glyph.
const TextRenderer::Glyph& TextRenderer::GlyphFor(int style, int size, char32_t code) {
    auto key = std::make_tuple(style, size, code);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    TTF_Font* font = Font(style, size);
    Glyph g;
    Uint32 cp = static_cast<Uint32>(code);
    // A missing character is drawn as a question mark but cached under its own code, so the check
    // is not repeated.
    if (!TTF_GlyphIsProvided32(font, cp)) cp = '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = adv;
    SDL_Color white{255, 255, 255, 255};
    // A space gets no bitmap; its w stays 0, which tells Layout to move on without a quad.
    SDL_Surface* s = (code == ' ') ? nullptr : TTF_RenderGlyph32_Blended(font, cp, white);
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            int w = rgba->w, h = rgba->h;
            // No room left in this row: start a new one below the tallest glyph so far, leaving a
            // texel between them.
            if (penX_ + w + 1 >= atlasSize_) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + h + 1 >= atlasSize_) {  // full: start over (rare; sizes are few)
                glyphs_.clear();
                penX_ = penY_ = 1;
                rowHeight_ = 0;
            }
            // SDL's rows may be padded to pitch, so alpha, the fourth byte of RGBA32, is copied
            // into a tight buffer for the upload.
            std::vector<unsigned char> alpha(static_cast<size_t>(w) * h);
            SDL_LockSurface(rgba);
            for (int y = 0; y < h; ++y) {
                auto* row = static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch;
                for (int x = 0; x < w; ++x)
                    alpha[static_cast<size_t>(y) * w + x] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(rgba);
            glBindTexture(GL_TEXTURE_2D, atlas_.get());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                            alpha.data());
            float inv = 1.f / atlasSize_;
            g.u0 = penX_ * inv, g.v0 = penY_ * inv;
            g.u1 = (penX_ + w) * inv, g.v1 = (penY_ + h) * inv;
            g.w = w, g.h = h;
            g.minx = 0;
            g.maxy = TTF_FontAscent(font);  // the rendered surface's top is the font's ascent
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
            SDL_FreeSurface(rgba);
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

platform::Vec2 TextRenderer::Measure(std::string_view text, int pixelSize, bool bold) {
    float w = 0;
    for (char32_t c : DecodeUtf8(text))
        w += GlyphFor(bold ? 1 : 0, pixelSize, c).advance;
    return {w, static_cast<float>(TTF_FontHeight(Font(bold ? 1 : 0, pixelSize)))};
}

// Works in two passes: first it breaks the runs into lines and sums their widths, then it places
// the lines by alignment, since centring and right alignment need the finished width.
std::vector<GlyphQuad> TextRenderer::Layout(const std::vector<platform::TextRun>& runs,
                                            platform::Rect rect,
                                            platform::Text::Alignment alignment, float scale) {
    struct Item {
        char32_t code;
        int style, size;
        platform::Color color;
    };
    struct Line {
        std::vector<Item> items;
        float width = 0;
        int height = 0, ascent = 0;
    };
    std::vector<Line> lines(1);
    float maxWidth = std::max(rect.width, 1.f);
    auto itemWidth = [&](const Item& it) { return GlyphFor(it.style, it.size, it.code).advance; };
    for (const platform::TextRun& run : runs) {
        int style = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
        int size = std::max(4, static_cast<int>(std::lround(run.size * scale)));
        TTF_Font* font = Font(style, size);
        for (char32_t c : DecodeUtf8(run.text)) {
            Line& line = lines.back();
            line.height = std::max(line.height, TTF_FontLineSkip(font));
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            if (c == '\n') {
                lines.emplace_back();
                continue;
            }
            Item it{c, style, size, run.color};
            float w = itemWidth(it);
            // The half pixel forgives rounding. Spaces may hang past the edge, and a glyph alone
            // on its line is accepted however wide, so a narrow rectangle still makes progress.
            if (line.width + w > maxWidth + 0.5f && c != ' ' && !line.items.empty()) {
                // Wrap at the last space of the line, carrying the word over.
                auto space = std::find_if(line.items.rbegin(), line.items.rend(),
                                          [](const Item& i) { return i.code == ' '; });
                Line next;
                next.height = line.height, next.ascent = line.ascent;
                if (space != line.items.rend()) {
                    auto cut = space.base();  // first item after the space
                    next.items.assign(cut, line.items.end());
                    // The space itself is dropped. When the d of "ab cd" does not fit, the c moves
                    // down, leaving "ab" and then "cd". Without any space the line stays whole and
                    // the break falls inside the word.
                    line.items.erase(cut - 1, line.items.end());
                }
                line.width = 0;
                for (auto& i : line.items)
                    line.width += itemWidth(i);
                for (auto& i : next.items)
                    next.width += itemWidth(i);
                lines.push_back(std::move(next));
            }
            // Fetched again through lines.back(), because adding a line may have moved the vector
            // and left the reference above dangling.
            lines.back().items.push_back(it);
            lines.back().width += w;
        }
    }
    float total = 0;
    for (auto& l : lines) {
        // Only a line that received no character has height 0, such as after a final newline; at
        // scale 2 it gets 28 pixels and an ascent of 21.
        if (l.height == 0) l.height = static_cast<int>(14 * scale), l.ascent = l.height * 3 / 4;
        total += l.height;
    }
    int a = static_cast<int>(alignment);
    // Alignment 5, for example, gives column 2 and row 1: right-aligned and vertically centred.
    int col = a % 3, row = a / 3;      // row 0 upper, 1 middle, 2 lower
    float top = rect.y + rect.height;  // screen y grows upwards
    if (row == 1) top = rect.y + rect.height * 0.5f + total * 0.5f;
    if (row == 2) top = rect.y + total;
    std::vector<GlyphQuad> out;
    float y = top;
    for (const Line& l : lines) {
        float x = rect.x;
        if (col == 1) x = rect.x + (rect.width - l.width) * 0.5f;
        if (col == 2) x = rect.x + rect.width - l.width;
        x = std::round(x);
        // Whole-pixel positions keep atlas texels lined up with screen pixels, so linear filtering
        // does not blur the text.
        float baselineTop = std::round(y);
        for (const Item& it : l.items) {
            const Glyph& g = GlyphFor(it.style, it.size, it.code);
            if (g.w > 0) {
                // The glyph surface's top sits at the font's ascent above the baseline.
                float gy1 = baselineTop - (l.ascent - g.maxy);
                float gy0 = gy1 - g.h;
                // v1 goes with the lower edge because the bitmap's rows run downwards while screen
                // y grows upwards.
                out.push_back({x, gy0, x + g.w, gy1, g.u0, g.v1, g.u1, g.v0, it.color});
            }
            x += g.advance;
        }
        y -= l.height;
    }
    return out;
}

}  // namespace render
