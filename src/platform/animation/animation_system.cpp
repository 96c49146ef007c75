#include "platform/animation/animation_system.h"

#include <exception>

#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

namespace platform {

void AnimationSystem::Track(Animator& animator) {
    // Each enabling calls Track again; a second entry would step the animator twice a frame.
    for (auto& a : animators_)
        if (a.get() == &animator) return;
    animators_.push_back(RefTo(animator));
}

void AnimationSystem::Track(AnimationPlayer& player) {
    for (auto& p : players_)
        if (p.get() == &player) return;
    players_.push_back(RefTo(player));
}

void AnimationSystem::WarnOnce(uint64_t objectId, const std::string& key,
                               const std::string& message) {
    if (warned_.emplace(objectId, key).second) engine().log().Warning(message);
}

namespace {

template <class T, class F>
void StepAll(Engine& engine, std::vector<Ref<T>>& list, F&& step) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // Events may create animated objects; those join from the next frame. Steps only ever add
    // to the list (at its end), so the first `count` entries are this frame's, read by index as
    // the list may move.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        T* item = list[i].get();
        if (!item || !item->isActiveAndEnabled() || item->gameObject().destroyPending()) continue;
        engine.Guarded(item, [&] { step(*item); });
    }
}

}  // namespace

void AnimationSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::AfterUpdate) return;
    const Time& time = engine().time();
    StepAll(engine(), animators_, [&](Animator& a) {
        a.Step(a.updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime()
                                                                : time.deltaTime());
    });
    StepAll(engine(), players_, [&](AnimationPlayer& p) {
        p.Step(p.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
    });
}

}  // namespace platform
