// monkey_command.cpp: `sniper sim --monkey`: random touches, drags and taps on every button
// across menus and missions, with the invariants checked after every frame.
//
// The run plays from a fresh install in `<data-dir>/monkey/seed-<N>/data/`. A broken invariant
// stops it: the seed, the frame and the last 50 moves and input events are printed. Every run's
// touches and back-key presses are written as a touch script from the launch (`replay.json`
// beside the run's data), and the `sim` command line that replays it is printed (the run's content
// folder, scenario and device, the background spells as --pause-at/--resume-at; words quoted for
// a POSIX shell where they need it).
#include <cmath>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "app/commands.h"
#include "game/autoplay/bot_input.h"
#include "game/autoplay/monkey.h"

namespace app {
namespace {

// One word for a POSIX shell: kept as it is when plain, else in single quotes, so a printed
// command line pastes back as the same arguments whatever the folder names hold.
std::string ShellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_@%+=:,./-") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

int RunMonkey(const GlobalOptions& global, const MonkeyOptions& options) {
    game::autoplay::MonkeyPlan plan;
    plan.seed = options.seed;
    plan.minutes = options.minutes;
    plan.contentDir = global.contentDir;
    plan.scenario = options.scenario;
    plan.device = options.device;
    plan.fps = options.fps;
    const std::filesystem::path folder =
        global.dataDir / "monkey" / fmt::format("seed-{}", options.seed);
    plan.dataDir = folder / "data";
    const game::autoplay::MonkeyOutcome o = game::autoplay::RunMonkey(plan);
    // The whole run, replayable from the launch, whatever its end.
    std::string script = game::autoplay::TouchScriptJson(o.touches, o.keys);
    script.insert(1, "\n  \"from\": \"launch\",");
    const std::filesystem::path replay = folder / "replay.json";
    std::ofstream(replay, std::ios::binary | std::ios::trunc) << script;
    // The stand-ins and the device the run had, then the background spells.
    std::string extra;
    if (!options.scenario.empty()) extra += " --scenario " + ShellWord(options.scenario);
    if (!options.device.empty()) extra += " --device " + ShellWord(options.device);
    // `sim` steps at 60 frames a second unless told otherwise; the replay must step as the run did.
    if (options.fps != 60) extra += fmt::format(" --fps {}", options.fps);
    for (const auto& [at, back] : o.background)
        extra += fmt::format(" --pause-at {:.6f} --resume-at {:.6f}", at, back);
    // A finished run replays to its end; a broken one to the frame that broke.
    const double seconds = o.ok ? options.minutes * 60 : std::floor(o.timeline * 1e6) / 1e6;
    const std::string command = fmt::format(
        "sniper --content {} --data-dir {} sim --seed {} --seconds {:.6f} --input {}{}",
        ShellWord(global.contentDir.string()), ShellWord((folder / "replay-data").string()),
        options.seed, seconds, ShellWord(replay.string()), extra);
    if (o.ok) {
        fmt::print(
            "monkey: seed {}: {:.1f} minutes, {} frames, {} moves, {} scene loads, {} missions "
            "started; every invariant held{}\nreplay: {}\n",
            options.seed, o.timeline / 60, o.frames, o.moves, o.sceneLoads, o.missionsStarted,
            o.quit ? fmt::format(" (the game quit after the monkey {})", o.lastMove) : "", command);
        return 0;
    }
    fmt::print("monkey: seed {}: broken at frame {} (game time {:.3f} s, run time {:.3f} s): {}\n",
               options.seed, o.frame, o.gameTime, o.timeline, o.fault);
    fmt::print("last moves:\n");
    for (const auto& m : o.lastMoves)
        fmt::print("  frame {:>6}  {:8.3f} s  {}\n", m.frame, m.at, m.what);
    // The last 50 of the touch events and key presses together, latest first.
    size_t touch = o.touches.size(), key = o.keys.size();
    for (int n = 0; n < 50 && (touch > 0 || key > 0); ++n) {
        if (key == 0 || (touch > 0 && o.touches[touch - 1].time >= o.keys[key - 1].time))
            --touch;
        else
            --key;
    }
    fmt::print("last input events:\n{}",
               game::autoplay::TouchScriptJson(
                   {o.touches.begin() + static_cast<std::ptrdiff_t>(touch), o.touches.end()},
                   {o.keys.begin() + static_cast<std::ptrdiff_t>(key), o.keys.end()}));
    fmt::print("replay: {}\n", command);
    return 1;
}

}  // namespace app
