// front_end.h: the game window: an SDL2 window with an OpenGL 3.3 core context, drawing the
// engine's scene, UI, scope, markers and effects, playing its sound, and feeding it the mouse
// (as touch 0), touches, keys (Escape as the phone's back button), focus (as pause and resume)
// and resizes (the one screen size).
//
// The front-end reads the engine; it changes nothing in the game but input, the screen size and
// the device's paused state, as a phone would.
#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/rect.h"
#include "render/gl.h"
#include "render/png.h"

namespace platform {
class Engine;
class LiveInput;
}  // namespace platform

namespace render {

class SceneRenderer;
class UiRenderer;
class TextRenderer;
class AudioOutput;
class AdOverlay;

struct FrontEndOptions {
    /// Window size in screen coordinates.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Ask for vsync; the loop paces itself when the driver does not offer it.
    bool vsync = true;
    /// Live mouse, touch and keys; off for scripted runs (whose input comes from a script).
    bool liveInput = true;
    /// Focus changes pause and resume the game.
    bool focusPauses = true;
    bool sound = true;
    /// Draw the 3D picture at a lower resolution while frames take longer than 1/60 s (down to
    /// half the window's), as mobile games do; the UI stays at full resolution.
    bool adaptiveResolution = true;
    std::string title = "Sniper";
};

/// Why no window can open here (no display), or "" when one may.
std::string NoDisplayReason();

struct FrameStats {
    /// Milliseconds of our own work in the frame's drawing: what to draw gathered and ordered, the
    /// UI's quads built, sound mixed (not the driver's work behind the OpenGL calls).
    double cpuMs = 0;
    /// Milliseconds Draw took, the driver's work included.
    double totalMs = 0;
    int instances = 0;
    /// Shapes left out as wholly outside the view.
    int culled = 0;
    int drawCalls = 0;
    /// Fraction of the window's resolution the 3D picture was drawn at.
    float renderScale = 1;
};

class FrontEnd {
public:
    /// Opens the window; throws RenderError with a clear message on failure (no display, no
    /// OpenGL 3.3 context, a missing font).
    FrontEnd(platform::Engine& engine, const FrontEndOptions& options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// Handles the window's pending events; false once the player closed the window.
    bool PumpEvents();
    /// Draws the frame (scene, UI, overlays) and mixes sound; does not present.
    void Draw();
    /// Shows the drawn frame (waits for vsync when on).
    void Present();
    /// The drawn frame, before Present.
    Image ReadFrame() const;
    bool vsync() const { return vsync_; }
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    const FrameStats& stats() const { return stats_; }
    /// Screen pixels (origin bottom-left) of the full-screen ad's close button drawn last; zero
    /// sized when none is up.
    platform::Rect adCloseButton() const;
    /// The developer overlay (F1): frame time, scene, stored keys, the kit's last log lines.
    void SetDevOverlay(bool on) { devOverlay_ = on; }
    /// Frame time to show in the overlay, milliseconds.
    void ReportFrameTime(double ms) { frameMs_ = ms; }

private:
    void Resized();
    /// The offscreen target the 3D picture is drawn to at `scale` of the window.
    void EnsureSceneTarget(int width, int height);
    /// The share of the window's size the 3D picture is drawn at this frame: the adaptive scale
    /// in steps of 5 %, or 1 (straight to the window) from kFullFrom up.
    float SceneStep() const;
    void DrawDevOverlay();

    platform::Engine& engine_;
    FrontEndOptions options_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<AdOverlay> ads_;
    platform::LiveInput* input_ = nullptr;
    int width_ = 0, height_ = 0;
    bool vsync_ = false;
    bool devOverlay_ = false;
    double frameMs_ = 0;
    std::deque<std::string> logTail_;
    int logSink_ = -1;
    FrameStats stats_;
    /// SNIPER_PASS_TIMES=FILE: each frame's passes timed (glFinish after each) into FILE.
    std::FILE* passLog_ = nullptr;
    std::chrono::steady_clock::time_point passStart_;
    std::string passLine_;
    bool lensLogged_ = false;
    void PassMark(const char* pass);
    /// The adaptive resolution's floor: the 3D picture at half the window's size.
    static constexpr float kLowestRenderScale = 0.5f;
    /// From this scale up the 3D picture is drawn at the window's own size: the scaling-up is a
    /// pass over every pixel of the window (about a fifth of a full-size 3D picture's cost in
    /// a software rasteriser), so a picture this close to full size would cost as much.
    static constexpr float kFullFrom = 0.9f;
    float renderScale_ = 1;
    double frameEma_ = 0;
    /// The last frame drew the 3D picture over the whole window (a camera, no scope).
    bool wholeView_ = false;
    Framebuffer sceneFbo_;
    std::unique_ptr<Program> upscale_;
    VertexArray upscaleVao_;
    Texture sceneColor_, sceneDepth_;
    int sceneW_ = 0, sceneH_ = 0;
};

}  // namespace render
