// clip_sampler.h: applies an animation clip's curves to an object and its children at a time.
#pragma once

namespace platform {

class GameObject;
class AnimationSystem;
struct AnimationClipData;

/// Sets every curve's field at clip time `seconds`; bindings that find no field warn once.
void SampleClip(GameObject& root, const AnimationClipData& clip, float seconds,
                AnimationSystem& system);

}  // namespace platform
