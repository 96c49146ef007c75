// Scene files, read and built as a scene load does (without waking the objects), then destroyed.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/platform_components.h"

namespace {

platform::Engine& SharedEngine() {
    // One engine for every input: building is what is fuzzed, not start-up.
    static std::unique_ptr<platform::Engine> engine = [] {
        platform::EngineConfig config;
        config.stderrLevel = platform::LogLevel::Error;
        config.logFile = false;
        auto e = std::make_unique<platform::Engine>(config);
        platform::RegisterPlatformComponents(e->registry());
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    auto doc = platform::ParseJson(fuzz::Text(data, size), "scene.json", issues);
    if (!doc || !doc->is_object() || !doc->contains("objects")) return 0;
    platform::Engine& engine = SharedEngine();
    platform::BuildOptions options;
    options.scene = engine.activeScene();
    options.activate = false;
    try {
        auto result = platform::BuildObjects(engine, (*doc)["objects"], "scene.json", options);
        for (auto* root : result.roots)
            engine.Destroy(*root);
    } catch (const platform::ContentError&) {
        // A content folder the build needs (templates, layers) is missing: reported, not a crash.
    }
    engine.Tick(0);
    return 0;
}
