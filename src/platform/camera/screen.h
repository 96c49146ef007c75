// screen.h: the display the game draws to: its size in pixels, the one source of it.
//
// An engine module so every camera, UI layout, hit test and indicator reads the same size.
// Headless runs keep the default 1280x720 unless a test or the bot sets another; the window
// front-end sets the window's drawable size on every resize.
#pragma once

#include "platform/engine/engine_module.h"

namespace platform {

class Screen : public EngineModule {
public:
    explicit Screen(Engine& engine) : EngineModule(engine) {}

    /// Pixels.
    int width() const { return width_; }
    /// Pixels.
    int height() const { return height_; }
    /// Width over height.
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    /// Dots per inch (a phone-like default).
    float dpi() const { return dpi_; }
    /// Sets the size; values below 1 pixel become 1.
    void SetResolution(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 1280;
    int height_ = 720;
    float dpi_ = 320;
};

}  // namespace platform
