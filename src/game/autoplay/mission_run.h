// mission_run.h: one mission played by the bot, from the start-up of the game to the screen
// that follows its victory (or its defeat), in an engine of its own.
//
// Design: every mission runs in a fresh engine that starts the whole game as a player's phone
// would (start-up, kit, main menu, level list, Play), with the stored progress of a player who
// has won every earlier mission of the set (level, coins, the first outfit, gun and bullets), so
// missions do not depend on each other and may run side by side, each on its own thread, with
// results identical to a run one after another. The runner measures (game time, shots, hits,
// head shots, coins) and checks the stored keys and the level reports after the mission; the
// bot decides from the Observation alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game::autoplay {

enum class MissionSet { Old, New };

/// "old", "new".
const char* MissionSetName(MissionSet set);

struct MissionPlan {
    MissionSet set = MissionSet::New;
    /// The stored level ("SS_MN") the mission is played at, from 1.
    int level = 1;
    uint64_t seed = 1;
    /// The engine's data folder (emptied first); empty keeps everything in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    /// Through the main menu's Play (else the controller scene opens straight after start-up).
    bool fromMenu = true;
    /// Coins stored at the start.
    int coins = 0;
    /// Game seconds after which the run gives up.
    double limitSeconds = 900;
    /// Frames per second.
    double fps = 60;
};

struct MissionOutcome {
    MissionSet set = MissionSet::New;
    int level = 0;
    /// "won", "lost" or "stuck" (the time ran out).
    std::string result;
    /// Game seconds from the mission's scene to its end screen.
    double gameSeconds = 0;
    /// Game seconds of the whole run (start-up and menus included).
    double runSeconds = 0;
    /// Unscaled seconds of the whole run: the time it takes a person on a phone, slow motion and
    /// paused game time included.
    double runRealSeconds = 0;
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    int kills = 0;
    /// Kills by blasts (a barrel shot) and by falling loads are among `kills`; these are the blast
    /// kills.
    int explosionKills = 0;
    /// Stored coins after minus before.
    int coinsEarned = 0;
    /// The coins the end screen showed.
    int coinsShown = 0;
    /// Wall-clock milliseconds of the run.
    double wallMs = 0;
    /// The buttons the bot tapped, in order (object paths).
    std::vector<std::string> taps;
    /// Checks the run failed (stored keys, reports, invariants); empty when all held.
    std::vector<std::string> faults;
    /// What the bot was doing when the run ended, for a run that was not won.
    std::string detail;
};

/// Plays one mission.
MissionOutcome PlayMission(const MissionPlan& plan);

/// Number of missions of `set` (levels 1 to count), from the content's mission list.
int MissionCount(const std::filesystem::path& contentDir, MissionSet set);
/// The coins of a player who has won levels 1 to `level` - 1 of `set` at their base payout.
int CoinsBefore(const std::filesystem::path& contentDir, MissionSet set, int level);

}  // namespace game::autoplay
