#include "game/game_components.h"

#include "kit/kit_components.h"
#include "platform/engine/component_registry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    KorvaneMediation::RegisterKitComponents(registry);
}

}  // namespace game
