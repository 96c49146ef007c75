#include "game/content_rules.h"

namespace game {

std::vector<platform::ContentIssue> CheckGameContent(platform::Engine& engine) {
    return {};
}

}  // namespace game
