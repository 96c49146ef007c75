// sim_command.cpp: `sniper sim`: the game headless, at a fixed frame rate, printing what happens.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/background_timeline.h"
#include "app/commands.h"
#include "app/sim_ads.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/start_options.h"
#include "game/game_components.h"
#include "game/game_start.h"
#include "kit/facade/kit_flags.h"
#include "platform/device/device.h"
#include "platform/device/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/input/touch_script.h"
#include "platform/services/services.h"

namespace app {

namespace {

/// The app leaves or regains the foreground at once, so the game hears of it before the frames
/// stop (and in the first frame back).
void SetBackground(platform::Engine& engine, bool background) {
    engine.Module<platform::Device>().SetPaused(background);
}

/// "build indices 0 to 40" (or the list when it has gaps).
std::string BuildIndexRange(platform::Engine& engine) {
    std::vector<int> indices;
    for (const auto& e : engine.scenes().buildEntries())
        indices.push_back(e.index);
    std::sort(indices.begin(), indices.end());
    if (indices.empty()) return "there are none";
    // With the indices sorted and distinct, the span equals the count only when none is missing: 0
    // to 40 spans 41 and needs 41 entries, while 0, 1, 3 spans 4 with 3 entries and falls through
    // to the list.
    if (indices.back() - indices.front() + 1 == static_cast<int>(indices.size()))
        return fmt::format("build indices {} to {}", indices.front(), indices.back());
    return fmt::format("build indices {}", fmt::join(indices, ", "));
}

}  // namespace

// Exits with 2 for input that cannot be run (background times, touch script, unknown scene index),
// with 1 when the game does not start, the awaited scene is not reached or output is lost, and
// with 0 otherwise.
int RunSim(const GlobalOptions& global, const SimOptions& options) {
    std::string timelineError;
    // Checked before the engine exists, so bad times end the run before anything is set up.
    const std::vector<BackgroundSwitch> switches =
        BackgroundTimeline(options.pauseAt, options.resumeAt, timelineError);
    if (!timelineError.empty()) {
        std::fprintf(stderr, "sniper: %s\n", timelineError.c_str());
        return 2;
    }
    platform::EngineConfig config;
    config.dataDir = global.dataDir;
    config.contentDir = global.contentDir;
    config.seed = options.seed;
    // Headless: work handed to real threads settles at fixed points of each frame.
    config.settleThreads = true;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    if (!options.device.empty()) engine.Module<platform::Device>().LoadProfile(options.device);
    if (!options.scenario.empty()) platform::ApplyScenario(engine, options.scenario);
    if (auto start = platform::ParseDateTime(options.clock))
        engine.Module<platform::WallClock>().Set(*start);
    if (options.kitLog) KorvaneMediation::KitFlags::Of(engine).SHOW_VERBOSE = true;
    // Tests whether a level was given, not its value, so an explicit 0 is stored too. Both
    // settings must be in place before StartGame().
    if (options.level) {
        engine.prefs().SetInt("SS_MN", *options.level);
        game::core::StartOptions::Of(engine).openControllerDirectly = true;
    }
    // Stays null without a script. The input module owns the object; this pointer only lets the
    // scene listener start it.
    platform::TouchScriptInput* touches = nullptr;
    if (!options.input.empty()) {
        std::vector<platform::ContentIssue> issues;
        platform::TouchScript script = platform::ReadTouchScript(options.input, issues);
        for (const auto& issue : issues)
            std::fprintf(stderr, "sniper: %s\n", issue.ToString().c_str());
        if (!issues.empty()) return 2;
        // Read before the script is moved into its source.
        const bool fromLaunch = script.from == platform::TouchScriptStart::Launch;
        auto source = std::make_unique<platform::TouchScriptInput>(std::move(script));
        touches = source.get();
        // Already started at zero, such a script fails the listener's started() test, so the first
        // mission does not start it again.
        if (fromLaunch) touches->Start(0, 0);
        engine.Module<platform::Input>().SetSource(std::move(source));
    }

    if (!options.quiet) {
        engine.log().AddSink(
            [&engine](platform::LogLevel, std::string_view line) {
                fmt::print("t={:.3f} {}\n", engine.time().time(), line);
            },
            platform::LogLevel::Info);
    }
    if (!options.clock.empty())
        engine.log().Infof(
            "device clock {}",
            platform::FormatDateTime(engine.Module<platform::WallClock>().UtcNow(), true));
    // Added before StartGame(), so scenes loaded during the start are reported as well.
    engine.scenes().AddSceneLoadedListener(
        [&engine, &options, touches](const platform::Scene& scene, platform::LoadSceneMode) {
            fmt::print("t={:.3f} scene {} {}\n", engine.time().time(), scene.buildIndex,
                       scene.name);
            // The script plays from the start of the first mission.
            if (touches && !touches->started() &&
                scene.buildIndex == static_cast<int>(game::core::GameplayScenes::Controller)) {
                touches->Start(engine.time().time(), engine.time().unscaledTime());
                fmt::print("t={:.3f} input {} starts\n", engine.time().time(), options.input);
            }
            std::fflush(stdout);
        });
    if (!game::StartGame(engine).empty()) return 1;
    // An index that no scene has fails at once with 2, instead of running the full time and ending
    // as "not reached".
    if (options.untilScene && !engine.scenes().FindBuildEntry(*options.untilScene)) {
        std::fprintf(stderr, "sniper: --until-scene %d: no scene has that build index (%s)\n",
                     *options.untilScene, BuildIndexRange(engine).c_str());
        return 2;
    }

    const double frame = 1.0 / options.fps;
    const double end = options.seconds;
    // Without an awaited scene this stays false, and only the time limit or a quit ends the run.
    // It looks at the scene active after a whole frame, so one entered and left within a single
    // tick goes unnoticed.
    auto reached = [&] {
        if (!options.untilScene) return false;
        const platform::Scene* active = engine.scenes().GetActiveScene();
        return active && active->buildIndex == *options.untilScene;
    };
    platform::CallLog& calls = engine.Module<platform::Services>().calls();
    uint64_t callsShown = 0;
    // callsShown remembers how far the log has been printed, so each record comes out once however
    // often this runs.
    auto showCalls = [&] {
        if (!options.showCalls) return;
        for (const platform::CallRecord& r : calls.RecordsSince(callsShown))
            fmt::print("t={:.3f} call {} {} {} ({})\n", r.gameTime, r.service, r.call,
                       r.params.dump(), platform::ThreadKindName(r.thread));
        callsShown = calls.total();
    };
    // The run's timeline counts the background too; no frames run there, but the device's clock
    // goes on.
    std::vector<AdRequestPlan> adPlans;
    for (const std::string& text : options.showAds) {
        std::string error;
        if (auto plan = ParseAdRequest(text, error)) adPlans.push_back(*plan);
    }
    SimAds ads(engine, std::move(adPlans), options.kitLog || !options.showAds.empty());
    // Run time, not game time: with 60 seconds asked for and a background spell from 10 to 40, the
    // engine ticks for only about 30.
    double timeline = 0;
    double backgroundSince = 0;
    bool background = false;
    size_t nextSwitch = 0;
    int result = 0;
    bool done = false;
    // The 1e-9 absorbs rounding in the summed steps: at 10 fps, ten steps add up to
    // 0.9999999999999999, and without it a one-second run would take an eleventh frame.
    while (!done && timeline + 1e-9 < end && !engine.quitRequested()) {
        // Applies every switch now due, in list order and before the frame, so a spell shorter
        // than one frame still sends both the pause and the resume.
        for (; nextSwitch < switches.size() && switches[nextSwitch].at <= timeline + 1e-9;
             ++nextSwitch) {
            background = switches[nextSwitch].background;
            if (background) {
                backgroundSince = timeline;
                fmt::print("t={:.3f} app to the background\n", engine.time().time());
            } else {
                fmt::print("t={:.3f} app back to the foreground after {:.1f} s\n",
                           engine.time().time(), timeline - backgroundSince);
            }
            SetBackground(engine, background);
            // Prints calls made in answer to the switch now, since no frame may follow for a
            // while.
            showCalls();
        }
        if (background) {
            engine.Module<platform::WallClock>().Advance(platform::TimeSpan::FromSeconds(frame));
        } else {
            engine.Tick(frame);
            showCalls();
            // Runs after showCalls(), so calls that these requests add to the log are printed by
            // the next one.
            ads.AfterFrame();
            done = reached();
        }
        timeline += frame;
    }
    if (options.untilScene && !done) {
        std::fprintf(stderr, "sniper: scene %d was not reached within %.1f s\n",
                     *options.untilScene, options.seconds);
        // Sets the result rather than returning, so the shutdown and the check for lost lines
        // still happen.
        result = 1;
    }
    // What did not reach the disk makes the run a failure, though the run itself went on.
    if (!engine.Shutdown()) result = 1;
    // Asked after Shutdown(), so that lines lost while closing can count too.
    if (engine.log().LostWrites()) {
        std::fprintf(stderr, "sniper: some log or outbox lines of this run were not written\n");
        result = 1;
    }
    return result;
}

}  // namespace app
