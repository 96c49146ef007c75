#include "platform/audio/audio_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterAudioComponents(ComponentRegistry& registry) {}

}  // namespace platform
