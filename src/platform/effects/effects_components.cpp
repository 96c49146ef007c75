/*
 * Ties three effect component classes to the type names scene files use, so a string changed here
 * no longer matches scenes with the old name.
 */
#include "platform/effects/effects_components.h"

#include "platform/effects/particle_system.h"
#include "platform/effects/self_destruct.h"
#include "platform/effects/trail.h"
#include "platform/engine/component_registry.h"

namespace platform {

void RegisterEffectsComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<SelfDestruct>("SelfDestruct");
}

}  // namespace platform
