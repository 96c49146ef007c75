// ad_overlay.h: the stand-in ad networks' test ads, drawn over the game as the real SDKs would:
// a full-screen test ad (its kind, network, placement, ad unit, a countdown, and the close button
// the stand-in receives when pressed) and the visible banners and medium rectangles.
//
// While a full-screen ad is up it covers the game; a touch that begins on its close button (from
// the window or from a touch script) presses it.
#pragma once

#include "platform/ui/rect.h"

namespace platform {
class Engine;
}

namespace render {

class UiRenderer;

class AdOverlay {
public:
    explicit AdOverlay(platform::Engine& engine) : engine_(engine) {}

    /// Draws the ads on screen over the bound framebuffer; presses the close button when a touch
    /// began on it this frame.
    void Draw(UiRenderer& ui, int width, int height);
    /// A full-screen ad is on screen (the window then keeps its touches from the game).
    bool fullScreenShown() const;
    /// Screen pixels of the close button the last frame drew (zero-sized when none).
    platform::Rect closeButton() const { return close_; }
    /// Presses the close button when `point` (screen pixels, origin bottom-left) is on it.
    bool TapAt(platform::Vec2 point);

private:
    platform::Engine& engine_;
    platform::Rect close_;      // drawn this frame
    platform::Rect lastClose_;  // drawn the frame before, where this frame's taps land
};

}  // namespace render
