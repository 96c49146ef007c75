// main.cpp: the `sniper` executable: the game, its headless simulation and its tools.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/commands.h"
#include "platform/core/date_time.h"

int main(int argc, char** argv) {
    CLI::App cli{"sniper: a first-person sniper game with its own ads-mediation kit"};
    cli.set_version_flag("--version", std::string("sniper ") + SNIPER_VERSION);
    cli.require_subcommand(1);
    cli.fallthrough();

    app::GlobalOptions global;
    std::string dataDir;
    std::string contentDir = SNIPER_CONTENT_DIR;
    cli.add_option("--data-dir", dataDir, "Where the store, log and outbox live")
        ->default_str(app::DefaultDataDir().string());
    cli.add_option("--content", contentDir, "The content folder")->capture_default_str();

    app::SimOptions sim;
    int untilScene = -1;
    auto* simCmd = cli.add_subcommand("sim", "Run the game headless, printing what happens");
    simCmd->add_option("--seconds", sim.seconds, "Real seconds to simulate")->capture_default_str();
    simCmd->add_option("--fps", sim.fps, "Frames per simulated second")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1000.0));
    simCmd->add_option("--seed", sim.seed, "Seed of the random numbers")->capture_default_str();
    simCmd->add_option("--until-scene", untilScene,
                       "Stop with exit 0 once this build index is the active scene");
    simCmd->add_option("--scenario", sim.scenario, "Service stand-in scenario (JSON file)");
    simCmd->add_option("--device", sim.device, "Device profile name");
    simCmd
        ->add_option("--clock", sim.clock,
                     "The device's wall clock at the start, UTC (2026-05-01T10:00:00Z)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return platform::ParseDateTime(text)
                           ? std::string()
                           : "expected a UTC date and time like 2026-05-01T10:00:00Z";
            },
            "DATETIME"));
    simCmd
        ->add_option("--pause-at", sim.pauseAt,
                     "Send the app to the background at this second of the run (repeatable)")
        ->check(CLI::NonNegativeNumber);
    simCmd
        ->add_option("--resume-at", sim.resumeAt,
                     "Bring the app back to the foreground at this second (repeatable)")
        ->check(CLI::NonNegativeNumber);
    simCmd->add_flag("--quiet", sim.quiet, "Print only scene loads");
    simCmd->add_flag("--calls", sim.showCalls,
                     "Print every call the service stand-ins receive, with its game time");
    simCmd->add_flag("--kit-log", sim.kitLog,
                     "Show the kit's verbose log (as the remote \"ShowVerbose\" would)");
    int level = 0;
    simCmd->add_option("--level", level, "Store this level and open its mission after start-up")
        ->check(CLI::Range(1, 100000));
    simCmd
        ->add_option("--input", sim.input,
                     "Replay this touch script (JSON) from the start of the mission")
        ->check(CLI::ExistingFile);

    auto* prefsCmd = cli.add_subcommand("prefs", "Read or write the stored values");
    prefsCmd->require_subcommand(1);
    prefsCmd->add_subcommand("list", "Every stored key with its type and value");
    std::string key, type, value;
    auto* getCmd = prefsCmd->add_subcommand("get", "Print one stored value alone");
    getCmd->add_option("KEY", key)->required();
    auto* setCmd = prefsCmd->add_subcommand("set", "Store one value");
    setCmd->add_option("KEY", key)->required();
    setCmd->add_option("TYPE", type)->required()->check(CLI::IsMember({"int", "float", "string"}));
    setCmd->add_option("VALUE", value)->required();

    auto* contentCmd = cli.add_subcommand("content", "Content tools");
    contentCmd->require_subcommand(1);
    contentCmd->add_subcommand("check", "Validate every file in the content folder");

    std::string eventsService;
    auto* eventsCmd = cli.add_subcommand(
        "events", "Print what the game sent to the analytics and attribution services");
    eventsCmd->add_option("--service", eventsService, "Only this service's outbox");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    global.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
    global.contentDir = contentDir;
    if (untilScene >= 0) sim.untilScene = untilScene;
    if (level > 0) sim.level = level;

    try {
        if (*simCmd) return app::RunSim(global, sim);
        if (*prefsCmd) {
            if (prefsCmd->got_subcommand("list")) return app::RunPrefsList(global);
            if (*getCmd) return app::RunPrefsGet(global, key);
            if (*setCmd) return app::RunPrefsSet(global, key, type, value);
        }
        if (*contentCmd) return app::RunContentCheck(global);
        if (*eventsCmd)
            return app::RunEvents(
                global, eventsService.empty() ? std::nullopt : std::optional(eventsService));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 1;
    }
    return 2;
}
