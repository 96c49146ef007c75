#include "kit/kit_components.h"

#include "kit/custom_ads_script.h"
#include "platform/engine/component_registry.h"

namespace KorvaneMediation {

void RegisterKitComponents(platform::ComponentRegistry& registry) {
    registry.Register<CustomAdsScript>("CustomAdsScript");
}

}  // namespace KorvaneMediation
