/*
 * Turns the engine's active voices into 16-bit stereo and keeps SDL's audio queue topped up to a
 * short lead. Mix measures what is still queued, mixes just the missing frames in floating point,
 * limits the sum and queues it. Clips are loaded once by name, and a track per voice remembers how
 * far the output lags the engine's position, so successive chunks join up. With no device, or
 * while paused, Mix only counts the frame.
 */
#include "render/audio_output.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace render {

namespace {
constexpr double kLead = 0.06;  // seconds queued ahead of the device
}

AudioOutput::AudioOutput(platform::Engine& engine) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log().Infof("audio: no sound device ({}); playing silent", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // The callback stays null, as SDL requires for queued audio. Only the frequency may differ
    // from the request, so the rate obtained is the one to mix at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        engine_.log().Infof("audio: no sound device ({}); playing silent", SDL_GetError());
        return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioOutput::SetPaused(bool paused) {
    paused_ = paused;
    if (!device_) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    // Drops what was still queued, so stale sound does not play on resume.
    if (paused) SDL_ClearQueuedAudio(device_);
}

const AudioOutput::Clip& AudioOutput::ClipNamed(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Clip c;
    try {
        platform::WavInfo info;
        c.samples =
            platform::ReadWavSamples(engine_.Module<platform::AudioSystem>().ClipPath(name), &info);
        c.channels = std::max(1, info.channels);
        c.rate = std::max(1, info.sampleRate);
    } catch (const platform::ContentError&) {
        // The failure is cached as well, so later frames skip the clip without reading it again.
        c.failed = true;  // the audio module has warned about the missing clip already
    }
    return clips_.emplace(name, std::move(c)).first->second;
}

void AudioOutput::Mix() {
    ++frame_;
    if (!device_ || paused_) return;
    const double bytesPerSecond = rate_ * 2.0 * sizeof(int16_t);
    double queued = SDL_GetQueuedAudioSize(device_) / bytesPerSecond;
    // With 0.02 s still queued at 48000 Hz this gives about 0.04 * 48000 = 1920 frames.
    int frames = static_cast<int>((kLead - queued) * rate_);
    if (frames <= 0) return;
    mix_.assign(static_cast<size_t>(frames) * 2, 0.f);
    for (const platform::AudioVoice& v : engine_.Module<platform::AudioSystem>().ActiveVoices()) {
        if (v.volume <= 0.0001f || !v.source) continue;
        const Clip& clip = ClipNamed(v.clip);
        if (clip.failed || clip.samples.empty()) continue;
        std::string key = std::to_string(v.source->gameObject().instanceId()) + "/" + v.clip +
                          (v.oneShot ? "/1" : "/0");
        Track& t = tracks_[key];
        // A voice first heard at 0.010 s with 0.020 s queued gets delay 0.030, so it starts at 0
        // and 0.040 s of it is mixed. 16 ms later position is 0.026 and 0.044 is queued: 0.026 +
        // 0.044 - 0.030 = 0.040, just where the last chunk ended.
        if (t.seenFrame == 0 || t.seenFrame < frame_ - 2 || v.position + 0.05 < t.lastPosition)
            t.delay = v.position + queued;  // start a new or restarted voice from its beginning
        t.lastPosition = v.position;
        t.seenFrame = frame_;
        double start = v.position + queued - t.delay;
        const size_t clipFrames = clip.samples.size() / clip.channels;
        // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device advances
        // by 0.5.
        const double step = clip.rate * static_cast<double>(v.pitch) / rate_;
        double pos = std::max(0.0, start) * clip.rate;
        for (int i = 0; i < frames; ++i, pos += step) {
            double p = pos;
            if (p >= clipFrames) {
                if (!v.loop) break;
                p = std::fmod(p, static_cast<double>(clipFrames));
            }
            size_t idx = static_cast<size_t>(p);
            float l = clip.samples[idx * clip.channels] / 32768.f;
            float r = clip.channels > 1 ? clip.samples[idx * clip.channels + 1] / 32768.f : l;
            mix_[i * 2] += l * v.volume;
            mix_[i * 2 + 1] += r * v.volume;
        }
    }
    // Forget voices not heard for a while.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = (it->second.seenFrame < frame_ - 120) ? tracks_.erase(it) : std::next(it);
    out_.resize(mix_.size());
    for (size_t i = 0; i < mix_.size(); ++i) {
        float s = mix_[i];
        // A sum of 1 becomes 0.8 and 4/3 becomes 1; the clamp below holds louder sums within the
        // 16-bit range.
        s = s / (1.f + std::fabs(s) * 0.25f);  // soft limit so many voices never clip hard
        out_[i] = static_cast<int16_t>(std::clamp(s, -1.f, 1.f) * 32767.f);
    }
    SDL_QueueAudio(device_, out_.data(), static_cast<Uint32>(out_.size() * sizeof(int16_t)));
}

}  // namespace render
