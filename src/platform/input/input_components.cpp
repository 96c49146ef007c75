/*
 * The registered strings are the names under which the registry knows these types, so renaming one
 * affects scene files.
 */
#include "platform/input/input_components.h"

#include "platform/engine/component_registry.h"
#include "platform/input/on_screen_button.h"
#include "platform/input/track_pad.h"

namespace platform {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<TrackPad>("TrackPad");
    registry.Register<OnScreenButton>("OnScreenButton");
}

}  // namespace platform
