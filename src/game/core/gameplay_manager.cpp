/*
 * Switches the run between two fixed scenes, each load replacing what is open. Both loads can also
 * be found by name through the method table, while Awake claims the engine-wide slot and keeps the
 * object alive.
 */
#include "game/core/gameplay_manager.h"

#include "game/core/gameplay_scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace game::core {

void GameplayManager::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
    engine().DontDestroyOnLoad(gameObject());
}

void GameplayManager::LoadController() {
    engine().log().Info("LoadingControllerScene");
    engine().scenes().LoadScene(static_cast<int>(GameplayScenes::Controller),
                                platform::LoadSceneMode::Single);
}

void GameplayManager::LoadMainMenu() {
    engine().scenes().LoadScene(static_cast<int>(GameplayScenes::MainMenu),
                                platform::LoadSceneMode::Single);
}

const platform::MethodTable& GameplayManager::Methods() const {
    // Built on the first call and shared by all instances; it holds member pointers, not objects.
    static const platform::MethodTable table{{
        platform::Method<&GameplayManager::LoadController>("LoadController"),
        platform::Method<&GameplayManager::LoadMainMenu>("LoadMainMenu"),
    }};
    return table;
}

}  // namespace game::core
