// kit_components.h: registers every component type of the mediation kit with the engine.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace KorvaneMediation {

/// Adds the kit's component types so scene files can name them.
void RegisterKitComponents(platform::ComponentRegistry& registry);

}  // namespace KorvaneMediation
