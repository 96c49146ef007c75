// audio_source.h: a sound source on a scene object.
//
// Headless runs mix nothing: the audio module records every start and stop with its time, and a
// source counts as playing until its clip's length has passed in real time (looping sources until
// stopped). The window's front-end mixes the same state.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace platform {

class AudioSource : public Component {
public:
    AudioClip clip;
    /// 0..1.
    float volume = 1.f;
    /// Playback rate; 1 is normal.
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    /// Starts playing when the source is enabled.
    bool playOnAwake = true;

    /// Plays the clip from its start (restarting it if it was playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once on top of whatever plays, scaled by `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f);
    bool isPlaying() const;
    /// Seconds into the current clip.
    float time() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    double startedAt_ = -1;  // unscaled time of the last Play, or -1 when stopped
    double pausedAt_ = -1;
    bool playing_ = false;
};

}  // namespace platform
