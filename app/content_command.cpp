// content_command.cpp: `sniper content check`: validates every content file and lists every
// problem found, each naming its file, object and field.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "game/content_rules.h"
#include "game/game_components.h"
#include "platform/device/device_profile.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_library.h"
#include "platform/services/scenario.h"

namespace app {

int RunContentCheck(const GlobalOptions& global) {
    platform::EngineConfig config;
    config.contentDir = global.contentDir;
    config.stderrLevel = platform::LogLevel::Error;
    config.logFile = false;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    // Problems are collected and printed once below; keep the log quiet meanwhile.
    std::vector<platform::ContentIssue> issues;

    // Every JSON file must at least parse.
    std::error_code ec;
    for (auto& entry : std::filesystem::recursive_directory_iterator(global.contentDir, ec)) {
        if (entry.path().extension() != ".json") continue;
        try {
            platform::ReadJsonFile(entry.path());
        } catch (const platform::ContentError& e) {
            issues.push_back(e.issue());
        }
    }
    if (ec) issues.push_back({global.contentDir.string(), "", "", "cannot read the folder"});

    for (auto& i : engine.scenes().LoadBuildIndex())
        issues.push_back(i);
    for (const auto& entry : engine.scenes().buildEntries())
        for (auto& i : engine.scenes().CheckSceneFile(entry))
            issues.push_back(i);

    for (const std::string& name : engine.templates().Names()) {
        try {
            const nlohmann::json& objects = engine.templates().Get(name);
            platform::BuildOptions options;
            options.scene = engine.activeScene();
            options.activate = false;
            auto result = platform::BuildObjects(engine, objects,
                                                 engine.templates().PathOf(name).string(), options);
            for (auto& i : result.issues)
                issues.push_back(i);
            if (result.roots.size() != 1)
                issues.push_back({engine.templates().PathOf(name).string(), "", "objects",
                                  "a template needs exactly one root object"});
            for (auto* root : result.roots)
                engine.Destroy(*root);
            engine.Tick(0);
        } catch (const platform::ContentError& e) {
            issues.push_back(e.issue());
        }
    }

    for (auto& i : game::CheckGameContent(engine))
        issues.push_back(i);

    for (auto& i : issues)
        std::printf("%s\n", i.ToString().c_str());
    if (!issues.empty()) {
        std::fprintf(stderr, "content check: %zu problem(s)\n", issues.size());
        return 1;
    }
    std::printf("content check: ok\n");
    return 0;
}

}  // namespace app
