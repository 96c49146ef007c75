// audio_source.h: a sound source on a scene object.
//
// Headless runs mix nothing: the audio module records every start and stop with its time, and a
// source counts as playing until its clip's length (divided by the pitch) has passed in real time
// (looping sources until stopped), or while a one-shot of it still sounds. The window's front-end
// mixes the same state. Play-on-enable takes the clip and flags as they stand at the end of the
// frame in which the source was enabled (see audio_system.h). Disabling the source stops it.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace platform {

class AudioSystem;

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

    /// Paused by Pause() and not yet resumed.
    bool isPaused() const { return playing_ && pausedAt_ >= 0; }
    /// Volume the listener hears: 0 when muted, else volume × the master volume.
    float effectiveVolume() const;

private:
    friend class AudioSystem;
    AudioSystem& audio() const;
    /// Seconds the current clip lasts at the current pitch (infinite at pitch 0).
    double PlayDuration() const;
    /// True when play-on-enable is due and would start now.
    bool AutoPlayDue() const;
    /// Unscaled time the clip started, counting a due play-on-enable.
    double EffectiveStart() const;
    void StartAt(double time);
    /// Turns a due play-on-enable into real playback started at the enabling time.
    void Materialize();
    /// Records the natural end of a clip that ran out since the last look.
    void SettleEnd();

    double startedAt_ = -1;  // unscaled time of the last Play, or -1 when stopped
    double pausedAt_ = -1;
    bool playing_ = false;
    double enabledAt_ = 0;
    bool autoPlayPending_ = false;
    bool tracked_ = false;
};

}  // namespace platform
