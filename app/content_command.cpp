// content_command.cpp: `sniper content check`: validates every content file and lists every
// problem found, each naming its file, object and field.
#include <algorithm>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "game/content_rules.h"
#include "game/game_components.h"
#include "platform/animation/animation_library.h"
#include "platform/device/device_profile.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_library.h"
#include "platform/input/touch_script.h"
#include "platform/physics/layer_mask.h"
#include "platform/render_model/render_content_check.h"
#include "platform/services/scenario.h"
#include "platform/services/service_settings.h"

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
    // A file the others need (the layer names) may stop one step; the other steps still run.
    auto collect = [&](auto step) {
        try {
            step();
        } catch (const platform::ContentError& e) {
            issues.insert(issues.end(), e.issues().begin(), e.issues().end());
        }
    };

    // Every JSON file must at least parse (files no reader below looks at included).
    std::error_code ec;
    for (auto& entry : std::filesystem::recursive_directory_iterator(global.contentDir, ec)) {
        if (entry.path().extension() != ".json") continue;
        platform::ReadJsonFile(entry.path(), issues);
    }
    if (ec) issues.push_back({global.contentDir.string(), "", "", "cannot read the folder"});

    // The files the services read, with the same readers the run uses.
    for (const auto& entry : platform::JsonFilesIn(global.contentDir / "scenarios"))
        platform::LoadScenario(entry, issues);
    platform::LoadServiceSettings(global.contentDir, global.dataDir, issues);
    for (auto& i : platform::CheckDeviceProfiles(global.contentDir))
        issues.push_back(std::move(i));
    for (const auto& entry : platform::JsonFilesIn(global.contentDir / "inputs"))
        platform::ReadTouchScript(entry, issues);
    platform::LayerNames::Load((global.contentDir / "physics" / "layers.json").string(), issues);

    // Animation clips and controllers, as the animators load them.
    auto& animations = engine.Module<platform::AnimationLibrary>();
    for (const auto& file : platform::JsonFilesIn(global.contentDir / "animations"))
        collect([&] { animations.Clip(file.stem().string()); });
    for (const auto& file : platform::JsonFilesIn(global.contentDir / "animators"))
        collect([&] { animations.Controller(file.stem().string()); });

    for (auto& i : engine.scenes().LoadBuildIndex())
        issues.push_back(i);
    for (const auto& entry : engine.scenes().buildEntries())
        collect([&] {
            for (auto& i : engine.scenes().CheckSceneFile(entry))
                issues.push_back(i);
        });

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
            issues.insert(issues.end(), e.issues().begin(), e.issues().end());
        }
    }

    collect([&] {
        for (auto& i : platform::CheckRenderContent(engine))
            issues.push_back(i);
    });
    collect([&] {
        for (auto& i : game::CheckGameContent(engine))
            issues.push_back(i);
    });

    // A file several readers look at reports its parse problems once.
    std::set<std::string> printed;
    size_t count = 0;
    for (auto& i : issues)
        if (printed.insert(i.ToString()).second) {
            std::printf("%s\n", i.ToString().c_str());
            ++count;
        }
    if (!issues.empty()) {
        std::fprintf(stderr, "content check: %zu problem(s)\n", count);
        return 1;
    }
    std::printf("content check: ok\n");
    return 0;
}

}  // namespace app
