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
};

int RunSim(const GlobalOptions& global, const SimOptions& options);
/// `json`: a JSON array of {"key", "type", "value"} (floats that are not finite as the strings
/// "inf", "-inf", "nan"); else "key<TAB>type<TAB>value" with tab, newline, carriage
/// return and backslash escaped as \t, \n, \r and \\.
int RunPrefsList(const GlobalOptions& global, bool json);
int RunPrefsGet(const GlobalOptions& global, const std::string& key);
int RunPrefsSet(const GlobalOptions& global, const std::string& key, const std::string& type,
                const std::string& value);
int RunContentCheck(const GlobalOptions& global);
int RunEvents(const GlobalOptions& global, const std::optional<std::string>& service);

/// `$XDG_DATA_HOME/sniper`, else `~/.local/share/sniper`.
std::filesystem::path DefaultDataDir();

}  // namespace app
