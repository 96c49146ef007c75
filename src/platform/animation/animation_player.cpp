/*
 * Plays one clip at a time on a game object, holding the clip's name, an unwrapped clock and two
 * flags. Enabling registers the component with AnimationSystem, whose later calls to Step move the
 * clock, gather the events passed, write the curve values and then deliver the events. Play and
 * Step both fetch the clip data by name through Load, so no data pointer is kept between frames.
 */
#include "platform/animation/animation_player.h"

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/clip_sampler.h"
#include "platform/engine/engine.h"

namespace platform {

void AnimationPlayer::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
    v("useUnscaledTime", useUnscaledTime);
    v("speed", speed);
}

void AnimationPlayer::OnEnable() {
    engine().Module<AnimationSystem>().Track(*this);
    if (playAutomatically && clip.valid()) Play();
}

bool AnimationPlayer::HasClip(std::string_view name) const {
    // An entry with an empty asset name would otherwise match an empty request.
    if (name.empty()) return false;
    if (clip.assetName == name) return true;
    for (auto& c : clips)
        if (c.assetName == name) return true;
    return false;
}

const AnimationClipData* AnimationPlayer::Load(std::string_view name) const {
    if (!HasClip(name)) return nullptr;
    return engine().Module<AnimationLibrary>().FindClip(name);
}

float AnimationPlayer::ClipLength(std::string_view name) const {
    const AnimationClipData* data = Load(name);
    return data ? data->length : 0.f;
}

bool AnimationPlayer::Play() {
    if (!clip.valid()) return false;
    return Play(clip.assetName);
}

bool AnimationPlayer::Play(std::string_view name) {
    const AnimationClipData* data = Load(name);
    if (!data) {
        engine().log().Warningf("animation player on '{}': no clip '{}' to play",
                                gameObject().name(), name);
        return false;
    }
    // The temporary string keeps this correct when name is a view of current_ itself, as in
    // Play(currentClip()).
    current_ = std::string(name);
    time_ = 0;
    playing_ = true;
    fresh_ = true;
    SampleClip(gameObject(), *data, 0, engine().Module<AnimationSystem>());
    return true;
}

void AnimationPlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void AnimationPlayer::Step(float seconds) {
    if (!playing_) return;
    const AnimationClipData* data = Load(current_);
    if (!data) {
        playing_ = false;
        return;
    }
    // The first step after Play leaves the clock at 0 and starts its range at -1, so events at 0
    // are included. With speed 2 and 0.5 s frames the ranges are -1 to 0, 0 to 1, 1 to 2.
    double from = fresh_ ? -1.0 : time_;
    if (!fresh_) time_ += double(seconds) * speed;
    fresh_ = false;
    bool wraps = data->wrapMode == WrapMode::Loop || data->wrapMode == WrapMode::PingPong;
    std::vector<const AnimationEvent*> passed;
    CollectEvents(data->events, from, time_, data->length, wraps, passed);
    std::vector<AnimationEvent> due;
    for (auto* e : passed)
        due.push_back(*e);
    SampleClip(gameObject(), *data, data->ClipTime(time_), engine().Module<AnimationSystem>());
    // Settled before any handler runs, so a handler that calls Play keeps its new clip playing.
    if (data->wrapMode == WrapMode::Once && time_ >= data->length) playing_ = false;
    for (const AnimationEvent& e : due) {
        // A handler may destroy this component, which drops the remaining events.
        if (!alive()) break;
        DeliverAnimationEvent(gameObject(), e);
    }
}

}  // namespace platform
