// content_rules.h: the game's own rules for its content (missions, catalogues, prize tables),
// checked by `sniper content check` on top of the engine's checks of every scene and template.
#pragma once

#include <vector>

#include "platform/engine/content_error.h"

namespace platform {
class Engine;
}

namespace game {

/// Every problem found in the game's data; empty when all is well.
std::vector<platform::ContentIssue> CheckGameContent(platform::Engine& engine);

}  // namespace game
