/*
 * Fills a component registry by handing it to the registration function of one engine area after
 * another, so a caller needs a single call to get them all.
 */
#include "platform/platform_components.h"

#include "platform/animation/animation_components.h"
#include "platform/audio/audio_components.h"
#include "platform/camera/camera_components.h"
#include "platform/device/device_components.h"
#include "platform/effects/effects_components.h"
#include "platform/haptics/haptics_components.h"
#include "platform/host/host_components.h"
#include "platform/indicators/indicators_components.h"
#include "platform/input/input_components.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render_model/render_model_components.h"
#include "platform/services/services_components.h"
#include "platform/tween/tween_components.h"
#include "platform/ui/ui_components.h"

namespace platform {

// The functions share nothing here but the caller's registry, and this function keeps no state of
// its own. A new area needs both its include above and its call in this list; with the include
// alone, the code still builds but this function leaves that area's components out of the
// registry.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterCameraComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiComponents(registry);
    RegisterInputComponents(registry);
    RegisterTweenComponents(registry);
    RegisterHapticsComponents(registry);
    RegisterIndicatorsComponents(registry);
    RegisterDeviceComponents(registry);
    RegisterHostComponents(registry);
    RegisterServicesComponents(registry);
    RegisterRenderModelComponents(registry);
}

}  // namespace platform
