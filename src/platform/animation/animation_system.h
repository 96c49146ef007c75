// animation_system.h: the engine module that advances every Animator and AnimationPlayer once a
// frame, after all Updates (so parameters set in Update take effect the same frame) and before
// LateUpdate (so LateUpdate can override what the animation set).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"

namespace platform {

class Animator;
class AnimationPlayer;

class AnimationSystem : public EngineModule {
public:
    explicit AnimationSystem(Engine& engine) : EngineModule(engine) {}

    void Track(Animator& animator);
    void Track(AnimationPlayer& player);
    void OnPhase(FramePhase phase) override;

    /// Logs `message` once per object and key.
    void WarnOnce(uint64_t objectId, const std::string& key, const std::string& message);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<AnimationPlayer>> players_;
    std::set<std::pair<uint64_t, std::string>> warned_;
};

}  // namespace platform
