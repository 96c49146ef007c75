// audio_components.h: registers the audio layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace platform
