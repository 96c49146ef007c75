/*
 * Resolves the shared flag set through the engine's module lookup.
 */
#include "kit/facade/kit_flags.h"

#include "platform/engine/engine.h"

namespace KorvaneMediation {

KitFlags& KitFlags::Of(platform::Engine& engine) {
    return engine.Module<KitFlags>();
}

}  // namespace KorvaneMediation
