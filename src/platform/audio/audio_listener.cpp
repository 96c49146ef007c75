/*
 * Forwards volume calls to the engine's AudioSystem, so the listeners of one engine share a single
 * value.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace platform {

float AudioListener::volume() const {
    return engine().Module<AudioSystem>().listenerVolume();
}

void AudioListener::SetVolume(float volume) {
    engine().Module<AudioSystem>().SetListenerVolume(volume);
}

}  // namespace platform
