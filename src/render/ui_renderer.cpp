/*
 * Turns the UI draw list, the target markers and the scope overlay into triangles and draws them
 * with OpenGL. Prepare takes a snapshot of the draw list and button states and works out where the
 * lens or an opaque panel leaves or hides the world; Draw runs it if the caller has not, then
 * builds geometry in painter's order. Sprites and text append vertices to two CPU arrays, and Push
 * records the matching ranges as commands under the current clip, merging neighbours that share
 * their state. End uploads both arrays once and replays the commands. A Push must directly follow
 * the vertices it describes, as it finds them by counting back from the end of the array.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/indicators/indicators.h"
#include "platform/indicators/off_screen_indicator_target.h"
#include "platform/render_model/scope_overlay.h"
#include "platform/render_model/sprite_library.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "render/scene_shaders.h"
#include "render/ui_shaders.h"

namespace render {

using platform::Color;
using platform::Rect;

namespace {

// Three pairs (position, offset from the centre, half size) and seven groups of four: 3 * 2 + 7 *
// 4 = 34. The attribute sizes in the constructor, the list in Sprite and the fixed offsets used by
// Draw and ScopeToLens must change together with it.
constexpr int kSpriteFloats = 34;
// Position (2), atlas coordinates (2) and colour (4).
constexpr int kGlyphFloats = 8;

// The number travels to the shader in each vertex and is also compared directly in Sprite and
// FindHidden, so renumbering a shape means changing all of them. An unknown name counts as "none".
int ShapeIndex(std::string_view shape) {
    if (shape == "box") return 0;
    if (shape == "rounded") return 1;
    if (shape == "circle") return 2;
    if (shape == "ring") return 3;
    if (shape == "pill") return 4;
    if (shape == "scope") return 5;
    return 6;  // none
}

// Texels per side of a baked icon.
constexpr int kIconSize = 160;

// Builds one variant of the shared fragment source by putting the UI_KIND define ahead of it.
// Sprite picks the kind: 0 for a plain shape, 1 with an icon or partial fill, 2 for a scope, 3 for
// a flat box.
Program SpriteProgram(int kind) {
    std::string source = "#define UI_KIND " + std::to_string(kind) + "\n";
    source += shaders::kUiFragment;
    return Program(shaders::kUiVertex, source, "ui");
}

// Multiplies channel by channel, alpha included, so a tint of alpha 0.5 also halves the opacity.
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Returns the position in the name list plus one, so the first icon is 1 and 0 is left to mean no
// icon or an unknown name.
int IconIndex(std::string_view name) {
    const auto& names = platform::SpriteIconNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

// Needs a current OpenGL context, since it compiles programs, creates buffers and bakes the icons.
// The order of the four sprite programs is their kind, which End uses as the index.
UiRenderer::UiRenderer(platform::Engine& engine, TextRenderer& text)
    : engine_(engine),
      text_(text),
      sprites_{SpriteProgram(0), SpriteProgram(1), SpriteProgram(2), SpriteProgram(3)},
      glyph_(shaders::kGlyphVertex, shaders::kGlyphFragment, "glyph") {
    spriteVao_ = MakeVertexArray();
    spriteVbo_ = MakeBuffer();
    glBindVertexArray(spriteVao_.get());
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer has to
    // be bound before the attributes are described. End can then refill the same buffer without
    // describing them again.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.get());
    // Components of each attribute, in the order Sprite writes them: position, offset, half size,
    // top, bottom, border and icon colours, shape data, extras, fill. The running offset counts
    // floats and ends at 34.
    const int sizes[] = {2, 2, 2, 4, 4, 4, 4, 4, 4, 4};
    size_t offset = 0;
    for (int i = 0; i < 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kSpriteFloats * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[i];
    }
    glyphVao_ = MakeVertexArray();
    glyphVbo_ = MakeBuffer();
    glBindVertexArray(glyphVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, glyphVbo_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kGlyphFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kGlyphFloats * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kGlyphFloats * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    BakeIcons();
}

// Renders each icon once into its own layer of an array texture, so that sprites with different
// icons can share a texture binding and a draw call. The bake program is only needed here and is
// released on return.
void UiRenderer::BakeIcons() {
    const auto layers = static_cast<GLsizei>(platform::SpriteIconNames().size());
    icons_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, icons_.get());
    // With an empty name list one layer is still allocated, so the texture has real storage. The
    // half-float channel can keep values below 0 and above 1.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R16F, kIconSize, kIconSize, std::max(layers, 1), 0,
                 GL_RED, GL_FLOAT, nullptr);
    // Only level 0 exists; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, filtering at a border would mix in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::string source = "#define UI_ICON_BAKE 1\n";
    source += shaders::kUiFragment;
    Program bake(shaders::kFullScreenVertex, source, "icon bake");
    bake.Use();
    glUniform1f(bake.Uniform("uSize"), static_cast<float>(kIconSize));
    BakeLayers(bake, icons_.get(), kIconSize, layers, "uIcon");
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Starts a frame: drops leftover geometry, clip and surround, and stores the window size that End
// uses for the viewport, the shaders' uScreen and the surround strips. Clearing a vector keeps its
// capacity, so later frames seldom allocate.
void UiRenderer::Begin(int width, int height) {
    width_ = width, height_ = height;
    spriteVerts_.clear();
    glyphVerts_.clear();
    commands_.clear();
    clipped_ = false;
    surround_.reset();
}

// Copies the rectangle, so a pointer to a local is fine. The clip applies to commands pushed from
// now on, not to those already recorded; null turns clipping off.
void UiRenderer::SetClip(const Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

// Records the last `count` vertices of one array as a draw command. With 12 sprite vertices stored
// and a count of 6, first is 408 / 34 - 6 = 6.
void UiRenderer::Push(bool glyphs, size_t count, int kind) {
    auto& verts = glyphs ? glyphVerts_ : spriteVerts_;
    size_t floats = glyphs ? kGlyphFloats : kSpriteFloats;
    size_t first = verts.size() / floats - count;
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // When neither command is clipped, the rectangles are leftovers from an earlier clip and
        // must not prevent a merge.
        bool sameClip =
            last.clipped == clipped_ &&
            (!clipped_ || (last.clip.x == clip_.x && last.clip.y == clip_.y &&
                           last.clip.width == clip_.width && last.clip.height == clip_.height));
        // Only the latest command may grow: joining an older one would move the new geometry below
        // whatever was drawn in between. The ranges must also touch, because one draw call covers
        // one unbroken span.
        if (last.glyphs == glyphs && last.kind == kind && sameClip &&
            last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    commands_.push_back({glyphs, kind, clipped_, clip_, first, count});
}

// Appends one quad for a sprite and pushes it under the program that suits it. The rectangle is
// already in screen pixels, so canvasScale affects only the border width; a negative fillMethod
// means no partial fill. An empty or invisible sprite adds no vertices at all.
void UiRenderer::Sprite(Rect r, const platform::SpriteDef& def, Color tint, float canvasScale,
                        int fillMethod, int fillOrigin, float fillAmount, bool clockwise) {
    if (r.width <= 0 || r.height <= 0) return;
    int shape = ShapeIndex(def.shape);
    // Invisible blockers (input lockers) cost a full-screen pass for nothing.
    bool iconShows = !def.icon.empty() && def.iconScale > 0 && def.iconColor.a > 0;
    // A scope is exempt from the visibility test because its colour slots carry data for its
    // shader, and Draw and ScopeToLens rewrite its vertices straight after this call.
    if (shape != 5 && !iconShows && def.top.a * tint.a <= 0.001f &&
        def.bottom.a * tint.a <= 0.001f && (def.border.a <= 0.001f || def.borderWidth <= 0))
        return;
    float halfW = r.width * 0.5f, halfH = r.height * 0.5f;
    // Radius of the largest circle that fits the rectangle; corner radii, icon sizes and shadows
    // are measured from it.
    float minHalf = std::min(halfW, halfH);
    // A large rectangle of one colour (a dim backdrop) needs no distance field: a software
    // rasteriser pays for that shader at every pixel.
    const bool flat = shape == 0 && !iconShows && fillMethod < 0 && !def.shadow && !def.gloss &&
                      (def.borderWidth <= 0 || def.border.a <= 0) && def.top == def.bottom &&
                      r.width * r.height >= 128.f * 128.f;
    // Shadows spill outside the rectangle; the others' edges are smoothed across a pixel.
    float pad = def.shadow ? minHalf * 0.3f + 6 : flat ? 0 : 1;
    Color top = Mul(def.top, tint), bottom = Mul(def.bottom, tint);
    // The border takes only the tint's alpha: it fades with the sprite but keeps its own colour
    // when a button state tints the fill.
    Color border = Mul(def.border, {1, 1, 1, tint.a});
    Color icon = Mul(def.iconColor, {tint.r, tint.g, tint.b, tint.a});
    // def.radius is a fraction of the shorter side: 0.25 on a 200 by 40 rectangle gives 0.25 * 2 *
    // 20 = 10 pixels.
    float shapeData[4] = {static_cast<float>(shape), def.radius * 2 * minHalf,
                          def.borderWidth * canvasScale, static_cast<float>(IconIndex(def.icon))};
    // The fourth slot is spare for sprites drawn here; Draw writes the scope's lens size into it.
    float extra[4] = {def.icon.empty() ? 0.f : def.iconScale, def.gloss ? 1.f : 0.f,
                      def.shadow ? 1.f : 0.f, 0};
    float fill[4] = {static_cast<float>(fillMethod), static_cast<float>(fillOrigin), fillAmount,
                     clockwise ? 1.f : 0.f};
    // A visible icon colour picks a nearly black reticle; otherwise the sprite's own top colour is
    // used. For the camera's overlay Draw replaces these four floats afterwards.
    if (shape == 5) {
        // The scope: the shader reads its colours from the gradient and border slots.
        top = def.iconColor.a > 0 ? Color{0.05f, 0.05f, 0.05f, 0.95f} : top;
    }
    // Takes an offset from the rectangle's centre. Everything that describes the sprite is
    // repeated at each vertex instead of being set as a uniform, which is what lets sprites of
    // different looks share one draw call.
    auto vertex = [&](float lx, float ly) {
        float cx = r.x + halfW, cy = r.y + halfH;
        spriteVerts_.insert(
            spriteVerts_.end(),
            {cx + lx,  cy + ly,      lx,           ly,           halfW,        halfH,    top.r,
             top.g,    top.b,        top.a,        bottom.r,     bottom.g,     bottom.b, bottom.a,
             border.r, border.g,     border.b,     border.a,     icon.r,       icon.g,   icon.b,
             icon.a,   shapeData[0], shapeData[1], shapeData[2], shapeData[3], extra[0], extra[1],
             extra[2], extra[3],     fill[0],      fill[1],      fill[2],      fill[3]});
    };
    float x0 = -halfW - pad, x1 = halfW + pad, y0 = -halfH - pad, y1 = halfH + pad;
    if (shape != 5 && !flat) {
        // The quad shrinks to what can show (a round button in a tall strip, an icon alone, a
        // shadow that falls downwards): a software rasteriser shades every pixel of the quad.
        const bool round = shape == 2 || shape == 3;
        // Half extents of what can show. A circle in a 60 by 200 rectangle has a minHalf of 30, so
        // without icon or shadow its quad ends up 62 pixels tall instead of 202.
        float ex = shape == 6 ? 0.f : round ? minHalf : halfW;
        float ey = shape == 6 ? 0.f : round ? minHalf : halfH;
        if (iconShows) {
            // Icons lie within one icon unit of the centre; then their outline and smoothing.
            const float s = minHalf * def.iconScale;
            // For an icon unit of 50 pixels this is 52.5 + 3 + 1 = 56.5 from the centre.
            const float reach = s * 1.05f + std::max(1.5f, s * 0.06f) + 1;
            ex = std::max(ex, reach), ey = std::max(ey, reach);
        }
        // Up and down are kept apart because the shadow is shifted downwards and needs more room
        // below than above.
        float up = ey, down = ey;
        if (def.shadow && shape <= 4) {
            // As the shader draws it: the shape's box (a circle's square) moved down and
            // blurred outwards.
            const float spread = minHalf * 0.18f + 4, drop = minHalf * 0.08f + 2;
            // For a minHalf of 100 the spread is 22 and the drop 10, so the shadow reaches 12
            // pixels above the box and 32 below it.
            const float sx = shape == 2 ? minHalf : halfW, sy = shape == 2 ? minHalf : halfH;
            ex = std::max(ex, sx + spread);
            up = std::max(up, sy + spread - drop), down = std::max(down, sy + spread + drop);
        }
        // The limits can only tighten the padded rectangle, so an icon scaled beyond its sprite is
        // still cut at the padded edge.
        x0 = std::max(x0, -ex - 1), x1 = std::min(x1, ex + 1);
        y0 = std::max(y0, -down - 1), y1 = std::min(y1, up + 1);
    }
    vertex(x0, y0), vertex(x1, y0), vertex(x1, y1);
    vertex(x0, y0), vertex(x1, y1), vertex(x0, y1);
    stats_.quads++;
    // The order of the tests matters: a scope goes first whatever else it has, and an icon or
    // partial fill needs kind 1, the one for which End binds the icon texture.
    Push(false, 6, shape == 5 ? 2 : (iconShows || fillMethod >= 0) ? 1 : flat ? 3 : 0);
}

// Draws one run of plain text with sizes in screen pixels (layout scale 1). The text is laid out
// once and its quads are emitted twice when a shadow is wanted, shadow first so that the letters
// cover it.
void UiRenderer::Label(std::string_view text, Rect rect, int pixelSize, Color color,
                       platform::Text::Alignment alignment, bool bold, bool shadow) {
    std::vector<platform::TextRun> runs{{std::string(text), pixelSize, color, bold, false}};
    auto quads = text_.Layout(runs, rect, alignment, 1.f);
    auto emit = [&](float dx, float dy, bool dark) {
        for (const GlyphQuad& q : quads) {
            // The shadow's alpha follows the glyph's, so fading text takes its shadow along.
            Color c = dark ? Color{0, 0, 0, q.color.a * 0.45f} : q.color;
            float x0 = q.x0 + dx, x1 = q.x1 + dx, y0 = q.y0 + dy, y1 = q.y1 + dy;
            glyphVerts_.insert(
                glyphVerts_.end(),
                {x0, y0, q.u0, q.v0, c.r, c.g, c.b, c.a, x1, y0, q.u1, q.v0, c.r, c.g, c.b, c.a,
                 x1, y1, q.u1, q.v1, c.r, c.g, c.b, c.a, x0, y0, q.u0, q.v0, c.r, c.g, c.b, c.a,
                 x1, y1, q.u1, q.v1, c.r, c.g, c.b, c.a, x0, y1, q.u0, q.v1, c.r, c.g, c.b, c.a});
        }
        stats_.glyphs += static_cast<int>(quads.size());
        Push(true, quads.size() * 6);
    };
    // Nothing to draw; going on would push a command of zero vertices.
    if (quads.empty()) return;
    // Screen y points up, so a negative offset is downwards: 40 pixel text gets its shadow 2
    // pixels to the right and 2.8 down, and small text at least 1 pixel each way.
    if (shadow) emit(std::max(1.f, pixelSize * 0.05f), -std::max(1.f, pixelSize * 0.07f), true);
    emit(0, 0, false);
}

// Draws what was collected since Begin: first the surround's clears, then the two uploads, then
// the commands in recorded order. It leaves scissor test, blending and depth test off and the
// command list empty.
void UiRenderer::End() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, but alpha itself accumulates as coverage: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width_, height_);
    // These clears ignore blending and overwrite what is there, so they have to come before the
    // commands.
    if (surround_) {
        const Rect& b = surround_->lens;
        const int x0 = static_cast<int>(b.x), y0 = static_cast<int>(b.y);
        const int x1 = static_cast<int>(std::ceil(b.x + b.width));
        const int y1 = static_cast<int>(std::ceil(b.y + b.height));
        glEnable(GL_SCISSOR_TEST);
        glClearColor(surround_->color.r, surround_->color.g, surround_->color.b, 1);
        // Left and right strips over the full height, then what remains below and above the lens.
        // In a 1920 by 1080 window with a box from (460, 40) to (1460, 1040) they are two of 460
        // by 1080 and two of 1000 by 40.
        const int parts[4][4] = {{0, 0, x0, height_},
                                 {x1, 0, width_ - x1, height_},
                                 {x0, 0, x1 - x0, y0},
                                 {x0, y1, x1 - x0, height_ - y1}};
        for (const auto& r : parts) {
            // A lens box touching a window edge leaves an empty strip there, and glScissor rejects
            // negative sizes.
            if (r[2] <= 0 || r[3] <= 0) continue;
            glScissor(r[0], r[1], r[2], r[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        surround_.reset();
        if (marker_) marker_("clears");
    }
    if (!spriteVerts_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.get());
        // The buffer is respecified whole each time, so the driver can hand out new storage
        // instead of waiting for draws still using the old one.
        glBufferData(GL_ARRAY_BUFFER, spriteVerts_.size() * sizeof(float), spriteVerts_.data(),
                     GL_STREAM_DRAW);
    }
    if (!glyphVerts_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, glyphVbo_.get());
        glBufferData(GL_ARRAY_BUFFER, glyphVerts_.size() * sizeof(float), glyphVerts_.data(),
                     GL_STREAM_DRAW);
    }
    for (const Command& c : commands_) {
        // Scissor state persists between draws, so each command sets it or turns it off. Clips and
        // glScissor both count from the bottom left, so no flip is needed.
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.clip.x)),
                      static_cast<GLint>(std::floor(c.clip.y)),
                      static_cast<GLsizei>(std::ceil(c.clip.width)),
                      static_cast<GLsizei>(std::ceil(c.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (c.glyphs) {
            glyph_.Use();
            glUniform2f(glyph_.Uniform("uScreen"), static_cast<float>(width_),
                        static_cast<float>(height_));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, text_.atlas());
            glUniform1i(glyph_.Uniform("uAtlas"), 0);
            glBindVertexArray(glyphVao_.get());
        } else {
            const Program& sprite = sprites_[c.kind];
            sprite.Use();
            glUniform2f(sprite.Uniform("uScreen"), static_cast<float>(width_),
                        static_cast<float>(height_));
            // The icon array sits on unit 1, apart from the glyph atlas on unit 0. Unit 0 is made
            // active again afterwards.
            if (c.kind == 1) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D_ARRAY, icons_.get());
                glUniform1i(sprite.Uniform("uIcons"), 1);
                glActiveTexture(GL_TEXTURE0);
            }
            glBindVertexArray(spriteVao_.get());
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
        stats_.drawCalls++;
        if (marker_) {
            // The static buffer keeps the pointer valid after the callback returns, but the next
            // command on this thread overwrites the text. "k1/12" stands for sprite kind 1 with 12
            // vertices.
            static thread_local char name[64];
            std::snprintf(name, sizeof name, "%s%d/%zu", c.glyphs ? "g" : "k", c.kind, c.count);
            marker_(name);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    commands_.clear();
    spriteVerts_.clear();
    glyphVerts_.clear();
}

// Collects the frame's UI state for Draw and returns the lens box when a scope hides the rest of
// the window, otherwise nothing. When it is called ahead of Draw, both need the same size and
// camera, because Draw then reuses this result. The draw list and states hold plain pointers to
// graphics, which must stay alive until Draw is done.
std::optional<Rect> UiRenderer::Prepare(int width, int height, const platform::Camera* camera) {
    auto start = std::chrono::steady_clock::now();
    prepared_ = true;
    scope_.reset();
    auto& ui = engine_.Module<platform::UiSystem>();
    auto& sprites = engine_.Module<platform::SpriteLibrary>();
    // Button states tint their target graphic; a pressed button also shrinks a little.
    states_.clear();
    // Keyed by graphic, so when two selectables share a target the one visited last decides its
    // tint.
    for (platform::Selectable* s : engine_.FindObjectsOfType<platform::Selectable>())
        if (platform::Graphic* g = s->targetGraphic.get())
            states_[g] = {s->CurrentTint(), s->pressed() && s->IsInteractable()};
    items_ = ui.DrawList();

    auto lens = [&](float cx, float cy, float radius, Color ring, int item) {
        // As the scope's shader draws it: the surround is opaque from 3 pixels beyond the lens.
        // Whole pixels, so the surround's clears and the lens's quads meet without a seam.
        const float r = radius + 4;
        // Centre (960, 540) and radius 496.8 in a 1920 by 1080 window give r = 500.8 and a box
        // from (459, 39) to (1461, 1041), a square of 1002. Near a window edge the box is cut and
        // may stop being square.
        const float x0 = std::max(0.f, std::floor(cx - r)), y0 = std::max(0.f, std::floor(cy - r));
        const float x1 = std::min(static_cast<float>(width), std::ceil(cx + r));
        const float y1 = std::min(static_cast<float>(height), std::ceil(cy + r));
        scope_ = ScreenScope{cx,
                             cy,
                             radius,
                             Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)},
                             {ring.r, ring.g, ring.b, 1},
                             item};
    };
    if (camera) {
        // The camera's own overlay is recorded as item -1, meaning that it is not in the draw
        // list. A lens radius of zero or less falls back to 0.46 of the height.
        auto* overlay = camera->gameObject().GetComponent<platform::ScopeOverlay>();
        if (overlay && overlay->enabled())
            lens(width * 0.5f, height * 0.5f,
                 height * (overlay->lensRadius > 0 ? overlay->lensRadius : 0.46f),
                 overlay->ringColor, -1);
    }
    // A scope image over the whole window (a gun's scope in the HUD) hides all but its lens as
    // well; the topmost one counts.
    for (int i = static_cast<int>(items_.size()); i-- > 0;) {
        // DrawCanvases paints the list from front to back index, so walking it backwards meets the
        // topmost image first. A match replaces the lens of the camera's overlay.
        const platform::UiDrawItem& item = items_[i];
        auto* image = dynamic_cast<platform::Image*>(item.graphic);
        // Clipped images may not cover the window, and button targets change size and tint, so
        // neither can define the lens.
        if (!image || item.clipped || states_.contains(image)) continue;
        if (image->color.a * item.groupAlpha <= 0.001f) continue;
        const platform::SpriteDef& def = sprites.Get(image->sprite.assetName);
        if (def.shape != "scope") continue;
        const Rect& r = item.screenRect;
        if (r.x > 0 || r.y > 0 || r.x + r.width < width || r.y + r.height < height) continue;
        // The scope's shader: the lens's radius is 0.46 of the image's height, the ring opaque
        // in the border's colour.
        lens(r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.height * 0.46f, def.border, i);
        break;
    }
    hidden_ = {};
    // With a scope the returned box already tells what can be seen, so hidden_ stays empty.
    if (!scope_) FindHidden(width, height);
    prepareMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!scope_) return std::nullopt;
    return scope_->box;
}

// Cuts the scope quad down to the lens box and, for a square box, swaps its middle for cheap
// shapes. It works on the last six sprite vertices and the last command, so it must be called
// right after the Sprite call that drew the scope, with the same clip still set.
void UiRenderer::ScopeToLens(const ScreenScope& scope) {
    const Rect& box = scope.box;
    const float cx = scope.cx, cy = scope.cy;
    float* quad = spriteVerts_.data() + spriteVerts_.size() - 6 * kSpriteFloats;
    for (int i = 0; i < 6; ++i) {
        float* v = quad + i * kSpriteFloats;
        // The offset from the centre is clamped and the position rebuilt from it, so the shader
        // sees the same offset at each pixel as before and the picture does not shift or scale.
        v[2] = std::clamp(v[2], box.x - cx, box.x + box.width - cx);
        v[3] = std::clamp(v[3], box.y - cy, box.y + box.height - cy);
        v[0] = cx + v[2], v[1] = cy + v[3];
    }
    // The shader's colours: the reticle in the top slot, the dot in the bottom, the ring in the
    // border, the mil marks' switch in the icon colour's alpha.
    const Color reticle{quad[6], quad[7], quad[8], quad[9]};
    const Color accent{quad[10], quad[11], quad[12], 1};
    const Color ring{quad[14], quad[15], quad[16], 1};
    const bool milMarks = quad[21] >= 0.5f;
    // The opaque surround is cleared to the ring's colour by End, which costs a software
    // rasteriser nearly nothing.
    surround_ = Surround{box, ring};
    // A box cut by the window's edge is not square, and the band below is built for a square; the
    // clamped quad then stays with the full shader.
    if (std::fabs(box.width - box.height) >= 0.5f) return;

    // Inside 0.55 of the lens's radius the scope is clear glass with the reticle's thin lines,
    // marks and dot: the shader is left to the band from there to the square's edge (32 quads
    // between a polygon on that circle and the square), and the centre's reticle is drawn as
    // small shapes.
    const float R = scope.radius;
    const float inner = R * 0.55f, half = box.width * 0.5f;
    std::array<float, kSpriteFloats> tmpl;
    // The vertex is copied out before the array is resized and refilled, since `quad` points into
    // it and those steps overwrite or move its contents.
    std::copy(quad, quad + kSpriteFloats, tmpl.begin());
    spriteVerts_.resize(spriteVerts_.size() - 6 * kSpriteFloats);
    constexpr int kSides = 32;  // a multiple of 8: the square's corners lie on its rays
    auto vertex = [&](float angle, float radius, bool onSquare) {
        float c = std::cos(angle), sn = std::sin(angle);
        // Distance along the ray to the square's edge: `half` at 0 degrees, and half / 0.707,
        // about 1.41 * half, at 45 degrees, which is the corner.
        if (onSquare) radius = half / std::max(std::fabs(c), std::fabs(sn));
        tmpl[2] = c * radius, tmpl[3] = sn * radius;
        tmpl[0] = cx + tmpl[2], tmpl[1] = cy + tmpl[3];
        spriteVerts_.insert(spriteVerts_.end(), tmpl.begin(), tmpl.end());
    };
    // Each step fills one wedge between the polygon's side and the square with two triangles.
    for (int i = 0; i < kSides; ++i) {
        float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
        vertex(a0, inner, false), vertex(a1, inner, false), vertex(a1, 0, true);
        vertex(a0, inner, false), vertex(a1, 0, true), vertex(a0, 0, true);
    }
    // Push recorded 6 vertices for the quad; they are now 32 * 6 = 192, hence 186 more. This has
    // to happen before the next Sprite call, as Push compares the command's end with the array to
    // decide on merging.
    commands_.back().count += static_cast<size_t>(kSides) * 6 - 6;

    // The centre's reticle, as the scope's shader draws it further out.
    const float thin = std::max(1.f, R * 0.004f), gap = R * 0.06f;
    platform::SpriteDef line;
    line.shape = "box";
    line.top = line.bottom = reticle;
    // Corners are given relative to the lens's centre; the bars go through Sprite and so land
    // above the band.
    auto bar = [&](float x0, float y0, float x1, float y1) {
        Sprite({cx + x0, cy + y0, x1 - x0, y1 - y0}, line, {1, 1, 1, 1});
    };
    // For R = 500 the arms run from 30 to 275 pixels from the centre and are 4 thick. They stop at
    // `inner`, where the band's shader takes over.
    bar(gap, -thin, inner, thin), bar(-inner, -thin, -gap, thin);
    bar(-thin, gap, thin, inner), bar(-thin, -inner, thin, -gap);
    if (milMarks) {
        const float step = R * 0.09f, tick = R * 0.025f, w = thin * 1.5f;
        // Marks sit at multiples of 0.09 R, the fifth at 0.45 R and so still inside the 0.55 R
        // that is drawn here. Each distance gets one tick on both sides of both lines.
        for (int k = 1; k <= 5; ++k) {
            const float at = step * k;
            for (float sgn : {-1.f, 1.f}) {
                bar(sgn * at - w, -tick, sgn * at + w, tick);
                bar(-tick, sgn * at - w, tick, sgn * at + w);
            }
        }
    }
    // Drawn last so that it lies on top of the lines.
    platform::SpriteDef dot;
    dot.shape = "circle";
    dot.top = dot.bottom = accent;
    const float d = std::max(2.5f, R * 0.012f);
    Sprite({cx - d, cy - d, 2 * d, 2 * d}, dot, {1, 1, 1, 1});
}

// Looks for a window rectangle where the UI lets at most kSeeThrough of the picture below come
// through, and stores it in hidden_. Prepare empties hidden_ beforehand, so it stays empty when
// nothing qualifies. Graphics of uncertain coverage are left out, which can only make the result
// smaller.
void UiRenderer::FindHidden(int width, int height) {
    auto& sprites = engine_.Module<platform::SpriteLibrary>();
    // A sprite's fill is at least this opaque everywhere inside `inner` (away from its rounded
    // corners); borders, shadows, gloss and icons only add to that.
    struct Cover {
        Rect inner;
        float alpha = 0;
        bool whole = false;  // a box over the whole window
    };
    auto cover = [&](const platform::UiDrawItem& item) -> std::optional<Cover> {
        auto* image = dynamic_cast<platform::Image*>(item.graphic);
        // Buttons shrink when pressed; masks and partial fills leave parts open.
        if (!image || item.clipped || states_.contains(image)) return std::nullopt;
        // The same 0.999 limit as in DrawCanvases, so an image counts as full here exactly when it
        // is drawn as full.
        if (image->type == platform::Image::Type::Filled && image->fillAmount() < 0.999f)
            return std::nullopt;
        const platform::SpriteDef& def = sprites.Get(image->sprite.assetName);
        const int shape = ShapeIndex(def.shape);
        // Circles, rings, scopes and shapeless sprites have no filled rectangle to rely on.
        if (shape != 0 && shape != 1 && shape != 4) return std::nullopt;
        // The fainter end of the gradient counts, as the result has to hold over the whole fill.
        const float alpha = std::min(def.top.a, def.bottom.a) * image->color.a * item.groupAlpha;
        if (alpha <= 0) return std::nullopt;
        const Rect& r = item.screenRect;
        const float minHalf = std::min(r.width, r.height) * 0.5f;
        const float corner = shape == 0   ? 0.f
                             : shape == 1 ? std::min(def.radius * 2 * minHalf, minHalf)
                                          : minHalf;
        Cover c;
        // Corner inset plus one pixel for the smoothed edge: a rounded 200 by 100 panel with
        // radius 0.1 has corners of 10 and keeps an inner area of 178 by 78.
        c.inner = {r.x + corner + 1, r.y + corner + 1, r.width - 2 * corner - 2,
                   r.height - 2 * corner - 2};
        // Capped so that 1 - alpha, multiplied up below, cannot turn negative.
        c.alpha = std::min(alpha, 1.f);
        c.whole = shape == 0 && r.x <= 0 && r.y <= 0 && r.x + r.width >= width &&
                  r.y + r.height >= height;
        return c;
    };
    // What the backdrops over the whole window let through.
    float through = 1;
    // Layers multiply: backdrops of alpha 0.6 and 0.5 let 0.4 * 0.5 = 0.2 through, in whichever
    // order they lie.
    for (const platform::UiDrawItem& item : items_)
        if (auto c = cover(item); c && c->whole) through *= 1 - c->alpha;
    if (through <= kSeeThrough) {
        hidden_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        return;
    }
    // Else the largest panel that, with them, hides what is under it.
    float best = 0;
    for (const platform::UiDrawItem& item : items_) {
        auto c = cover(item);
        // Whole-window boxes are already part of `through` and would count twice. With 0.2 let
        // through by them, a panel of alpha 0.95 leaves 0.05 * 0.2 = 0.01. Panels are judged one
        // by one, not combined with each other.
        if (!c || c->whole || (1 - c->alpha) * through > kSeeThrough) continue;
        const float x0 = std::max(0.f, c->inner.x), y0 = std::max(0.f, c->inner.y);
        const float x1 = std::min(static_cast<float>(width), c->inner.x + c->inner.width);
        const float y1 = std::min(static_cast<float>(height), c->inner.y + c->inner.height);
        // Slivers under 16 pixels are ignored, and of two equal areas the earlier one stays.
        if (x1 - x0 < 16 || y1 - y0 < 16 || (x1 - x0) * (y1 - y0) <= best) continue;
        best = (x1 - x0) * (y1 - y0);
        hidden_ = {x0, y0, x1 - x0, y1 - y0};
    }
}

// Reflects the latest Prepare, and is empty when that found no scope.
std::optional<Color> UiRenderer::scopeRing() const {
    if (!scope_) return std::nullopt;
    return scope_->ring;
}

// Builds and draws one frame: scope overlay, then markers, then canvases, each covering the one
// before. Pass surroundCleared as true when the area outside the lens has already been filled, so
// that End does not clear it again.
void UiRenderer::Draw(int width, int height, const platform::Camera* camera, bool surroundCleared) {
    if (!prepared_) Prepare(width, height, camera);
    stats_ = {};
    Begin(width, height);
    auto buildStart = std::chrono::steady_clock::now();
    if (camera) {
        if (auto* scope = camera->gameObject().GetComponent<platform::ScopeOverlay>();
            scope && scope->enabled()) {
            platform::SpriteDef def;
            def.shape = "scope";
            def.border = scope->ringColor;
            def.bottom = scope->accentColor;
            def.iconColor = {1, 1, 1, scope->milMarks ? 1.f : 0.f};
            // A scope image in the HUD over this one leaves only its own lens to show.
            if (scope_ && scope_->item >= 0) SetClip(&scope_->box);
            Sprite({0, 0, static_cast<float>(width), static_cast<float>(height)}, def,
                   {1, 1, 1, 1});
            // Reticle colour and lens size travel in the top colour and the spare slot.
            float* v = spriteVerts_.data() + spriteVerts_.size() - 6 * kSpriteFloats;
            // This has to come before ScopeToLens, which reads the reticle colour from these slots
            // and copies the whole vertex as its template.
            for (int i = 0; i < 6; ++i, v += kSpriteFloats) {
                v[6] = scope->reticleColor.r, v[7] = scope->reticleColor.g;
                v[8] = scope->reticleColor.b, v[9] = scope->reticleColor.a;
                v[29] = scope->lensRadius;
            }
            // Only when the overlay's own lens is the one in effect; under a scope image the clip
            // set above does the cutting.
            if (scope_ && scope_->item < 0) ScopeToLens(*scope_);
            SetClip(nullptr);
        }
    }
    // Markers belong to the world's picture: the HUD, its dialogues and a scope image cover them.
    DrawMarkers();
    DrawCanvases();
    // ScopeToLens may have requested the surround in either of the steps above, so it is dropped
    // only after both.
    if (surroundCleared) surround_.reset();
    // Covers Prepare and the building of geometry, but not the upload and draw calls in End.
    stats_.buildMs = prepareMs_ + std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - buildStart)
                                      .count();
    End();
    // The snapshot serves one frame; the next Draw takes a new one unless Prepare is called first.
    prepared_ = false;
}

// Walks the prepared list in paint order and turns images and texts into quads, applying group
// alpha, button tint and the pressed shrink on the way.
void UiRenderer::DrawCanvases() {
    auto& sprites = engine_.Module<platform::SpriteLibrary>();
    const auto& states = states_;
    // With -1 neither comparison below can match, so frames without a scope image take the
    // ordinary path.
    const int scopeItem = scope_ ? scope_->item : -1;
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
        const platform::UiDrawItem& item = items_[index];
        if (index < scopeItem) {
            // Under the scope image only its lens shows.
            const Rect& b = scope_->box;
            Rect c = item.clipped ? item.clip : b;
            const float x0 = std::max(c.x, b.x), y0 = std::max(c.y, b.y);
            const float x1 = std::min(c.x + c.width, b.x + b.width);
            const float y1 = std::min(c.y + c.height, b.y + b.height);
            // The item lies wholly outside the lens, so it needs no geometry.
            if (x1 <= x0 || y1 <= y0) continue;
            c = {x0, y0, x1 - x0, y1 - y0};
            SetClip(&c);
        } else {
            SetClip(item.clipped ? &item.clip : nullptr);
        }
        platform::Graphic* g = item.graphic;
        Color color = g->color;
        color.a *= item.groupAlpha;
        Rect rect = item.screenRect;
        float scale = item.canvas ? item.canvas->scaleFactor() : 1.f;
        if (auto it = states.find(g); it != states.end()) {
            color = Mul(color, it->second.tint);
            if (it->second.pressed) {
                // Shrinks around the centre: a 200 pixel wide button becomes 190 wide and starts 5
                // pixels further right.
                float s = 0.95f;
                rect = {rect.x + rect.width * (1 - s) * 0.5f, rect.y + rect.height * (1 - s) * 0.5f,
                        rect.width * s, rect.height * s};
            }
        }
        // Invisible, or scaled to nothing (a banner before it pops in).
        if (color.a <= 0.001f || rect.width < 0.5f || rect.height < 0.5f) continue;
        if (auto* image = dynamic_cast<platform::Image*>(g)) {
            const platform::SpriteDef& def = sprites.Get(image->sprite.assetName);
            // Stays -1 for images that are full or nearly so, which lets Sprite use a cheaper
            // program. Fill methods numbered 2 and above are all passed on as 2.
            int method = -1;
            if (image->type == platform::Image::Type::Filled && image->fillAmount() < 0.999f)
                method = static_cast<int>(image->fillMethod) >= 2
                             ? 2
                             : static_cast<int>(image->fillMethod);
            // A button with its own label keeps the label clear: the icon moves to the left
            // end of a wide button and is left out of a narrow one.
            bool labelled = false;
            if (!def.icon.empty())
                for (platform::Transform* child : image->transform().children()) {
                    // Only direct children count, and a label that is inactive or empty leaves the
                    // icon where it was.
                    auto* label = child->gameObject().GetComponent<platform::Text>();
                    if (label && label->isActiveAndEnabled() && !label->PlainText().empty()) {
                        labelled = true;
                        break;
                    }
                }
            if (index == scopeItem) {
                Sprite(rect, def, color, scale, method, image->fillOrigin, image->fillAmount(),
                       image->fillClockwise);
                // Relies on the Sprite call just above having appended the scope's quad last.
                ScopeToLens(*scope_);
            } else if (!labelled) {
                Sprite(rect, def, color, scale, method, image->fillOrigin, image->fillAmount(),
                       image->fillClockwise);
            } else {
                // Works on a copy, because the definition belongs to the sprite library and other
                // images may use it too.
                platform::SpriteDef plain = def;
                plain.icon.clear();
                Sprite(rect, plain, color, scale, method, image->fillOrigin, image->fillAmount(),
                       image->fillClockwise);
                if (rect.width > rect.height * 1.6f) {
                    platform::SpriteDef icon;
                    icon.shape = "none";
                    icon.icon = def.icon;
                    icon.iconColor = def.iconColor;
                    icon.iconScale = 0.9f;
                    // On a 200 by 50 button the icon is 28 pixels square, 11 from the left edge
                    // and 11 from the bottom, so it is centred vertically.
                    float side = rect.height * 0.56f;
                    Sprite({rect.x + rect.height * 0.22f, rect.y + (rect.height - side) * 0.5f,
                            side, side},
                           icon, color, scale);
                }
            }
        } else if (auto* text = dynamic_cast<platform::Text*>(g)) {
            // Text takes its colours from the runs; the `color` computed above only served the
            // visibility test. Group alpha and button tint are therefore applied again to each
            // run.
            auto runs = text->richText
                            ? text->Runs()
                            : std::vector<platform::TextRun>{
                                  {text->text, text->fontSize, text->color, false, false}};
            // Bit 1 is bold and bit 2 italic. They add to what the tags set and never switch a
            // run's style off.
            int style = static_cast<int>(text->fontStyle);
            for (auto& run : runs) {
                run.color.a *= item.groupAlpha;
                if (style & 1) run.bold = true;
                if (style & 2) run.italic = true;
            }
            if (auto it = states.find(g); it != states.end())
                for (auto& run : runs)
                    run.color = Mul(run.color, it->second.tint);
            auto quads = text_.Layout(runs, rect, text->alignment, scale);
            // All shadows go in before any letter, so no shadow darkens its neighbour. Size 40 at
            // scale 1.5 shifts them 3 pixels right and 4.2 down. Both passes use the same atlas
            // and clip, so their ranges merge into one command.
            for (int pass = 0; pass < 2; ++pass) {
                float dx = pass == 0 ? std::max(1.f, text->fontSize * scale * 0.05f) : 0;
                float dy = pass == 0 ? -std::max(1.f, text->fontSize * scale * 0.07f) : 0;
                for (const GlyphQuad& q : quads) {
                    Color c = pass == 0 ? Color{0, 0, 0, q.color.a * 0.4f} : q.color;
                    float x0 = q.x0 + dx, x1 = q.x1 + dx, y0 = q.y0 + dy, y1 = q.y1 + dy;
                    glyphVerts_.insert(
                        glyphVerts_.end(),
                        {x0,  y0,  q.u0, q.v0, c.r, c.g, c.b,  c.a,  x1,  y0,  q.u1, q.v0,
                         c.r, c.g, c.b,  c.a,  x1,  y1,  q.u1, q.v1, c.r, c.g, c.b,  c.a,
                         x0,  y0,  q.u0, q.v0, c.r, c.g, c.b,  c.a,  x1,  y1,  q.u1, q.v1,
                         c.r, c.g, c.b,  c.a,  x0,  y1,  q.u0, q.v1, c.r, c.g, c.b,  c.a});
                }
                if (!quads.empty()) Push(true, quads.size() * 6);
            }
            stats_.glyphs += static_cast<int>(quads.size());
        }
    }
    SetClip(nullptr);
}

// Draws a marker for each indicator target that wants one, on screen or at the edge. The module is
// optional, and without it nothing is drawn.
void UiRenderer::DrawMarkers() {
    auto* indicators = engine_.FindModule<platform::Indicators>();
    if (!indicators) return;
    indicators->KeepRefreshed();  // drawn every frame: as they were after the frame's LateUpdate
    for (const platform::IndicatorMarker& m : indicators->markers()) {
        if (!m.target) continue;
        // Targets choose separately whether they are marked while in view and while out of view.
        bool show = m.onScreen ? m.target->showOnScreen : m.target->showOffScreen;
        if (!show) continue;
        if (scope_) {
            // Through a scope only the lens shows the world; elsewhere a marker would float on
            // the surround.
            if (!m.onScreen) continue;
            const float dx = m.screenPosition.x - scope_->cx, dy = m.screenPosition.y - scope_->cy;
            // Compares squared distances, which spares the square root.
            if (dx * dx + dy * dy > scope_->radius * scope_->radius) continue;
        }
        platform::SpriteDef def;
        def.shape = "none";
        Color c = m.target->color;
        float size = m.onScreen ? 34.f : 42.f;
        if (m.onScreen) {
            // A chevron over the target, pointing down at it.
            def.icon = "arrow_right";
            def.iconScale = 0.9f;
            def.iconColor = c;
            platform::SpriteDef ring;
            ring.shape = "ring";
            ring.top = ring.bottom = {c.r, c.g, c.b, 0.85f};
            Sprite({m.screenPosition.x - size * 0.5f, m.screenPosition.y - size * 0.5f, size, size},
                   ring, {1, 1, 1, 1});
            platform::SpriteDef dot;
            dot.shape = "circle";
            dot.top = dot.bottom = {c.r, c.g, c.b, 1};
            Sprite({m.screenPosition.x - 3, m.screenPosition.y - 3, 6, 6}, dot, {1, 1, 1, 1});
        } else {
            def.shape = "circle";
            def.top = {c.r, c.g, c.b, 0.9f};
            def.bottom = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 0.9f};
            def.border = {1, 1, 1, 0.9f};
            def.borderWidth = 2;
            def.shadow = true;
            // There are only two arrows, so the angle is reduced to its horizontal side: 30
            // degrees points right, 150 degrees (cosine about -0.87) points left.
            bool right = std::cos(m.angleDegrees * 3.14159265f / 180.f) >= 0;
            def.icon = right ? "arrow_right" : "arrow_left";
            def.iconScale = 0.5f;
            def.iconColor = {1, 1, 1, 1};
            Sprite({m.screenPosition.x - size * 0.5f, m.screenPosition.y - size * 0.5f, size, size},
                   def, {1, 1, 1, 1});
        }
    }
}

}  // namespace render
