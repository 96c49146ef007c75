/*
 * Turns play, pause and stop calls into timestamps; position and end are worked out on demand from
 * startedAt_, pausedAt_ and the AudioSystem's clock. After OnEnable() a play-on-enable stays
 * pending until Materialize() resolves it, at the system's end-of-frame settling or in an earlier
 * Play, Stop or Pause. Those calls then run SettleEnd(), so a clip that already ran out is logged
 * as ended before the new event.
 */
#include "platform/audio/audio_source.h"

#include <cmath>
#include <limits>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace platform {

AudioSystem& AudioSource::audio() const {
    return engine().Module<AudioSystem>();
}

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
}

double AudioSource::PlayDuration() const {
    float rate = std::fabs(pitch);
    // Avoids dividing by zero. The sign of the pitch does not matter: a 3 s clip at pitch -2 lasts
    // 1.5 s.
    if (rate < 1e-6f) return std::numeric_limits<double>::infinity();
    return audio().ClipLength(clip) / rate;
}

bool AudioSource::AutoPlayDue() const {
    return autoPlayPending_ && playOnAwake && clip.valid() && isActiveAndEnabled();
}

double AudioSource::EffectiveStart() const {
    if (AutoPlayDue()) return enabledAt_;
    return playing_ ? startedAt_ : -1;
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    return volume * audio().listenerVolume();
}

void AudioSource::StartAt(double time) {
    // Settle() drops idle sources from its list, so a start has to register this one again.
    audio().Track(*this);
    startedAt_ = time;
    pausedAt_ = -1;
    playing_ = true;
    audio().Record(*this, clip.assetName, AudioEventKind::Play, time);
}

void AudioSource::Materialize() {
    if (!autoPlayPending_) return;
    // Must be read before the flag is cleared, since AutoPlayDue() tests that flag. The flag goes
    // even when nothing is due, so a clip assigned in a later frame does not start by itself.
    bool due = AutoPlayDue();
    autoPlayPending_ = false;
    if (due) StartAt(enabledAt_);
}

void AudioSource::SettleEnd() {
    if (!playing_ || pausedAt_ >= 0 || loop) return;
    // The event carries the computed end, not the moment of noticing: a 2 s clip started at 10 and
    // checked at 12.3 is logged at 12.
    double endsAt = startedAt_ + PlayDuration();
    if (audio().now() < endsAt) return;
    playing_ = false;
    startedAt_ = -1;
    audio().Record(*this, clip.assetName, AudioEventKind::End, endsAt);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        engine().log().Warningf("AudioSource on '{}': cannot play while disabled or inactive",
                                gameObject().name());
        return;
    }
    Materialize();
    SettleEnd();
    if (!clip.valid()) return;
    StartAt(audio().now());
}

void AudioSource::Stop() {
    Materialize();
    SettleEnd();
    // Comes before the playing_ test because one-shots can sound while the main clip is stopped.
    if (auto* system = engine().FindModule<AudioSystem>()) system->StopOneShots(*this);
    if (!playing_) return;
    audio().Record(*this, clip.assetName, AudioEventKind::Stop, audio().now());
    playing_ = false;
    startedAt_ = -1;
    pausedAt_ = -1;
}

void AudioSource::Pause() {
    Materialize();
    SettleEnd();
    if (!playing_ || pausedAt_ >= 0) return;
    pausedAt_ = audio().now();
    audio().Record(*this, clip.assetName, AudioEventKind::Pause, pausedAt_);
}

void AudioSource::UnPause() {
    if (!playing_ || pausedAt_ < 0) return;
    double now = audio().now();
    // Moves the start by the paused span so that time() carries on: started at 10, paused at 12
    // and resumed at 15 gives a start of 13, still 2 s in.
    startedAt_ += now - pausedAt_;
    pausedAt_ = -1;
    audio().Record(*this, clip.assetName, AudioEventKind::UnPause, now);
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        engine().log().Warningf("AudioSource on '{}': cannot play while disabled or inactive",
                                gameObject().name());
        return;
    }
    if (!shot.valid()) return;
    audio().StartOneShot(*this, shot, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!alive()) return false;
    const AudioSystem* system = engine().FindModule<AudioSystem>();
    if (!system) return false;
    if (system->OneShotPlaying(*this)) return true;
    double start = EffectiveStart();
    if (start < 0 || pausedAt_ >= 0) return false;
    return loop || system->now() - start < PlayDuration();
}

float AudioSource::time() const {
    double start = EffectiveStart();
    if (start < 0) return 0;
    double at = pausedAt_ >= 0 ? pausedAt_ : audio().now();
    double length = audio().ClipLength(clip);
    // At pitch 2, 3 s after the start is position 6; a looping 4 s clip wraps that to 2. The
    // length test below keeps fmod from dividing by zero.
    double position = (at - start) * std::fabs(pitch);
    if (loop && length > 0) return static_cast<float>(std::fmod(position, length));
    return static_cast<float>(std::min(position, length));
}

void AudioSource::OnEnable() {
    enabledAt_ = audio().now();
    autoPlayPending_ = true;
    audio().Track(*this);
}

void AudioSource::OnDisable() {
    // Clearing this first makes Materialize() inside Stop() return at once, so a start that is
    // still pending is dropped without a Play event.
    autoPlayPending_ = false;
    Stop();
}

}  // namespace platform
