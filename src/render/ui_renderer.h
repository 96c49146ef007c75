// ui_renderer.h: draws what lies over the 3D picture: the scope overlay of the camera on
// screen, every canvas of the engine's UI draw list (sprites, fills, masks, texts, button
// states), the on-screen markers, and any surface the front-end adds on top (test ads).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "render/gl.h"
#include "render/text_renderer.h"

namespace platform {
class ScopeOverlay;
class Camera;
class Engine;
struct SpriteDef;
}  // namespace platform

namespace render {

struct UiStats {
    int quads = 0;
    int glyphs = 0;
    int drawCalls = 0;
    /// Milliseconds of our own work: walking the draw list and building the quads.
    double buildMs = 0;
};

class UiRenderer {
public:
    UiRenderer(platform::Engine& engine, TextRenderer& text);

    /// Draws over the bound framebuffer; `camera` is the camera on screen (for its scope).
    void Draw(int width, int height, const platform::Camera* camera);
    /// Window pixels that show through the scope of `camera` (a square around its lens; the
    /// scope's surround is opaque), or nullopt when no scope is up.
    static std::optional<platform::Rect> ScopeLensBox(const platform::Camera* camera, int width,
                                                      int height);
    const UiStats& stats() const { return stats_; }

    // Drawing primitives for overlays added by the front-end (screen pixels, origin bottom-left).
    void Begin(int width, int height);
    void Sprite(platform::Rect rect, const platform::SpriteDef& def, platform::Color tint,
                float canvasScale = 1, int fillMethod = -1, int fillOrigin = 0,
                float fillAmount = 1, bool clockwise = true);
    void Label(std::string_view text, platform::Rect rect, int pixelSize, platform::Color color,
               platform::Text::Alignment alignment, bool bold = false, bool shadow = true);
    void SetClip(const platform::Rect* clip);
    void End();

private:
    struct Command {
        bool glyphs;
        int kind;  // sprites: which of `sprites_` draws them
        bool clipped;
        platform::Rect clip;
        size_t first, count;  // vertices
    };
    void Push(bool glyphs, size_t count, int kind = 0);
    void DrawCanvases();
    void DrawMarkers();
    /// Turns the scope's quad (the last sprite, over the square `box`) into the band around a
    /// clear centre, and draws the centre's reticle as small shapes.
    void ScopeWithClearCentre(const platform::ScopeOverlay& scope, platform::Rect box);
    /// Draws every icon's distance once into the layers of `icons_`.
    void BakeIcons();

    platform::Engine& engine_;
    TextRenderer& text_;
    /// The sprite shader for plain shapes, for shapes with icons or fills, for the scope, and for
    /// large plain rectangles of one colour.
    std::array<Program, 4> sprites_;
    Program glyph_;
    Texture icons_;
    /// The scope's opaque surround outside the square around its lens, cleared by End.
    struct Surround {
        platform::Rect lens;
        platform::Color color;
    };
    std::optional<Surround> surround_;
    VertexArray spriteVao_, glyphVao_;
    Buffer spriteVbo_, glyphVbo_;
    std::vector<float> spriteVerts_, glyphVerts_;
    std::vector<Command> commands_;
    bool clipped_ = false;
    platform::Rect clip_;
    int width_ = 0, height_ = 0;
    UiStats stats_;
};

/// The icon number the UI shader draws for an icon name (0 for none).
int IconIndex(std::string_view name);

}  // namespace render
