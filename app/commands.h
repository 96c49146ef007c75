// commands.h: the subcommands of the `sniper` executable. Each returns the process exit code:
// 0 success, 1 runtime failure, 2 usage.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct GlobalOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
};

/// Longest `sim --seconds`: a day.
inline constexpr double kMaxSimSeconds = 86400;

struct SimOptions {
    double seconds = 30;
    double fps = 60;
    uint64_t seed = 1;
    std::optional<int> untilScene;
    std::string scenario;
    std::string device;
    /// The wall clock's start, "2026-05-01T10:00:00Z" ("" keeps the headless default).
    std::string clock;
    bool quiet = false;
    bool kitLog = false;
    bool showCalls = false;
    /// Seconds of the run at which the app goes to the background, and comes back.
    std::vector<double> pauseAt, resumeAt;
    /// Store this level and open its mission straight after the start-up.
    std::optional<int> level;
    /// A touch script replayed from the start of the mission.
    std::string input;
    /// Ad requests to make: "FORMAT:PLACEMENT@SECONDS" (see sim_ads.h).
    std::vector<std::string> showAds;
};

/// `sim --autoplay`.
struct AutoplayOptions {
    /// "old", "new" or "both".
    std::string set = "both";
    /// Levels first to last of each set (last 0: to the set's end).
    int first = 1;
    int last = 0;
    uint64_t seed = 1;
    int jobs = 1;
    /// Where the JSON report goes ("" for none).
    std::filesystem::path report;
    /// As `sim --fps`: frames per game second.
    double fps = 60;
};

/// `sim --monkey`.
struct MonkeyOptions {
    double minutes = 5;
    uint64_t seed = 1;
    /// As `sim --scenario` and `--device`.
    std::string scenario;
    std::string device;
    /// As `sim --fps`: frames per game second.
    double fps = 60;
};

struct PlayOptions {
    /// Start this level (the stored "SS_MN") and go straight into its mission; 0 plays from the
    /// start-up.
    int level = 0;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string device;
    std::string scenario;
    /// A touch script (as `sim --input` reads) replayed from the start of the first mission; the
    /// run then steps at a fixed 60 frames per second.
    std::filesystem::path inputScript;
    /// Saves each frame at its `at` seconds of game time as a PNG (with a `.json` beside it
    /// listing the UI drawn and the full-screen ad up); the run exits after the last.
    struct Screenshot {
        std::filesystem::path file;
        double at = 0;
    };
    /// In time order.
    std::vector<Screenshot> screenshots;
    /// Writes frame-time figures (mean, 95th percentile, our CPU time per frame) as JSON.
    std::filesystem::path framesReport;
    /// Stops after this many frames (0: when the window closes); with `level`, frames of the
    /// mission.
    int frames = 0;
    /// With `frames`: saves the last counted frame as a PNG (the frame report leaves the time
    /// this takes out).
    std::filesystem::path lastFrame;
};

int RunSim(const GlobalOptions& global, const SimOptions& options);
int RunAutoplay(const GlobalOptions& global, const AutoplayOptions& options);
int RunMonkey(const GlobalOptions& global, const MonkeyOptions& options);
int RunPlay(const GlobalOptions& global, const PlayOptions& options);
/// `json`: a JSON array of {"key", "type", "value"} (floats that are not finite as the strings
/// "inf", "-inf", "nan"); else "key<TAB>type<TAB>value" with tab, newline, carriage
/// return and backslash escaped as \t, \n, \r and \\.
int RunPrefsList(const GlobalOptions& global, bool json);
int RunPrefsGet(const GlobalOptions& global, const std::string& key);
int RunPrefsSet(const GlobalOptions& global, const std::string& key, const std::string& type,
                const std::string& value);
int RunContentCheck(const GlobalOptions& global);
/// `sniper ads`: the ad traffic of the data directory.
int RunAds(const GlobalOptions& global, double timeoutSeconds);
int RunEvents(const GlobalOptions& global, const std::optional<std::string>& service);

/// The content folder: `share/sniper` beside an installed executable, else the source tree's.
std::filesystem::path DefaultContentDir();
/// "sniper 1.2.3 (build <commit>, <build type>)".
std::string VersionText();

/// `$XDG_DATA_HOME/sniper`, else `~/.local/share/sniper`.
std::filesystem::path DefaultDataDir();

}  // namespace app
