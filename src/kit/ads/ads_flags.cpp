/*
 * Fetches the ads' shared flags by type from the engine's modules.
 */
#include "kit/ads/ads_flags.h"

#include "platform/engine/engine.h"

namespace KorvaneMediation {

AdsFlags& AdsFlags::Of(platform::Engine& engine) {
    return engine.Module<AdsFlags>();
}

}  // namespace KorvaneMediation
