// gameplay_scenes.h: the build indices of the game's three fixed scenes. Every other build index
// is a mission's environment scene, loaded on top of the controller scene.
#pragma once

namespace game::core {

enum class GameplayScenes : int {
    Splash = 0,
    MainMenu = 1,
    Controller = 37,
};

}  // namespace game::core
