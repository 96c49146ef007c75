// autoplay_command.cpp: `sniper sim --autoplay`: the bot plays the missions of one or both sets,
// one line per mission and a summary, optionally a JSON report.
//
// Each mission is played in an engine of its own, from the game's start-up through the main
// menu's Play, with the stored progress of a player who won every earlier mission (see
// mission_run.h); so `--jobs N` runs N missions side by side, one engine per thread, and the
// results do not depend on N. Each mission's engine keeps its store, log and outbox in
// `<data-dir>/autoplay/<set>-<level>/`. The report's "missions" repeat byte for byte with the
// same seed; the wall-clock figures sit apart under "timing", on the report's last line.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "game/autoplay/mission_run.h"

namespace app {

namespace {

using game::autoplay::MissionOutcome;
using game::autoplay::MissionPlan;
using game::autoplay::MissionSet;

std::string Line(const MissionOutcome& o) {
    std::string line = fmt::format(
        "{} level {:>2}  {:<5}  game {:6.1f} s  shots {:>2}  hits {:>2}  head shots {:>2}  coins "
        "{:>+5}  "
        "wall {:6.1f} ms",
        game::autoplay::MissionSetName(o.set), o.level, o.result, o.gameSeconds, o.shots, o.hits,
        o.headShots, o.coinsEarned, o.wallMs);
    for (const std::string& fault : o.faults)
        line += fmt::format("\n    fault: {}", fault);
    if (!o.detail.empty()) line += fmt::format("\n    {}", o.detail);
    return line;
}

nlohmann::ordered_json Json(const MissionOutcome& o) {
    nlohmann::ordered_json j;
    j["set"] = game::autoplay::MissionSetName(o.set);
    j["level"] = o.level;
    j["result"] = o.result;
    // Rounded to the millisecond: the figure a person reads, the same on every machine.
    j["game_seconds"] = std::round(o.gameSeconds * 1000) / 1000;
    j["shots"] = o.shots;
    j["hits"] = o.hits;
    j["head_shots"] = o.headShots;
    j["kills"] = o.kills;
    j["explosion_kills"] = o.explosionKills;
    j["coins_earned"] = o.coinsEarned;
    j["coins_shown"] = o.coinsShown;
    j["taps"] = o.taps;
    j["faults"] = o.faults;
    return j;
}

}  // namespace

int RunAutoplay(const GlobalOptions& global, const AutoplayOptions& options) {
    std::vector<MissionPlan> plans;
    std::vector<MissionSet> sets;
    if (options.set == "old" || options.set == "both") sets.push_back(MissionSet::Old);
    if (options.set == "new" || options.set == "both") sets.push_back(MissionSet::New);
    for (MissionSet set : sets) {
        const int count = game::autoplay::MissionCount(global.contentDir, set);
        const int first = std::max(1, options.first);
        const int last = std::min(count, options.last > 0 ? options.last : count);
        for (int level = first; level <= last; ++level) {
            MissionPlan plan;
            plan.set = set;
            plan.level = level;
            plan.seed = options.seed;
            plan.fps = options.fps;
            plan.contentDir = global.contentDir;
            plan.dataDir = global.dataDir / "autoplay" /
                           fmt::format("{}-{:02}", game::autoplay::MissionSetName(set), level);
            plan.coins = game::autoplay::CoinsBefore(global.contentDir, set, level);
            plans.push_back(plan);
        }
    }
    if (plans.empty()) {
        std::fprintf(stderr, "sniper: --missions %d-%d holds no mission of the set\n",
                     options.first, options.last);
        return 2;
    }

    // Missions are handed out in order; lines are printed in order as soon as each is ready.
    std::vector<MissionOutcome> outcomes(plans.size());
    std::vector<bool> done(plans.size(), false);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<size_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (size_t i = next++; i < plans.size(); i = next++) {
            MissionOutcome o;
            try {
                o = game::autoplay::PlayMission(plans[i]);
            } catch (const std::exception& e) {
                o.set = plans[i].set;
                o.level = plans[i].level;
                o.result = "stuck";
                o.faults.push_back(fmt::format("an exception left the frame: {}", e.what()));
            }
            std::lock_guard guard(lock);
            outcomes[i] = std::move(o);
            done[i] = true;
            ready.notify_all();
        }
    };
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(plans.size())));
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(worker);
    for (size_t i = 0; i < plans.size(); ++i) {
        std::unique_lock guard(lock);
        ready.wait(guard, [&] { return done[i]; });
        fmt::print("{}\n", Line(outcomes[i]));
        std::fflush(stdout);
    }
    for (auto& t : threads)
        t.join();
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int failed = 0;
    double gameSeconds = 0, realSeconds = 0, missionWallMs = 0;
    nlohmann::ordered_json report;
    report["seed"] = options.seed;
    report["missions"] = nlohmann::ordered_json::array();
    nlohmann::ordered_json perSet = nlohmann::ordered_json::object();
    for (const MissionOutcome& o : outcomes) {
        if (o.result != "won" || !o.faults.empty()) ++failed;
        gameSeconds += o.runSeconds;
        realSeconds += o.runRealSeconds;
        missionWallMs += o.wallMs;
        report["missions"].push_back(Json(o));
        auto& s = perSet[game::autoplay::MissionSetName(o.set)];
        if (s.is_null()) s = {{"played", 0}, {"won", 0}};
        s["played"] = s["played"].get<int>() + 1;
        if (o.result == "won" && o.faults.empty()) s["won"] = s["won"].get<int>() + 1;
    }
    report["summary"] = perSet;
    for (const auto& [name, s] : perSet.items())
        fmt::print("{}: {} of {} won\n", name, s["won"].get<int>(), s["played"].get<int>());
    // Real time is what the runs would take a person (unscaled: slow motion at its length).
    const double factor = missionWallMs > 0 ? realSeconds / (missionWallMs / 1000) : 0;
    fmt::print(
        "{} missions, {} not won; {:.0f} game seconds ({:.0f} s real time) in {:.2f} s wall ({} "
        "jobs), {:.0f}x real time per engine\n",
        outcomes.size(), failed, gameSeconds, realSeconds, wallMs / 1000, jobs, factor);

    if (!options.report.empty()) {
        nlohmann::ordered_json timing;
        timing["wall_ms"] = std::round(wallMs);
        timing["jobs"] = jobs;
        timing["game_seconds_per_wall_second"] =
            missionWallMs > 0 ? std::round(gameSeconds / (missionWallMs / 1000)) : 0;
        timing["real_seconds_per_wall_second"] = std::round(factor);
        nlohmann::ordered_json perMission = nlohmann::ordered_json::array();
        for (const MissionOutcome& o : outcomes)
            perMission.push_back(std::round(o.wallMs * 10) / 10);
        timing["mission_wall_ms"] = perMission;
        std::string text = report.dump(2);
        text.pop_back();  // the closing brace: "timing" goes on a line of its own
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        text += ",\n  \"timing\": " + timing.dump() + "\n}\n";
        std::ofstream out(options.report, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "sniper: %s: cannot be written\n",
                         options.report.string().c_str());
            return 1;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace app
