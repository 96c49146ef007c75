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
#include "game/core/gameplay_manager.h"
#include "game/core/strings_script.h"
#include "game/game_components.h"
#include "kit/analytics/appmetrica_analytics.h"
#include "platform/device/device.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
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

/// One step of an input script: at a game time (unscaled seconds), an action.
struct ScriptStep {
    double at = 0;
    nlohmann::json action;
};

std::vector<ScriptStep> ReadInputScript(const std::filesystem::path& path) {
    std::vector<platform::ContentIssue> issues;
    auto doc = platform::ReadJsonFile(path, issues);
    std::vector<ScriptStep> steps;
    if (doc) {
        platform::ContentNode root(*doc, path.string(), issues);
        if (root.Object({"steps"}))
            for (const platform::ContentNode& s : root.List("steps")) {
                if (!s.Object({"at", "tap", "press", "drag", "frames", "release", "hold", "button",
                               "finger"}))
                    continue;
                ScriptStep step;
                s.Require({"at"});
                s.Number("at", step.at, 0.0, 86400.0);
                step.action = s.value();
                steps.push_back(std::move(step));
            }
    }
    if (!issues.empty()) throw platform::ContentError(issues);
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return steps;
}

platform::Vec2 Point(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

void Apply(platform::ScriptedInput& in, const nlohmann::json& a) {
    int finger = a.value("finger", 0);
    int frames = std::max(1, a.value("frames", 1));
    if (a.contains("tap")) in.Tap(Point(a["tap"]), finger);
    if (a.contains("press")) in.Press(Point(a["press"]), finger);
    if (a.contains("drag")) in.Drag(Point(a["drag"]), frames, finger);
    if (a.contains("hold")) in.Hold(a["hold"].get<int>());
    if (a.contains("release")) in.Release(finger);
    if (a.contains("button")) in.HoldButton(a["button"].get<std::string>(), frames);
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

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::min<double>(v.size() - 1, std::ceil(p * v.size()) - 1));
    return v[i];
}

}  // namespace

int RunPlay(const GlobalOptions& global, const PlayOptions& o) {
    const bool scripted = !o.inputScript.empty() || !o.screenshot.empty() || o.frames > 0;
    if (std::string why = render::NoDisplayReason(); !why.empty()) {
        if (scripted) {
            std::fprintf(stderr, "sniper: %s; cannot draw a window\n", why.c_str());
            return 1;
        }
        std::printf("sniper: %s; running the game headless instead\n", why.c_str());
        std::fflush(stdout);
        SimOptions sim;
        sim.seconds = 20;
        sim.device = o.device;
        sim.scenario = o.scenario;
        return RunSim(global, sim);
    }

    platform::EngineConfig config;
    config.dataDir = global.dataDir;
    config.contentDir = global.contentDir;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    if (!o.device.empty()) engine.Module<platform::Device>().LoadProfile(o.device);
    // Scripted runs settle the stand-ins' answers each frame, so they repeat exactly.
    engine.Module<platform::Services>().SetSettleEachFrame(scripted);
    if (!o.scenario.empty()) platform::ApplyScenario(engine, o.scenario);
    KorvaneMediation::AppMetricaActivator::Activate(engine);
    if (o.level > 0) engine.prefs().SetInt(game::core::StringsScript::Pref_LevelNumber, o.level);
    std::vector<ScriptStep> script;
    if (!o.inputScript.empty()) script = ReadInputScript(o.inputScript);

    render::FrontEndOptions fo;
    fo.width = o.width;
    fo.height = o.height;
    fo.fullscreen = o.fullscreen;
    fo.liveInput = o.inputScript.empty();
    fo.focusPauses = !scripted;
    fo.sound = !scripted;
    fo.vsync = !scripted;
    std::unique_ptr<render::FrontEnd> window;
    try {
        window = std::make_unique<render::FrontEnd>(engine, fo);
    } catch (const render::RenderError& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 1;
    }

    if (!engine.scenes().LoadBuildIndex().empty()) return 1;
    engine.scenes().LoadScene(0);
    bool levelStarted = o.level <= 0;

    std::vector<double> frameMs, cpuMs;
    size_t nextStep = 0;
    const double fixedStep = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    bool shot = false;
    while (true) {
        if (!window->PumpEvents() || engine.quitRequested()) break;
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        double cpuStart = ThreadCpuMs();
        // The phone does not run a paused app; a live window ticks by the wall clock, never
        // faster than real time and never more than a tenth of a second at once.
        if (!engine.Module<platform::Device>().paused()) {
            double dt = scripted ? fixedStep : std::min(real, 0.1);
            while (nextStep < script.size() &&
                   script[nextStep].at <= engine.time().unscaledTime() + 1e-9)
                Apply(engine.Module<platform::Input>().scripted(), script[nextStep++].action);
            engine.Tick(dt);
        }
        if (!levelStarted) {
            const platform::Scene* active = engine.scenes().GetActiveScene();
            if (active && active->buildIndex == 1 && game::core::GameplayManager::instance) {
                game::core::GameplayManager::instance->LoadController();
                levelStarted = true;
            }
        }
        window->Draw();
        double cpu = ThreadCpuMs() - cpuStart;
        ++frame;
        if (!o.screenshot.empty() && engine.time().unscaledTime() + 1e-9 >= o.screenshotAt) {
            std::string error;
            if (!render::WritePng(o.screenshot, window->ReadFrame(), &error)) {
                std::fprintf(stderr, "sniper: %s\n", error.c_str());
                return 1;
            }
            nlohmann::json side;
            side["time"] = engine.time().unscaledTime();
            const platform::Scene* active = engine.scenes().GetActiveScene();
            side["scene"] = active ? active->buildIndex : -1;
            side["width"] = window->drawableWidth();
            side["height"] = window->drawableHeight();
            side["ui"] = DescribeUi(engine);
            std::ofstream(o.screenshot.string() + ".json") << side.dump(1) << "\n";
            shot = true;
        }
        window->Present();
        // With --level, the figures are of the mission alone, not of the start-up before it.
        const platform::Scene* shown = engine.scenes().GetActiveScene();
        bool counting = o.level <= 0 || (levelStarted && shown && shown->buildIndex > 1);
        double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now)
                .count();
        if (frame > 1 && counting) {  // the first frame compiles shaders and loads fonts
            frameMs.push_back(total);
            cpuMs.push_back(cpu);
        }
        window->ReportFrameTime(total);
        if (shot) break;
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
        r["fps"] = mean > 0 ? 1000.0 / mean : 0;
        r["instances"] = window->stats().instances;
        std::ofstream(o.framesReport) << r.dump(1) << "\n";
    }
    if (!o.screenshot.empty() && !shot) {
        std::fprintf(stderr, "sniper: the window closed before %.2f s\n", o.screenshotAt);
        return 1;
    }
    return 0;
}

}  // namespace app
