// game_start.h: the game's own start-up, once per launch, the same for every front-end (the
// headless run, the window, the tests that play the whole game).
//
// Design: the front-end sets the engine up first (components, device profile, scenario, clock),
// then calls StartGame, which runs the engine's start-up hook (the second analytics service is
// activated before any scene exists), reads the scene list and asks for the first scene. The
// first scene's start routine does the rest.
#pragma once

#include <vector>

#include "platform/engine/content_error.h"

namespace platform {
class Engine;
}

namespace game {

/// Starts the game in `engine`. Returns the problems of the scene list; when there are any, no
/// scene was asked for.
std::vector<platform::ContentIssue> StartGame(platform::Engine& engine);

}  // namespace game
