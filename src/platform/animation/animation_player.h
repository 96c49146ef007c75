// animation_player.h: the simple animation player: plays named clips on its object, one at a time.
//
// Clips are the default `clip` plus the `clips` list, addressed by asset name. With
// `playAutomatically` the default clip starts each time the component is enabled. A clip's time
// starts at 0 on Play (its first values are set at once, its events at 0 fire on the next step);
// the animation module advances it once a frame after Update by scaled time (or real time with
// `useUnscaledTime`). Once clips stop after setting their last values; Loop and PingPong run
// until stopped; ClampForever holds the last values and counts as playing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/component.h"

namespace platform {

class AnimationPlayer : public Component {
public:
    /// The default clip.
    AnimationClip clip;
    /// Further clips that Play(name) may start.
    std::vector<AnimationClip> clips;
    bool playAutomatically = true;
    bool useUnscaledTime = false;
    /// Playback rate of the playing clip; 1 is normal.
    float speed = 1;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the clip named `name` from its start; false (with a warning) when it is not one of
    /// this player's clips or cannot be loaded.
    bool Play(std::string_view name);
    /// Stops and rewinds; the values the clip set stay.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
    /// Name of the clip playing or last played.
    const std::string& currentClip() const { return current_; }
    /// Seconds into the current clip (unwrapped: counts loops).
    double time() const { return time_; }
    /// Length in seconds of one of this player's clips; 0 when unknown.
    float ClipLength(std::string_view name) const;
    bool HasClip(std::string_view name) const;

    /// Advances by `seconds` of frame time; the animation module calls it.
    void Step(float seconds);

private:
    const AnimationClipData* Load(std::string_view name) const;

    std::string current_;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
};

}  // namespace platform
