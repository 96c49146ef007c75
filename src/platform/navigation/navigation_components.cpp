/*
 * Ties the agent and area types to the names scene files use for them, so changing a string breaks
 * existing scenes.
 */
#include "platform/navigation/navigation_components.h"

#include "platform/engine/component_registry.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_area.h"

namespace platform {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavArea>("NavArea");
}

}  // namespace platform
