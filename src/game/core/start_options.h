// start_options.h: how a front-end asks the start-up to begin a run, set before the first scene.
#pragma once

#include "platform/engine/class_level.h"

namespace game::core {

struct StartOptions {
    /// After the usual start-up, open the controller scene on the stored level, whatever the
    /// level and the remote flags (the direct start the facade allows for the first levels).
    bool openControllerDirectly = false;

    static StartOptions& Of(platform::Engine& engine) {
        return platform::ClassLevel<StartOptions>(engine);
    }
};

}  // namespace game::core
