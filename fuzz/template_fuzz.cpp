// Template files: the input is written as a template that a scene copies (and that may copy
// itself), read through the template library as a run does.
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/platform_components.h"

namespace {

const std::filesystem::path& ContentDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("sniper-template-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "templates");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(ContentDir() / "templates" / "T.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A fresh engine each time: its template library reads each template once.
    platform::EngineConfig config;
    config.contentDir = ContentDir();
    config.stderrLevel = platform::LogLevel::Error;
    config.logFile = false;
    platform::Engine engine(config);
    platform::RegisterPlatformComponents(engine.registry());
    platform::BuildOptions options;
    options.scene = engine.activeScene();
    options.activate = false;
    nlohmann::json objects = nlohmann::json::parse(R"([{"id": "copy", "template": "T"}])");
    try {
        auto result = platform::BuildObjects(engine, objects, "scene.json", options);
        for (auto* root : result.roots)
            engine.Destroy(*root);
    } catch (const platform::ContentError&) {
    }
    engine.Tick(0);
    return 0;
}
