// ui_renderer.h: draws what lies over the 3D picture: the scope overlay of the camera on
// screen, every canvas of the engine's UI draw list (sprites, fills, masks, texts, button
// states), the on-screen markers, and any surface the front-end adds on top (test ads).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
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

    /// Reads this frame's UI (the draw list, the buttons' states) and finds the scope on screen:
    /// the scope overlay of `camera` (the camera on screen) or a scope image over the whole
    /// window. Returns the window pixels that show through the scope (a square around its lens;
    /// the scope's surround is opaque), or nullopt when no scope is up. Draw uses what it read.
    std::optional<platform::Rect> Prepare(int width, int height, const platform::Camera* camera);
    /// Draws over the bound framebuffer (after Prepare for the same frame, or it prepares).
    /// `surroundCleared`: the caller has cleared the window to scopeRing(), so the scope's
    /// surround needs no drawing.
    void Draw(int width, int height, const platform::Camera* camera, bool surroundCleared = false);
    /// The colour of the surround of the scope that Prepare found.
    std::optional<platform::Color> scopeRing() const;
    /// Window pixels where the UI that Prepare read lets through at most kSeeThrough of the 3D
    /// picture under it (the inside of a nearly opaque panel, with the backdrops over the whole
    /// window), so the 3D need not be drawn there; zero sized when there are none.
    platform::Rect hiddenRect() const { return hidden_; }
    /// The share of the 3D picture that may show through the UI where it counts as hidden: what
    /// is left out there changes a colour by at most this share.
    static constexpr float kSeeThrough = 0.02f;
    const UiStats& stats() const { return stats_; }
    /// Called after each draw with its name (for timing passes with glFinish); none by default.
    void SetPassMarker(std::function<void(const char*)> marker) { marker_ = std::move(marker); }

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
    /// The scope on screen: a lens of `radius` pixels around `centre`, the square `box` around
    /// it (clipped to the window) the only part of the screen not covered by its surround.
    struct ScreenScope {
        float cx = 0, cy = 0, radius = 0;
        platform::Rect box;
        platform::Color ring;
        /// The draw list's scope image, or -1 for the camera's scope overlay.
        int item = -1;
    };
    void Push(bool glyphs, size_t count, int kind = 0);
    void DrawCanvases();
    void DrawMarkers();
    /// Narrows the scope's quad (the last sprite) to the square around the lens, turns it into
    /// the band around a clear centre with the centre's reticle as small shapes, and has End
    /// clear the surround to the ring's colour.
    void ScopeToLens(const ScreenScope& scope);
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
    /// What Prepare read for the frame.
    struct ButtonState {
        platform::Color tint;
        bool pressed;
    };
    bool prepared_ = false;
    double prepareMs_ = 0;
    std::vector<platform::UiDrawItem> items_;
    std::unordered_map<const platform::Graphic*, ButtonState> states_;
    std::optional<ScreenScope> scope_;
    platform::Rect hidden_;
    void FindHidden(int width, int height);
    VertexArray spriteVao_, glyphVao_;
    Buffer spriteVbo_, glyphVbo_;
    std::vector<float> spriteVerts_, glyphVerts_;
    std::vector<Command> commands_;
    bool clipped_ = false;
    platform::Rect clip_;
    int width_ = 0, height_ = 0;
    UiStats stats_;
    std::function<void(const char*)> marker_;
};

/// The icon number the UI shader draws for an icon name (0 for none).
int IconIndex(std::string_view name);

}  // namespace render
