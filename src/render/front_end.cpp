#include "render/front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "platform/camera/screen.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/input/live_input.h"
#include "platform/render_model/sprite_library.h"
#include "render/ad_overlay.h"
#include "render/audio_output.h"
#include "render/scene_renderer.h"
#include "render/text_renderer.h"
#include "render/ui_renderer.h"

namespace render {

// Owns the SDL handles. FrontEnd declares it ahead of its renderers and GL objects, and members
// are destroyed in reverse order, so those can still delete their GL names while the context
// exists. The null checks let a constructor that fails halfway clean up through the same
// destructor.
struct FrontEnd::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our touch id (1 and up)
    int nextFinger = 1;
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A variable that is set but empty counts as unset. SDL_VIDEODRIVER alone is enough, since it can
// select a driver that needs neither display server.
std::string NoDisplayReason() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((x && *x) || (w && *w) || (driver && *driver)) return "";
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

FrontEnd::FrontEnd(platform::Engine& engine, const FrontEndOptions& options)
    : engine_(engine), options_(options), sdl_(std::make_unique<Sdl>()) {
    if (std::string why = NoDisplayReason(); !why.empty()) throw RenderError(why);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RenderError(std::string("cannot open the display: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!sdl_->window) throw RenderError(std::string("cannot open a window: ") + SDL_GetError());
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context)
        throw RenderError(std::string("cannot create an OpenGL 3.3 core context: ") +
                          SDL_GetError());
    if (epoxy_gl_version() < 33)
        throw RenderError(fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}",
                                      epoxy_gl_version() / 10, epoxy_gl_version() % 10));
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    // A software rasteriser (Mesa's llvmpipe, softpipe) starts the 3D picture at the lowest
    // scale: its cost is in the pixels, and the first frames of a mission should not crawl.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != name.npos ||
                          name.find("softpipe") != name.npos ||
                          name.find("Software") != name.npos || name.find("swrast") != name.npos;
    if (software) renderScale_ = kLowestRenderScale;

    // The fonts' folder may be moved (SNIPER_FONT_DIR), e.g. for a system that keeps them
    // elsewhere.
    const char* fonts = std::getenv("SNIPER_FONT_DIR");
    text_ =
        fonts && *fonts ? std::make_unique<TextRenderer>(fonts) : std::make_unique<TextRenderer>();
    scene_ = std::make_unique<SceneRenderer>(engine_);
    scene_->SetShadowMapEveryOtherFrame(software);
    scene_->SetFlushEachBatch(software);
    if (const char* passes = std::getenv("SNIPER_PASS_TIMES"); passes && *passes) {
        passLog_ = std::fopen(passes, "w");
        if (passLog_) scene_->SetPassMarker([this](const char* pass) { PassMark(pass); });
    }
    ui_ = std::make_unique<UiRenderer>(engine_, *text_);
    if (passLog_) ui_->SetPassMarker([this](const char* pass) { PassMark(pass); });
    ads_ = std::make_unique<AdOverlay>(engine_);
    if (options.sound) audio_ = std::make_unique<AudioOutput>(engine_);
    if (options.liveInput) {
        auto live = std::make_unique<platform::LiveInput>();
        input_ = live.get();
        engine_.Module<platform::Input>().SetSource(std::move(live));
        SDL_StartTextInput();
    }
    // The 3D passes' shaders compiled now, for the targets they will draw to (the reduced one
    // and, since the adaptive scale may reach it, the window), not in a mission's frames.
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &drawableW, &drawableH);
    drawableW = std::max(1, drawableW), drawableH = std::max(1, drawableH);
    if (const float step = SceneStep(); step < 1) {
        EnsureSceneTarget(std::max(1, static_cast<int>(drawableW * step)),
                          std::max(1, static_cast<int>(drawableH * step)));
        if (sceneFbo_) scene_->WarmUp(sceneFbo_.get(), sceneW_, sceneH_);
    }
    scene_->WarmUp(0, drawableW, drawableH);
    logSink_ = engine_.log().AddSink(
        [this](platform::LogLevel, std::string_view line) {
            logTail_.emplace_back(line);
            while (logTail_.size() > 10)
                logTail_.pop_front();
        },
        platform::LogLevel::Info);
    Resized();
}

void FrontEnd::PassMark(const char* pass) {
    glFinish();
    auto now = std::chrono::steady_clock::now();
    passLine_ += fmt::format(" {} {:.2f}", pass,
                             std::chrono::duration<double, std::milli>(now - passStart_).count());
    passStart_ = now;
}

FrontEnd::~FrontEnd() {
    if (passLog_) std::fclose(passLog_);
    if (logSink_ >= 0) engine_.log().RemoveSink(logSink_);
    if (input_) engine_.Module<platform::Input>().SetSource(nullptr);
    audio_.reset();
    ads_.reset();
    ui_.reset();
    scene_.reset();
    text_.reset();
}

void FrontEnd::Resized() {
    const int oldW = width_, oldH = height_;
    SDL_GL_GetDrawableSize(sdl_->window, &width_, &height_);
    width_ = std::max(width_, 1), height_ = std::max(height_, 1);
    engine_.Module<platform::Screen>().SetResolution(width_, height_);
    if (oldW > 0 && (width_ != oldW || height_ != oldH)) {
        // The driver takes the window's new size at a swap: one cleared frame is shown at once,
        // so the next frame is drawn whole at the new size.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(sdl_->window);
    }
}

bool FrontEnd::PumpEvents() {
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(sdl_->window, &winW, &winH);
    const float sx = static_cast<float>(width_) / std::max(winW, 1);
    const float sy = static_cast<float>(height_) / std::max(winH, 1);
    auto mouseAt = [&](int x, int y) {
        return platform::Vec2{x * sx, static_cast<float>(height_) - y * sy};
    };
    auto fingerAt = [&](float x, float y) {
        return platform::Vec2{x * width_, (1.f - y) * height_};
    };
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && input_) input_->PointerLeft();
                if (options_.focusPauses && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                             e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
                    bool paused = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                    if (paused && input_) input_->ReleaseAll();
                    engine_.Module<platform::Device>().SetPaused(paused);
                    if (audio_) audio_->SetPaused(paused);
                }
                break;
            case SDL_MOUSEMOTION:
                if (input_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    input_->PointerMoved(mouseAt(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (input_ && e.button.which != SDL_TOUCH_MOUSEID &&
                    e.button.button == SDL_BUTTON_LEFT) {
                    auto p = mouseAt(e.button.x, e.button.y);
                    // A full-screen ad covers the game: its presses go to the ad alone.
                    if (e.type == SDL_MOUSEBUTTONDOWN && ads_->fullScreenShown()) {
                        ads_->TapAt(p);
                        break;
                    }
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        input_->PointerPressed(p);
                    else
                        input_->PointerReleased(p);
                }
                break;
            case SDL_FINGERDOWN:
                if (input_ && ads_->fullScreenShown()) {
                    ads_->TapAt(fingerAt(e.tfinger.x, e.tfinger.y));
                } else if (input_) {
                    int id = sdl_->nextFinger++;
                    sdl_->fingers[e.tfinger.fingerId] = id;
                    input_->TouchDown(id, fingerAt(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (input_)
                    if (auto it = sdl_->fingers.find(e.tfinger.fingerId); it != sdl_->fingers.end())
                        input_->TouchMoved(it->second, fingerAt(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (input_)
                    if (auto it = sdl_->fingers.find(e.tfinger.fingerId);
                        it != sdl_->fingers.end()) {
                        input_->TouchUp(it->second, fingerAt(e.tfinger.x, e.tfinger.y));
                        sdl_->fingers.erase(it);
                        if (sdl_->fingers.empty()) sdl_->nextFinger = 1;
                    }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F1 && down && !e.key.repeat) devOverlay_ = !devOverlay_;
                if (!input_) break;
                // Back on a full-screen ad belongs to the ad (whose close button is its way
                // out), not to the screen under it; a release still reaches the game.
                if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !(down && ads_->fullScreenShown()))
                    input_->ButtonChanged("Escape", down);
                if (k == SDLK_SPACE) input_->ButtonChanged("Fire1", down);
                if (k == SDLK_RETURN) input_->ButtonChanged("Submit", down);
                break;
            }
            case SDL_TEXTINPUT:
                if (input_) input_->Typed(e.text.text);
                break;
            default:
                break;
        }
    }
    return open;
}

float FrontEnd::SceneStep() const {
    if (!options_.adaptiveResolution) return 1;
    // Sizes in steps of 5 %, so the target is not rebuilt every frame.
    const float step = std::round(renderScale_ * 20.f) / 20.f;
    return step < kFullFrom ? step : 1.f;
}

// Does nothing while the size is unchanged. Otherwise it replaces the framebuffer and both
// textures, whose old GL names are deleted by the assignments, and leaves the window's framebuffer
// bound.
void FrontEnd::EnsureSceneTarget(int w, int h) {
    if (sceneFbo_ && w == sceneW_ && h == sceneH_) return;
    sceneW_ = w, sceneH_ = h;
    sceneFbo_ = MakeFramebuffer();
    sceneColor_ = MakeTexture();
    sceneDepth_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, sceneColor_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, sceneDepth_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.get(),
                           0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_.get(),
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // An empty sceneFbo_ together with the cleared option makes Draw take its direct path in
        // this same frame.
        sceneFbo_ = Framebuffer();
        options_.adaptiveResolution = false;  // draw straight to the window instead
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrontEnd::Draw() {
    auto start = std::chrono::steady_clock::now();
    if (passLog_) {
        glFinish();
        passStart_ = std::chrono::steady_clock::now();
        passLine_.clear();
    }
    // Adaptive resolution follows the frame time the loop reports, smoothed over about a second.
    // It comes down quickly when frames are far too slow (a heavy scene just opened), and goes
    // up slowly, only while frames are well within 1/60 s.
    // It goes up only after frames that showed the 3D picture whole: quick frames without it
    // (the splash, a menu without a camera) or with only the scope's lens say nothing about a
    // full view, and the view that follows them would open at a scale it cannot hold.
    if (options_.adaptiveResolution && frameMs_ > 0) {
        frameEma_ = frameEma_ <= 0 ? frameMs_ : frameEma_ * 0.9 + frameMs_ * 0.1;
        if (frameEma_ > 17.5)
            renderScale_ =
                std::max(kLowestRenderScale, renderScale_ - (frameEma_ > 25 ? 0.05f : 0.01f));
        else if (frameEma_ < 13.0 && wholeView_)
            renderScale_ = std::min(1.f, renderScale_ + 0.005f);
    }
    platform::Camera* camera = nullptr;
    bool surroundCleared = false;
    // Through the scope only its lens shows the world.
    const std::optional<platform::Rect> lens =
        ui_->Prepare(width_, height_, scene_->CameraOnScreen());
    lensLogged_ = lens.has_value();
    // Where the UI hides the 3D picture it is not drawn (nor scaled up); under UI over the whole
    // window, not at all.
    const platform::Rect hidden = ui_->hiddenRect();
    const bool allHidden = hidden.width >= width_ && hidden.height >= height_;
    // Whole pixels of a target `scale` times the window's inside the hidden part, `margin` more
    // on each side left out (for the filtering when scaled up).
    auto hiddenAt = [&](float sx, float sy, float margin) -> std::optional<platform::Rect> {
        if (hidden.width <= 0 || allHidden) return std::nullopt;
        const float x0 = std::ceil(hidden.x * sx) + margin, y0 = std::ceil(hidden.y * sy) + margin;
        const float x1 = std::floor((hidden.x + hidden.width) * sx) - margin;
        const float y1 = std::floor((hidden.y + hidden.height) * sy) - margin;
        if (x1 - x0 < 1 || y1 - y0 < 1) return std::nullopt;
        return platform::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    const float step = SceneStep();
    if (step < 1) {
        int w = std::max(1, static_cast<int>(width_ * step));
        int h = std::max(1, static_cast<int>(height_ * step));
        EnsureSceneTarget(w, h);
    }
    // With no camera on screen the window is only cleared (the scene's own empty picture).
    const bool noCamera = scene_->CameraOnScreen() == nullptr;
    if (step < 1 && sceneFbo_ && !noCamera) {
        std::optional<platform::Rect> sceneLens;
        if (lens) {
            const float sx = static_cast<float>(sceneW_) / width_;
            const float sy = static_cast<float>(sceneH_) / height_;
            // Whole scene pixels, one more on each side for the filtering when scaled up.
            const float x0 = std::max(0.f, std::floor(lens->x * sx) - 1);
            const float y0 = std::max(0.f, std::floor(lens->y * sy) - 1);
            sceneLens = platform::Rect{x0, y0, std::ceil((lens->x + lens->width) * sx) + 1 - x0,
                                       std::ceil((lens->y + lens->height) * sy) + 1 - y0};
        }
        const std::optional<platform::Rect> sceneHidden = hiddenAt(
            static_cast<float>(sceneW_) / width_, static_cast<float>(sceneH_) / height_, 1);
        camera = allHidden ? scene_->CameraOnScreen()
                           : scene_->Draw(sceneW_, sceneH_, sceneFbo_.get(),
                                          sceneLens ? &*sceneLens : nullptr,
                                          sceneHidden ? &*sceneHidden : nullptr);
        // Scaled up by a textured triangle over the window, drawn by the driver's rasteriser.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        if (!upscale_) {
            upscale_ = std::make_unique<Program>(
                R"(out vec2 vUv;
                void main() {
                    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
                    vUv = p * 0.5 + 0.5;
                    gl_Position = vec4(p, 0.0, 1.0);
                })",
                R"(in vec2 vUv; uniform sampler2D uScene; out vec4 fragColor;
                void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); })",
                "upscale");
            upscaleVao_ = MakeVertexArray();
        }
        if (lens) {
            // The scope's surround: one clear of the whole window, which a software rasteriser
            // does at no cost (a scissored clear is drawn pixel by pixel).
            const platform::Color ring = ui_->scopeRing().value_or(platform::Color{0, 0, 0, 1});
            glClearColor(ring.r, ring.g, ring.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            surroundCleared = true;
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(lens->x), static_cast<GLint>(lens->y),
                      static_cast<GLsizei>(std::ceil(lens->width)),
                      static_cast<GLsizei>(std::ceil(lens->height)));
        }
        upscale_->Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor_.get());
        glUniform1i(upscale_->Uniform("uScene"), 0);
        glBindVertexArray(upscaleVao_.get());
        const std::optional<platform::Rect> windowHidden = hiddenAt(1, 1, 0);
        if (allHidden || windowHidden) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (windowHidden) {
            // The window around the hidden part, in up to four strips.
            const int x0 = static_cast<int>(windowHidden->x),
                      y0 = static_cast<int>(windowHidden->y);
            const int x1 = x0 + static_cast<int>(windowHidden->width);
            const int y1 = y0 + static_cast<int>(windowHidden->height);
            const int strips[4][4] = {{0, 0, x0, height_},
                                      {x1, 0, width_ - x1, height_},
                                      {x0, 0, x1 - x0, y0},
                                      {x0, y1, x1 - x0, height_ - y1}};
            glEnable(GL_SCISSOR_TEST);
            for (const auto& r : strips) {
                if (r[2] <= 0 || r[3] <= 0) continue;
                glScissor(r[0], r[1], r[2], r[3]);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        } else if (!allHidden) {
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        if (passLog_) PassMark("upscale");
        stats_.renderScale = static_cast<float>(sceneW_) / width_;
    } else {
        const std::optional<platform::Rect> windowHidden = hiddenAt(1, 1, 0);
        if (allHidden) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            camera = scene_->CameraOnScreen();
        } else {
            // Through a scope the window is cleared to the surround's colour (one clear of the
            // whole window, as above) and the 3D drawn in the lens's square over it.
            const std::optional<platform::Color> ring =
                lens && !noCamera ? ui_->scopeRing() : std::nullopt;
            camera = scene_->Draw(width_, height_, 0, lens ? &*lens : nullptr,
                                  windowHidden ? &*windowHidden : nullptr, ring ? &*ring : nullptr);
            surroundCleared = ring.has_value();
        }
        stats_.renderScale = 1;
    }
    wholeView_ = camera && !lens && hidden.width <= 0;
    glViewport(0, 0, width_, height_);
    ui_->Draw(width_, height_, camera, surroundCleared);
    ads_->Draw(*ui_, width_, height_);
    if (devOverlay_) DrawDevOverlay();
    if (passLog_) PassMark("ui");
    auto mixStart = std::chrono::steady_clock::now();
    if (audio_) audio_->Mix();
    double mixMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mixStart)
            .count();
    stats_.cpuMs = scene_->stats().prepareMs + ui_->stats().buildMs + mixMs;
    stats_.totalMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats_.instances = scene_->stats().instances;
    stats_.culled = scene_->stats().culled;
    stats_.drawCalls = scene_->stats().drawCalls + ui_->stats().drawCalls;
}

void FrontEnd::DrawDevOverlay() {
    ui_->Begin(width_, height_);
    platform::SpriteDef panel;
    panel.shape = "rounded";
    panel.radius = 0.03f;
    panel.top = panel.bottom = {0.02f, 0.03f, 0.05f, 0.82f};
    platform::Rect area{12, height_ - 12.f - 380.f, 560, 380};
    ui_->Sprite(area, panel, {1, 1, 1, 1});
    const platform::Scene* scene = engine_.scenes().GetActiveScene();
    std::string lines = fmt::format(
        "frame {:.2f} ms  ours {:.2f} ms  {} instances ({} culled)  {} draw calls  3D at {:.0f} "
        "%\n"
        "scene {} {}\n",
        frameMs_, stats_.cpuMs, stats_.instances, stats_.culled, stats_.drawCalls,
        stats_.renderScale * 100, scene ? scene->buildIndex : -1, scene ? scene->name : "-");
    int shown = 0;
    for (const auto& entry : engine_.prefs().List()) {
        if (shown++ >= 8) break;
        std::visit([&](const auto& v) { lines += fmt::format("{} = {}\n", entry.key, v); },
                   entry.value);
    }
    for (const std::string& l : logTail_)
        lines += l.substr(0, 90) + "\n";
    ui_->Label(lines, {area.x + 12, area.y + 8, area.width - 24, area.height - 16}, 13,
               {0.85f, 1.f, 0.85f, 1}, platform::Text::Alignment::UpperLeft, false, false);
    ui_->End();
}

platform::Rect FrontEnd::adCloseButton() const {
    return ads_->closeButton();
}

void FrontEnd::Present() {
    if (passLog_) passStart_ = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(sdl_->window);
    if (passLog_) {
        PassMark("swap");
        std::fprintf(passLog_, "scale %.2f lens %d inst %d%s\n", stats_.renderScale,
                     lensLogged_ ? 1 : 0, stats_.instances, passLine_.c_str());
    }
}

// Reads the window's back buffer, whose contents are undefined after a swap, so call it before
// Present and with framebuffer 0 bound.
Image FrontEnd::ReadFrame() const {
    Image img;
    img.width = width_, img.height = height_;
    std::vector<unsigned char> rgba(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    img.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        // OpenGL returns the bottom row first while the image starts at the top: at height 720,
        // image row 0 comes from row 719. Alpha is dropped on the way.
        const unsigned char* src = &rgba[static_cast<size_t>(height_ - 1 - y) * width_ * 4];
        unsigned char* dst = &img.rgb[static_cast<size_t>(y) * width_ * 3];
        for (int x = 0; x < width_; ++x) {
            dst[x * 3] = src[x * 4], dst[x * 3 + 1] = src[x * 4 + 1],
                    dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return img;
}

}  // namespace render
