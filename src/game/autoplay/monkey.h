// monkey.h: the monkey: plays like a careless player, to find what breaks.
//
// Design: one engine runs the game from a fresh install, as `sniper sim` does (same set-up, same
// seed), so a failure replays with `sim --input`. Between moves the monkey waits a random while;
// a move is a tap on a random button the screen offers (back, pause, resume, settings, shop,
// videos, Play, Next, Retry: whatever is there), a tap or a drag anywhere, a press on the fire
// button held while the finger wanders (which fires when it lifts), a second finger in an edge
// zone, the phone's back key, or the app sent to the background for a few seconds. Its random
// numbers are its own (a seeded generator apart from the engine's). After every frame the
// invariants are checked; the first broken one, or an exception out of a frame, stops the run
// with the seed, the frame and the last 50 input events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/touch_script.h"

namespace game::autoplay {

struct MonkeyPlan {
    uint64_t seed = 1;
    /// Game minutes to play (the background counts too, as in `sim`).
    double minutes = 5;
    /// Stop after this many frames (0: no bound).
    int64_t maxFrames = 0;
    double fps = 60;
    /// The engine's data folder (emptied first); empty keeps everything in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    /// A stand-in scenario (`sim --scenario`); the errors it injects are expected, not faults.
    std::filesystem::path scenario;
    /// A device profile name ("" for the default phone).
    std::string device;
};

/// One thing the monkey did, for the failure report.
struct MonkeyMove {
    int64_t frame = 0;
    /// Seconds of the run's timeline (`sim --pause-at` counts these).
    double at = 0;
    std::string what;
};

struct MonkeyOutcome {
    bool ok = true;
    std::string fault;
    int64_t frame = 0;
    /// Scaled game seconds and seconds of the run's timeline when the run ended.
    double gameTime = 0;
    double timeline = 0;
    int64_t frames = 0;
    /// The run ended early because a tap quit the game.
    bool quit = false;
    /// What the monkey did last (the move that quit, when it quit).
    std::string lastMove;
    int moves = 0;
    int missionsStarted = 0;
    int sceneLoads = 0;
    /// Every touch event from the launch, for a replay ("from": "launch").
    std::vector<platform::TouchEvent> touches;
    /// Every frame the back key was held, from the launch.
    std::vector<platform::KeyHold> keys;
    /// The moves, the last 50.
    std::vector<MonkeyMove> lastMoves;
    /// Background spells as (from, to) seconds of the timeline, for `--pause-at/--resume-at`:
    /// one per stay in the background, each starting after the last one ended.
    std::vector<std::pair<double, double>> background;
};

MonkeyOutcome RunMonkey(const MonkeyPlan& plan);

}  // namespace game::autoplay
