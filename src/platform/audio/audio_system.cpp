/*
 * Keeps the books of playback: clip lengths, a time-ordered event history, running one-shots and
 * the sources that need watching. Sources enter through Track() and report through Record(). At
 * the end of a frame Settle() starts pending autoplays, logs clips that ran out and forgets
 * sources with nothing left to settle. ActiveVoices() works out what sounds now from the same
 * state, without waiting for that pass. One-shots are held here and not in the source, so several
 * can overlap on one source.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav_file.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"

namespace platform {

std::string_view ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::UnPause:
            return "UnPause";
        case AudioEventKind::OneShot:
            return "OneShot";
        case AudioEventKind::End:
            return "End";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets
    // compilers warn when a new kind lacks a case.
    return "?";
}

AudioSystem::AudioSystem(Engine& engine) : EngineModule(engine) {}

double AudioSystem::now() const {
    return engine().time().unscaledTime();
}

std::filesystem::path AudioSystem::ClipPath(std::string_view name) const {
    return engine().config().contentDir / "audio" / (std::string(name) + ".wav");
}

float AudioSystem::ClipLength(std::string_view name) {
    if (name.empty()) return 0;
    // Failures are cached as 0 too, so a missing or unreadable file is reported once and not on
    // each query. DefineClip() writes to the same map and so takes precedence over the file.
    if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
    float seconds = 0;
    std::filesystem::path path = ClipPath(name);
    std::error_code ec;
    // With the error_code overload a file system error counts as "not there" instead of throwing.
    if (!std::filesystem::exists(path, ec)) {
        engine().log().Warningf("{}: no sound clip '{}'", path.string(), name);
    } else {
        try {
            seconds = static_cast<float>(ReadWavInfo(path).seconds());
        } catch (const ContentError& e) {
            engine().log().Error(e.what());
        }
    }
    lengths_.emplace(std::string(name), seconds);
    return seconds;
}

void AudioSystem::DefineClip(std::string name, float seconds) {
    lengths_[std::move(name)] = seconds;
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
}

AudioListener* AudioSystem::listener() const {
    for (AudioListener* l : engine().FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

int AudioSystem::Count(std::string_view clip, AudioEventKind kind) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const auto& e) {
        return e.clip == clip && e.kind == kind;
    }));
}

void AudioSystem::Track(AudioSource& source) {
    // tracked_ mirrors membership in sources_ and saves a search. Whoever removes a source from
    // the list must clear it, or the source could not be listed again.
    if (source.tracked_) return;
    source.tracked_ = true;
    sources_.push_back(RefTo(source));
}

void AudioSystem::Record(const AudioSource& source, std::string_view clip, AudioEventKind kind,
                         double time) {
    // Id and name are copied, so the entry stays readable after the object is gone.
    AudioEvent e{
        time, source.gameObject().instanceId(), source.gameObject().name(), std::string(clip),
        kind, source.effectiveVolume()};
    // Natural ends are noticed late; keep the history in time order all the same.
    auto at = std::upper_bound(history_.begin(), history_.end(), time,
                               [](double t, const AudioEvent& x) { return t < x.time; });
    // Events with equal times keep their order of recording, as upper_bound points past them. With
    // entries at 1, 2 and 3, an end at 2.5 lands before the 3.
    history_.insert(at, std::move(e));
    // Trimming happens only here, so a lowered limit takes effect with the next event.
    while (history_.size() > historyLimit_)
        history_.pop_front();
}

void AudioSystem::StartOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    double start = now();
    float rate = std::fabs(source.pitch);
    double length = ClipLength(clip);
    // The end is fixed with the pitch at the start: a 2 s clip at pitch 0.5 started at 5 ends at
    // 9, whatever the pitch does later. At pitch 0 the huge offset stands for "never".
    double ends = rate < 1e-6f ? start + 1e30 : start + length / rate;
    oneShots_.push_back({RefTo(source), source.gameObject().instanceId(),
                         source.gameObject().name(), clip.assetName, start, ends, volumeScale});
    Record(source, clip.assetName, AudioEventKind::OneShot, start);
}

void AudioSystem::StopOneShots(const AudioSource& source) {
    std::erase_if(oneShots_, [&](const OneShot& s) { return s.source.get() == &source; });
}

bool AudioSystem::OneShotPlaying(const AudioSource& source) const {
    double t = now();
    // Expired entries stay in the list until the next Settle(), so the end time has to be tested
    // as well.
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return s.source.get() == &source && t < s.endsAt; });
}

std::vector<AudioVoice> AudioSystem::ActiveVoices() {
    std::vector<AudioVoice> voices;
    double t = now();
    for (auto& ref : sources_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        // Counts an autoplay that is due but not yet settled, so a source can be listed in the
        // very frame that enables it.
        double start = s->EffectiveStart();
        if (start < 0 || s->pausedAt_ >= 0) continue;
        if (!s->loop && t - start >= s->PlayDuration()) continue;
        voices.push_back(
            {ref, s->clip.assetName, s->time(), s->effectiveVolume(), s->pitch, s->loop, false});
    }
    for (auto& shot : oneShots_) {
        AudioSource* s = shot.source.get();
        if (!s || t >= shot.endsAt) continue;
        voices.push_back({shot.source, shot.clip, (t - shot.startedAt) * std::fabs(s->pitch),
                          s->effectiveVolume() * shot.volumeScale, s->pitch, false, true});
    }
    return voices;
}

void AudioSystem::Settle() {
    double t = now();
    // Dead references must go first, because the loops below dereference the entries without a
    // check.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (auto& ref : sources_) {
        AudioSource& s = *ref;
        // This can call Track() while sources_ is being iterated. It appends nothing, since
        // tracked_ is set for each listed source; an append here could invalidate the loop.
        // Running it before SettleEnd() lets a very short clip start and end in one pass.
        s.Materialize();
        s.SettleEnd();
    }
    // Forget sources with nothing left to settle; Play or enabling tracks them again.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) {
        if (r->playing_ || r->autoPlayPending_) return false;
        r->tracked_ = false;
        return true;
    });
    std::vector<OneShot> ended;
    std::erase_if(oneShots_, [&](OneShot& s) {
        // Dropped without an End event, since Record() needs the live object for its id and name.
        if (!s.source) return true;
        if (t < s.endsAt) return false;
        ended.push_back(std::move(s));
        return true;
    });
    for (auto& s : ended)
        Record(*s.source, s.clip, AudioEventKind::End, s.endsAt);
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) Settle();
}

}  // namespace platform
