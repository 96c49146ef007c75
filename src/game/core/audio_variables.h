// audio_variables.h: one named audio entry of an Audio_Manager, as set in the scene.
//
// The entry's source is made at run time on the manager's object; it is not a scene field.
#pragma once

#include <string>

#include "game/core/type_of_audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/fields.h"

namespace game::core {

struct Audio_Variables {
    /// How code addresses the entry; compared exactly (case-sensitive).
    std::string name;
    /// Played unless a caller swaps it.
    platform::AudioClip clip;
    /// The entry's own volume (0..1), until the settings are applied.
    float vloume = 1.f;
    /// Playback rate; 1 is normal.
    float pitch = 1.f;
    bool loop = false;
    /// The source plays by itself when it is made.
    bool awake = false;
    TypeOfAudio AudioType = TypeOfAudio::Sound;
    /// Made at run time, one per entry; none on a manager that stayed silent.
    platform::Ref<platform::AudioSource> source;

    void Fields(platform::FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("vloume", vloume);
        v("pitch", pitch);
        v("loop", loop);
        v("awake", awake);
        v("AudioType", AudioType);
    }
};

}  // namespace game::core
