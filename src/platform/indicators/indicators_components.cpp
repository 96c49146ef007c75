/*
 * Makes the target and the camera-holding indicator component available to scene files under the
 * names given here, which saved scenes must match.
 */
#include "platform/indicators/indicators_components.h"

#include "platform/engine/component_registry.h"
#include "platform/indicators/off_screen_indicator_target.h"

namespace platform {

void RegisterIndicatorsComponents(ComponentRegistry& registry) {
    registry.Register<OffScreenIndicatorTarget>("OffScreenIndicatorTarget");
    registry.Register<OffScreenIndicator>("OffScreenIndicator");
}

}  // namespace platform
