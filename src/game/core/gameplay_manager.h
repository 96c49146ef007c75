// gameplay_manager.h: the persistent scene switcher between the main menu and the controller
// scene.
//
// Lives on an object of the first scene and survives every scene load. Both loads are single-mode,
// so they take effect at the end of the frame in which they are asked for.
#pragma once

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace game::core {

class GameplayManager : public platform::Component {
public:
    struct ClassState {
        /// The first live switcher of the run.
        platform::Ref<GameplayManager> instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Logs "LoadingControllerScene" and loads the controller scene (build index 37), single mode.
    void LoadController();
    /// Loads the main menu (build index 1), single mode.
    void LoadMainMenu();

    void Awake() override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::core
