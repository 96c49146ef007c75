// main.cpp: the `sniper` executable: the game, its headless simulation and its tools.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/sim_ads.h"
#include "platform/core/date_time.h"

namespace {

/// A finite number from `min` to `max` (CLI11's Range lets NaN through).
CLI::Validator FiniteRange(double min, double max, std::string what) {
    // CLI11 takes an empty return as success and other text as the error message. The lambda
    // copies its bounds because the validator is run long after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole word must be consumed: "30" passes, "30s" stops at the 's' and is refused,
            // and "nan" parses but fails isfinite.
            if (ec == std::errc() && p == text.data() + text.size() && std::isfinite(v) &&
                v >= min && v <= max)
                return {};
            return fmt::format("'{}' is not {} (from {:g} to {:g})", text, what, min, max);
        },
        fmt::format("{:g} to {:g}", min, max));
}

/// A whole number from `min` to `max`.
template <class T>
CLI::Validator WholeRange(T min, T max) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            T v{};
            // For an unsigned T, from_chars accepts no minus sign, so a seed of "-1" is refused
            // instead of wrapping to a huge number. A value too large for T sets ec and is refused
            // too.
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && p == text.data() + text.size() && v >= min && v <= max)
                return {};
            return fmt::format("'{}' is not a whole number from {} to {}", text, min, max);
        },
        fmt::format("{} to {}", min, max));
}

// Main reads an empty string as "option not given" for the data folder and the events service, so
// an explicitly empty argument has to be refused during parsing.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
    "not empty");

/// `prefs get KEY` and `prefs set KEY TYPE VALUE` take any text as KEY and VALUE, "-inf" and "-x"
/// included: such a word is handed over as `--key=` / `--value=`, which CLI11 reads verbatim.
std::vector<std::string> ProtectPrefsWords(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // These are the global options whose value may be a separate word. Another such option has to
    // be added here and to the "=" forms below, or its value would be mistaken for the subcommand
    // or for KEY.
    auto takesValue = [](const std::string& a) { return a == "--data-dir" || a == "--content"; };
    size_t i = 0;
    // Returns a pointer into args and moves i past that word. The pointers stay valid because
    // words are only rewritten in place and the vector never grows.
    auto nextWord = [&]() -> std::string* {  // the next word that is no global option
        while (i < args.size()) {
            if (takesValue(args[i])) {
                // This may step beyond the end when the option is the last word; the loop
                // condition then ends the search with nullptr.
                i += 2;
                continue;
            }
            if (args[i].starts_with("--data-dir=") || args[i].starts_with("--content=")) {
                ++i;
                continue;
            }
            return &args[i++];
        }
        return nullptr;
    };
    std::string* word = nextWord();
    if (!word || *word != "prefs") return args;
    word = nextWord();
    // `prefs list` takes no free text, so its words go through untouched.
    if (!word || (*word != "set" && *word != "get")) return args;
    // One entry per positional word, in command-line order. The nullptr stands for TYPE, which is
    // stepped over unchanged because it can only be int, float or string.
    std::vector<const char*> names = {"--key="};
    if (*word == "set") names = {"--key=", nullptr, "--value="};
    for (const char* name : names) {
        word = nextWord();
        // After a bare "--" CLI11 already reads the remaining words as positionals, so rewriting
        // stops there.
        if (!word || *word == "--") break;
        // `prefs set k float -inf` becomes `prefs set k float --value=-inf`, while "k" and "float"
        // stay as they are. The help flags are left alone so that they still print help.
        if (name && word->starts_with('-') && *word != "-h" && *word != "--help")
            *word = name + *word;
    }
    return args;
}

}  // namespace

// Binds the options to local variables, parses, then hands over to the Run function of the chosen
// subcommand. CLI11 writes through references during the parse, so the bound variables must live
// at least until it has finished.
int main(int argc, char** argv) {
    CLI::App cli{"sniper: a first-person sniper game with its own ads-mediation kit"};
    cli.set_version_flag("--version", app::VersionText());
    cli.require_subcommand(1);
    // Lets global options also stand after the subcommand, as in `sniper sim --data-dir d`.
    // Subcommands copy this setting when they are created, so it has to come before the first
    // add_subcommand.
    cli.fallthrough();

    app::GlobalOptions global;
    std::string dataDir;
    std::string contentDir = app::DefaultContentDir().string();
    // The default here is only text for the help output; dataDir stays empty when the option is
    // missing, and the real default is filled in after the parse.
    cli.add_option("--data-dir", dataDir, "Where the store, log and outbox live")
        ->default_str(app::DefaultDataDir().string())
        ->check(kNotEmpty);
    cli.add_option("--content", contentDir, "The content folder")
        ->capture_default_str()
        ->check(kNotEmpty);

    app::SimOptions sim;
    // The validator starts at 0, so -1 can only mean that the option was not given; it becomes an
    // empty optional after the parse.
    int untilScene = -1;
    auto* simCmd = cli.add_subcommand("sim", "Run the game headless, printing what happens");
    simCmd->add_option("--seconds", sim.seconds, "Real seconds to simulate")
        ->capture_default_str()
        ->check(FiniteRange(0.001, app::kMaxSimSeconds, "a number of seconds"));
    simCmd->add_option("--fps", sim.fps, "Frames per simulated second")
        ->capture_default_str()
        ->check(FiniteRange(1.0, 1000.0, "a frame rate"));
    simCmd->add_option("--seed", sim.seed, "Seed of the random numbers")
        ->capture_default_str()
        ->check(WholeRange<uint64_t>(0, UINT64_MAX));
    simCmd
        ->add_option("--until-scene", untilScene,
                     "Stop with exit 0 once this build index is the active scene")
        ->check(WholeRange<int>(0, INT32_MAX));
    simCmd->add_option("--scenario", sim.scenario, "Service stand-in scenario (JSON file)")
        ->check(kNotEmpty);
    simCmd->add_option("--device", sim.device, "Device profile name")->check(kNotEmpty);
    simCmd
        ->add_option("--clock", sim.clock,
                     "The device's wall clock at the start, UTC (2026-05-01T10:00:00Z)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The parse result is only tested here; sim.clock keeps the text as typed.
                return platform::ParseDateTime(text)
                           ? std::string()
                           : "expected a UTC date and time like 2026-05-01T10:00:00Z";
            },
            "DATETIME"));
    // The check sees one value at a time, so neither the order of the times nor their pairing with
    // --resume-at is judged here. The upper bound is the longest permitted run, not this run's
    // --seconds.
    simCmd
        ->add_option("--pause-at", sim.pauseAt,
                     "Send the app to the background at this second of the run (repeatable)")
        ->check(FiniteRange(0, app::kMaxSimSeconds, "a second of the run"));
    simCmd
        ->add_option("--resume-at", sim.resumeAt,
                     "Bring the app back to the foreground at this second (repeatable)")
        ->check(FiniteRange(0, app::kMaxSimSeconds, "a second of the run"));
    simCmd->add_flag("--quiet", sim.quiet, "Print only scene loads");
    simCmd->add_flag("--calls", sim.showCalls,
                     "Print every call the service stand-ins receive, with its game time");
    simCmd
        ->add_option("--show-ad", sim.showAds,
                     "Make an ad request at a game time: FORMAT:PLACEMENT@SECONDS, FORMAT one of "
                     "rewarded, interstitial, rewarded_interstitial, banner (repeatable)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // Parsing here turns a malformed request into a usage error before the game
                // starts. The parsed request is dropped and the text itself is stored.
                std::string error;
                return app::ParseAdRequest(text, error) ? std::string() : error;
            },
            "REQUEST"));
    simCmd->add_flag("--kit-log", sim.kitLog,
                     "Show the kit's verbose log (as the remote \"ShowVerbose\" would)");
    // 0 means not given, since the accepted range starts at 1.
    int level = 0;
    simCmd->add_option("--level", level, "Store this level and open its mission after start-up")
        ->check(CLI::Range(1, 100000));
    simCmd
        ->add_option("--input", sim.input,
                     "Replay this touch script (JSON) from the start of the mission")
        ->check(CLI::ExistingFile);

    bool autoplay = false;
    app::AutoplayOptions autoplayOptions;
    std::string missions;
    simCmd->add_flag("--autoplay", autoplay,
                     "The bot plays the missions in order, one line per mission and a summary");
    simCmd->add_option("--set", autoplayOptions.set, "With --autoplay: old, new or both")
        ->check(CLI::IsMember({"old", "new", "both"}));
    simCmd->add_option("--missions", missions, "With --autoplay: the levels A-B of each set")
        ->check(CLI::Validator(
            [](const std::string& text) {
                int a = 0, b = 0;
                char dash = 0;
                // "3-7" yields 3, '-' and 7 and passes. "7-3" fails on b >= a and goes on to the
                // single-level test.
                if (std::sscanf(text.c_str(), "%d%c%d", &a, &dash, &b) == 3 && dash == '-' &&
                    a >= 1 && b >= a)
                    return std::string();
                // The digits-only test is needed because sscanf would read "7-3" or "5x" as a
                // plain 7 or 5 and ignore the rest.
                if (std::sscanf(text.c_str(), "%d", &a) == 1 && a >= 1 &&
                    text.find_first_not_of("0123456789") == std::string::npos)
                    return std::string();
                return std::string("expected A-B with 1 <= A <= B, or one level");
            },
            "A-B"));
    // RunAutoplay lowers this further to the number of planned missions, so a large value starts
    // no idle threads.
    simCmd->add_option("--jobs", autoplayOptions.jobs, "With --autoplay: missions side by side")
        ->check(CLI::Range(1, 256));
    simCmd->add_option("--report", autoplayOptions.report, "With --autoplay: write a JSON report");

    bool monkey = false;
    app::MonkeyOptions monkeyOptions;
    auto* monkeyFlag = simCmd->add_flag(
        "--monkey", monkey,
        "Random touches, drags and button taps with the invariants checked every frame");
    simCmd->add_option("--minutes", monkeyOptions.minutes, "With --monkey: game minutes to play")
        ->capture_default_str()
        ->check(FiniteRange(0.01, 1440, "a number of minutes"));
    // Giving both flags is a parse error. Without this, the dispatch below would test autoplay
    // first and silently ignore --monkey.
    monkeyFlag->excludes(simCmd->get_option("--autoplay"));

    app::PlayOptions play;
    std::string size;
    auto* playCmd = cli.add_subcommand("play", "Play the game in a window");
    playCmd->add_option("--level", play.level, "Go straight into this level's mission")
        ->check(CLI::Range(1, 10000));
    // Kept as text during the parse and split into width and height only once `play` has been
    // chosen.
    playCmd->add_option("--size", size, "Window size, WxH (default 1280x720)");
    playCmd->add_flag("--fullscreen", play.fullscreen, "Fill the screen");
    playCmd->add_option("--device", play.device, "Device profile name");
    playCmd->add_option("--scenario", play.scenario, "Service stand-in scenario (JSON file)");
    playCmd->add_option("--input", play.inputScript,
                        "Replay this touch script (JSON) from the start of the mission; steps at "
                        "60 frames a second");
    // Two parallel lists: the n-th --screenshot belongs to the n-th --at. Their lengths are
    // compared after the parse, as a check on a single option cannot see the other list.
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    playCmd->add_option("--screenshot", shotFiles,
                        "Save the frame at --at seconds as PNG; repeatable, each with its --at; "
                        "exits after the last");
    playCmd->add_option("--at", shotTimes, "Game seconds of the screenshot")
        ->check(CLI::Range(0.0, 86400.0));
    playCmd->add_option("--frames-report", play.framesReport, "Write frame-time figures as JSON");
    playCmd->add_option("--frames", play.frames, "Stop after this many frames")
        ->check(CLI::Range(0, 10000000));
    playCmd->add_option("--last-frame", play.lastFrame,
                        "With --frames: save the last frame as PNG (the run keeps its adaptive "
                        "resolution)");

    auto* prefsCmd = cli.add_subcommand("prefs", "Read or write the stored values");
    prefsCmd->require_subcommand(1);
    bool listJson = false;
    auto* listCmd = prefsCmd->add_subcommand(
        "list", "Every stored key with its type and value (tab-separated, escaped)");
    listCmd->add_flag("--json", listJson, "A JSON array of {key, type, value}");
    std::string key, type, value;
    auto* getCmd = prefsCmd->add_subcommand("get", "Print one stored value alone");
    // Accepts the key both as a positional and as --key; the named form is what ProtectPrefsWords
    // produces for a key starting with '-'.
    getCmd->add_option("KEY,--key", key)->required();
    auto* setCmd = prefsCmd->add_subcommand("set", "Store one value");
    setCmd->add_option("KEY,--key", key)->required();
    setCmd->add_option("TYPE", type)->required()->check(CLI::IsMember({"int", "float", "string"}));
    setCmd->add_option("VALUE,--value", value, "Any text; one starting with '-' needs no '--'")
        ->required();

    auto* contentCmd = cli.add_subcommand("content", "Content tools");
    contentCmd->require_subcommand(1);
    contentCmd->add_subcommand("check", "Validate every file in the content folder");

    std::string eventsService;
    auto* eventsCmd = cli.add_subcommand(
        "events", "Print what the game sent to the analytics and attribution services");
    eventsCmd->add_option("--service", eventsService, "Only this service's outbox")
        ->check(kNotEmpty);

    double adsTimeout = 5;
    auto* adsCmd = cli.add_subcommand(
        "ads",
        "Per network, format and placement: requests, fills, time-outs, shows, rewards, "
        "paid impressions and revenue, from the data directory");
    adsCmd
        ->add_option("--timeout", adsTimeout,
                     "Seconds after which an unanswered request counts as timed out")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 86400.0));

    // The help and version exceptions derive from ParseError, so their handlers must come first;
    // otherwise `--help` would end with exit code 2. For them cli.exit prints the text and returns
    // 0.
    try {
        std::vector<std::string> args = ProtectPrefsWords(argc, argv);
        std::reverse(args.begin(), args.end());  // CLI11 takes them last word first
        cli.parse(args);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. CLI11's own error code is dropped in favour of 2, this
        // program's code for wrong usage.
        cli.exit(e);
        return 2;
    }

    global.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
    // The folder is the user's choice and may be reached through links; the files in it may not.
    std::error_code ec;
    // The weak form resolves the part of the path that exists and accepts a tail that does not, so
    // a data folder not yet created works too. On an error the path stays as given.
    if (auto resolved = std::filesystem::weakly_canonical(global.dataDir, ec); !ec)
        global.dataDir = resolved;
    global.contentDir = contentDir;
    // Turns the "not given" values -1 and 0 into empty optionals, so that RunSim can tell a
    // missing option from a real one.
    if (untilScene >= 0) sim.untilScene = untilScene;
    if (level > 0) sim.level = level;

    // An exception that leaves a subcommand is reported as one line on stderr with exit code 1,
    // the code for runtime failures.
    try {
        // A subcommand tests true if it was on the command line. The autoplay and monkey modes
        // must be tested before the plain sim, which would otherwise take every `sim` run.
        if (*simCmd && autoplay) {
            // The seed and frame rate are options shared with the plain sim, so they are copied
            // over instead of being declared twice.
            autoplayOptions.seed = sim.seed;
            autoplayOptions.fps = sim.fps;
            if (!missions.empty()) {
                int a = 0, b = 0;
                char dash = 0;
                // "3-7" converts three items and gives levels 3 to 7; "5" converts one, so last is
                // set to 5 as well. Without --missions the defaults 1 and 0 stay, meaning the
                // whole set.
                if (std::sscanf(missions.c_str(), "%d%c%d", &a, &dash, &b) != 3) b = a;
                autoplayOptions.first = a;
                autoplayOptions.last = b;
            }
            return app::RunAutoplay(global, autoplayOptions);
        }
        if (*simCmd && monkey) {
            monkeyOptions.seed = sim.seed;
            monkeyOptions.scenario = sim.scenario;
            monkeyOptions.device = sim.device;
            monkeyOptions.fps = sim.fps;
            return app::RunMonkey(global, monkeyOptions);
        }
        if (*simCmd) return app::RunSim(global, sim);
        if (*playCmd) {
            if (!size.empty()) {
                int w = 0, h = 0;
                char x = 0;
                // "1280x720" gives 1280, 'x' and 720. Each side must lie between 64 and 16384.
                if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 ||
                    (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 16384 || h > 16384) {
                    std::fprintf(stderr, "sniper: --size takes WxH, e.g. 1280x720\n");
                    return 2;
                }
                play.width = w, play.height = h;
            }
            if (shotFiles.size() != shotTimes.size()) {
                std::fprintf(stderr, "sniper: each --screenshot needs its --at\n");
                return 2;
            }
            for (size_t i = 0; i < shotFiles.size(); ++i)
                play.screenshots.push_back({shotFiles[i], shotTimes[i]});
            // PlayOptions expects time order. File and time are already joined, so --at 5 followed
            // by --at 2 swaps whole pairs, and the stable sort keeps shots of equal time in
            // command-line order.
            std::stable_sort(play.screenshots.begin(), play.screenshots.end(),
                             [](const auto& a, const auto& b) { return a.at < b.at; });
            return app::RunPlay(global, play);
        }
        // The parser insists on exactly one of list, get and set, so one of these branches
        // returns.
        if (*prefsCmd) {
            if (*listCmd) return app::RunPrefsList(global, listJson);
            if (*getCmd) return app::RunPrefsGet(global, key);
            if (*setCmd) return app::RunPrefsSet(global, key, type, value);
        }
        // `check` is the only content tool and the parser requires it, so it needs no test of its
        // own.
        if (*contentCmd) return app::RunContentCheck(global);
        if (*adsCmd) return app::RunAds(global, adsTimeout);
        // An empty name can only mean that --service was not given, as the validator refuses an
        // empty one; it is passed on as no filter.
        if (*eventsCmd)
            return app::RunEvents(
                global, eventsService.empty() ? std::nullopt : std::optional(eventsService));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 1;
    }
    // The parser already refuses a command line without a subcommand, so this is only a fallback
    // that reports wrong usage.
    return 2;
}
