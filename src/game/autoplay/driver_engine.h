// driver_engine.h: the engine set-up every autoplay driver runs in, as `sniper sim` sets one up
// (threads settled each frame, errors only on stderr), so a driver's run replays with `sim`.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/engine/engine.h"

namespace game::autoplay {

/// An engine configuration for one driver run. A non-empty `dataDir` is emptied first (a run
/// never starts from an earlier run's store); an empty one keeps everything in memory.
inline platform::EngineConfig DriverEngineConfig(const std::filesystem::path& dataDir,
                                                 const std::filesystem::path& contentDir,
                                                 uint64_t seed) {
    platform::EngineConfig config;
    if (!dataDir.empty()) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        config.dataDir = dataDir;
    } else {
        config.logFile = false;
    }
    if (!contentDir.empty()) config.contentDir = contentDir;
    config.seed = seed;
    config.settleThreads = true;
    config.stderrLevel = platform::LogLevel::Error;
    return config;
}

}  // namespace game::autoplay
