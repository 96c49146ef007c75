// audio_system.h: the engine module behind every audio source: clip lengths and a play history.
//
// Headless runs mix nothing. The module knows each clip's length from its WAV header (read once,
// lazily, from content/audio/<name>.wav) and records every start, stop, pause and natural end with
// its real (unscaled) time, so tests and the autoplay bot can ask what was heard. The window
// front-end mixes the voices that ActiveVoices() lists.
//
// Play-on-enable is settled at the end of the frame in which the source was enabled: code that adds
// a source and then sets its clip and flags in the same frame gets the sound it configured, timed
// from the moment of enabling.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"

namespace platform {

class AudioSource;
class AudioListener;

enum class AudioEventKind { Play, Stop, Pause, UnPause, OneShot, End };
std::string_view ToString(AudioEventKind kind);

/// One entry of the play history.
struct AudioEvent {
    /// Unscaled seconds since the engine started.
    double time = 0;
    uint64_t objectId = 0;
    std::string object;
    std::string clip;
    AudioEventKind kind = AudioEventKind::Play;
    /// Effective volume (0 when muted) at the event, 0..1.
    float volume = 0;
};

/// A sound that is audible now, for the mixer.
struct AudioVoice {
    Ref<AudioSource> source;
    std::string clip;
    /// Seconds into the clip.
    double position = 0;
    /// Effective volume including mute, the one-shot scale and the listener volume, 0..1.
    float volume = 0;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
};

class AudioSystem : public EngineModule {
public:
    explicit AudioSystem(Engine& engine);

    /// Length in seconds at pitch 1; 0 (with one warning) when the clip has no file.
    float ClipLength(std::string_view name);
    float ClipLength(const AudioClip& clip) { return ClipLength(clip.assetName); }
    /// Gives a clip a length without a file (tests, clips made at run time).
    void DefineClip(std::string name, float seconds);
    /// content/audio/<name>.wav.
    std::filesystem::path ClipPath(std::string_view name) const;

    /// Master output volume (the listener's), 0..1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    /// The first active and enabled listener, or nullptr.
    AudioListener* listener() const;

    const std::deque<AudioEvent>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    /// Oldest events are dropped beyond this many.
    void SetHistoryLimit(size_t limit) { historyLimit_ = limit; }
    /// Events of `clip` of the given kind in the history.
    int Count(std::string_view clip, AudioEventKind kind) const;
    /// The voices audible at this moment (muted ones included, with volume 0).
    std::vector<AudioVoice> ActiveVoices();

    void OnPhase(FramePhase phase) override;

    // Used by AudioSource.
    double now() const;
    void Track(AudioSource& source);
    void Record(const AudioSource& source, std::string_view clip, AudioEventKind kind, double time);
    void StartOneShot(AudioSource& source, const AudioClip& clip, float volumeScale);
    void StopOneShots(const AudioSource& source);
    bool OneShotPlaying(const AudioSource& source) const;

private:
    struct OneShot {
        Ref<AudioSource> source;
        uint64_t objectId;
        std::string object;
        std::string clip;
        double startedAt;
        double endsAt;
        float volumeScale;
    };
    void Settle();

    std::map<std::string, float, std::less<>> lengths_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<OneShot> oneShots_;
    std::deque<AudioEvent> history_;
    size_t historyLimit_ = 20000;
    float listenerVolume_ = 1;
};

}  // namespace platform
