// play_command.cpp: `sniper play`: the game in a window, in real time, with sound; or, for tests
// and benchmarks, at a fixed step with scripted input, a screenshot and a report of frame times.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/start_options.h"
#include "game/core/strings_script.h"
#include "game/game_components.h"
#include "game/game_start.h"
#include "platform/device/device.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/input/touch_script.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/services.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "render/front_end.h"
#include "render/gl.h"
#include "render/png.h"

namespace app {

namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The whole process's CPU time, the driver's threads included.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

nlohmann::json DescribeUi(platform::Engine& engine) {
    nlohmann::json items = nlohmann::json::array();
    for (const platform::UiDrawItem& item : engine.Module<platform::UiSystem>().DrawList()) {
        nlohmann::json o;
        o["object"] = platform::ObjectPath(item.graphic->gameObject());
        const platform::Rect& r = item.screenRect;
        o["rect"] = {r.x, r.y, r.width, r.height};
        if (auto* t = dynamic_cast<platform::Text*>(item.graphic)) o["text"] = t->PlainText();
        if (auto* i = dynamic_cast<platform::Image*>(item.graphic))
            o["sprite"] = i->sprite.assetName;
        items.push_back(std::move(o));
    }
    return items;
}

// The full-screen test ad on screen (null when none): its kind, placement and close button.
nlohmann::json DescribeAd(platform::Engine& engine, const render::FrontEnd& window) {
    auto* services = engine.FindModule<platform::Services>();
    auto ad = services ? services->adSurface().fullScreen() : std::nullopt;
    if (!ad) return nullptr;
    nlohmann::json o;
    o["kind"] = platform::FullScreenAdKindName(ad->kind);
    o["network"] = platform::AdNetworkIdName(ad->network);
    o["placement"] = ad->placement;
    o["closeOffered"] = ad->closeOffered;
    const platform::Rect r = window.adCloseButton();
    if (r.width > 0) o["close"] = {r.x, r.y, r.width, r.height};
    return o;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::min<double>(v.size() - 1, std::ceil(p * v.size()) - 1));
    return v[i];
}

}  // namespace

int RunPlay(const GlobalOptions& global, const PlayOptions& o) {
    const bool scripted = !o.inputScript.empty() || !o.screenshots.empty() || o.frames > 0;
    if (std::string why = render::NoDisplayReason(); !why.empty()) {
        if (scripted) {
            std::fprintf(stderr, "sniper: %s; cannot draw a window\n", why.c_str());
            return 1;
        }
        // Nothing to draw on: the bot plays every mission headless, on every core, so the run
        // still shows the whole game working.
        std::printf("sniper: %s; the autoplay bot plays every mission headless instead\n",
                    why.c_str());
        std::fflush(stdout);
        AutoplayOptions autoplay;
        autoplay.set = "both";
        autoplay.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        return RunAutoplay(global, autoplay);
    }

    platform::EngineConfig config;
    config.dataDir = global.dataDir;
    config.contentDir = global.contentDir;
    // Scripted runs settle the threads' work at fixed points of each frame, so they repeat
    // exactly; live play lets them run freely.
    config.settleThreads = scripted;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    if (!o.device.empty()) engine.Module<platform::Device>().LoadProfile(o.device);
    if (!o.scenario.empty()) platform::ApplyScenario(engine, o.scenario);
    if (o.level > 0) {
        engine.prefs().SetInt(game::core::StringsScript::Pref_LevelNumber, o.level);
        game::core::StartOptions::Of(engine).openControllerDirectly = true;
    }
    std::unique_ptr<platform::TouchScriptInput> script;
    if (!o.inputScript.empty()) {
        std::vector<platform::ContentIssue> issues;
        platform::TouchScript touches = platform::ReadTouchScript(o.inputScript, issues);
        for (const auto& issue : issues)
            std::fprintf(stderr, "sniper: %s\n", issue.ToString().c_str());
        if (!issues.empty()) return 2;
        const bool fromLaunch = touches.from == platform::TouchScriptStart::Launch;
        script = std::make_unique<platform::TouchScriptInput>(std::move(touches));
        if (fromLaunch) script->Start(0, 0);
    }

    render::FrontEndOptions fo;
    fo.width = o.width;
    fo.height = o.height;
    fo.fullscreen = o.fullscreen;
    fo.liveInput = o.inputScript.empty();
    fo.focusPauses = !scripted;
    fo.sound = !scripted;
    fo.vsync = !scripted;
    // Screenshots are exact pictures; benchmarks and live play get the adaptive resolution.
    fo.adaptiveResolution = o.screenshots.empty();
    std::unique_ptr<render::FrontEnd> window;
    try {
        window = std::make_unique<render::FrontEnd>(engine, fo);
    } catch (const render::RenderError& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 1;
    }

    if (script) {
        // The script plays from the start of the first mission (unless it counts from the
        // launch), as in `sniper sim --input`.
        platform::TouchScriptInput* touches = script.get();
        engine.Module<platform::Input>().SetSource(std::move(script));
        engine.scenes().AddSceneLoadedListener(
            [&engine, touches](const platform::Scene& scene, platform::LoadSceneMode) {
                if (!touches->started() &&
                    scene.buildIndex == static_cast<int>(game::core::GameplayScenes::Controller))
                    touches->Start(engine.time().time(), engine.time().unscaledTime());
            });
    }
    if (!game::StartGame(engine).empty()) return 1;

    std::vector<double> frameMs, cpuMs, processMs;
    const double fixedStep = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    size_t shots = 0;  // screenshots taken
    while (true) {
        if (!window->PumpEvents() || engine.quitRequested()) break;
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        double cpuStart = ThreadCpuMs();
        const double processStart = ProcessCpuMs();
        // The phone does not run a paused app; a live window ticks by the wall clock, never
        // faster than real time and never more than a tenth of a second at once.
        if (!engine.Module<platform::Device>().paused()) {
            engine.Tick(scripted ? fixedStep : std::min(real, 0.1));
        }
        double tickCpu = ThreadCpuMs() - cpuStart;
        window->Draw();
        // Our CPU time: the engine's frame and the renderer's own work, not the driver's.
        double cpu = tickCpu + window->stats().cpuMs;
        ++frame;
        while (shots < o.screenshots.size() &&
               engine.time().unscaledTime() + 1e-9 >= o.screenshots[shots].at) {
            const std::filesystem::path& file = o.screenshots[shots++].file;
            std::string error;
            if (!render::WritePng(file, window->ReadFrame(), &error)) {
                std::fprintf(stderr, "sniper: %s\n", error.c_str());
                return 1;
            }
            nlohmann::json side;
            side["time"] = engine.time().unscaledTime();
            side["gameTime"] = engine.time().time();  // scaled: stands still while paused
            const platform::Scene* active = engine.scenes().GetActiveScene();
            side["scene"] = active ? active->buildIndex : -1;
            side["width"] = window->drawableWidth();
            side["height"] = window->drawableHeight();
            side["ui"] = DescribeUi(engine);
            side["ad"] = DescribeAd(engine, *window);
            std::ofstream(file.string() + ".json") << side.dump(1) << "\n";
        }
        const bool shotsDone = !o.screenshots.empty() && shots == o.screenshots.size();
        // With --level, the figures are of the mission alone, not of the start-up before it; the
        // first frame compiles shaders and loads fonts.
        const platform::Scene* shown = engine.scenes().GetActiveScene();
        bool counting = frame > 1 && (o.level <= 0 || (shown && shown->buildIndex > 1));
        double savingMs = 0, savingCpuMs = 0;
        if (counting && !o.lastFrame.empty() && o.frames > 0 &&
            static_cast<int>(frameMs.size()) + 1 >= o.frames) {
            auto saveStart = std::chrono::steady_clock::now();
            const double saveCpuStart = ProcessCpuMs();
            std::string error;
            if (!render::WritePng(o.lastFrame, window->ReadFrame(), &error)) {
                std::fprintf(stderr, "sniper: %s\n", error.c_str());
                return 1;
            }
            savingMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 saveStart)
                           .count();
            savingCpuMs = ProcessCpuMs() - saveCpuStart;
        }
        window->Present();
        double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now)
                .count() -
            savingMs;
        if (counting) {
            frameMs.push_back(total);
            cpuMs.push_back(cpu);
            processMs.push_back(ProcessCpuMs() - processStart - savingCpuMs);
        }
        window->ReportFrameTime(total);
        if (shotsDone) break;
        if (o.frames > 0 && static_cast<int>(frameMs.size()) >= o.frames) break;
        if (!window->vsync() && !scripted) {
            // No vsync: hold the frame rate near 60 instead of spinning.
            auto spent = std::chrono::steady_clock::now() - now;
            auto target = std::chrono::microseconds(16600);
            if (spent < target) std::this_thread::sleep_for(target - spent);
        }
    }
    if (!o.framesReport.empty()) {
        double mean = 0, cpuMean = 0;
        for (double v : frameMs)
            mean += v;
        for (double v : cpuMs)
            cpuMean += v;
        if (!frameMs.empty()) mean /= frameMs.size(), cpuMean /= cpuMs.size();
        nlohmann::json r;
        r["frames"] = frameMs.size();
        r["width"] = window->drawableWidth();
        r["height"] = window->drawableHeight();
        r["frameMeanMs"] = mean;
        r["frameP95Ms"] = Percentile(frameMs, 0.95);
        r["cpuMeanMs"] = cpuMean;
        r["cpuP95Ms"] = Percentile(cpuMs, 0.95);
        // All the process's CPU time per frame, the driver's rasterising threads included: on a
        // machine shared with other work this varies less than the frame time.
        double processMean = 0;
        for (double v : processMs)
            processMean += v;
        if (!processMs.empty()) processMean /= processMs.size();
        r["processCpuMeanMs"] = processMean;
        r["processCpuP95Ms"] = Percentile(processMs, 0.95);
        r["fps"] = mean > 0 ? 1000.0 / mean : 0;
        r["instances"] = window->stats().instances;
        r["culled"] = window->stats().culled;
        r["renderScale"] = window->stats().renderScale;
        // Each measured frame's time, for finding the slow stretches of a run.
        r["frameMsEach"] = frameMs;
        std::ofstream(o.framesReport) << r.dump(1) << "\n";
    }
    if (shots < o.screenshots.size()) {
        std::fprintf(stderr, "sniper: the window closed before %.2f s\n", o.screenshots[shots].at);
        return 1;
    }
    return 0;
}

}  // namespace app
