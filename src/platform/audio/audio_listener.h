// audio_listener.h: marks the object that hears the scene (usually the active camera).
//
// The listener has no settings of its own; the master volume lives in the audio module
// (AudioSystem::SetListenerVolume) because it outlives any one listener.
#pragma once

#include "platform/engine/component.h"

namespace platform {

class AudioListener : public Component {
public:
    /// Master output volume, 0..1 (the audio module's).
    float volume() const;
    void SetVolume(float volume);
};

}  // namespace platform
