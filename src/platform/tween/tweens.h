// tweens.h: the tweening module: moves, scales, turns and fades things over a duration with an
// easing curve, in real time by default (a time scale of 0 does not stop a tween).
//
// Every tween steps at FramePhase::AfterUpdate, so a tween made in an Update moves in the same
// frame. Its start value is taken when it begins (after its delay). On its last step it sets the
// exact end value, then runs its completion callback. A tween whose target object (or linked
// component) is destroyed ends without calling back; Kill ends one early, with its end value and
// callback only when asked. Several tweens may drive the same target; each writes in turn, in
// the order they were made.
//
//     engine.Module<Tweens>().Move(coin.transform(), target, 0.3f, Ease::InOutFlash)
//         .OnComplete([this] { HideCoin(); });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/tween/ease.h"

namespace platform {

class Component;
class GameObject;
class Graphic;
class RectTransform;
class Transform;
class Tweens;

enum class LoopType { Restart, Yoyo };

/// Refers to one tween; stays valid (and inert) after the tween ends. Keep it no longer than
/// the engine.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* tweens, uint64_t id) : tweens_(tweens), id_(id) {}

    /// Runs once when the tween reaches its end.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before it begins.
    TweenHandle& SetDelay(float seconds);
    /// Plays `loops` times in all (-1 for ever); Yoyo plays every other loop backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// False makes it follow the time scale.
    TweenHandle& SetIgnoreTimeScale(bool ignore);
    /// Ends it (without calling back) when `owner` is destroyed.
    TweenHandle& SetLink(Component& owner);
    /// Ends it now; with `complete` it jumps to its end value and calls back.
    void Kill(bool complete = false);
    bool active() const;
    uint64_t id() const { return id_; }

private:
    Tweens* tweens_ = nullptr;
    uint64_t id_ = 0;
};

class Tweens final : public EngineModule {
public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;

    /// Moves to a world position.
    TweenHandle Move(Transform& target, Vec3 to, float seconds, Ease ease = Ease::OutQuad);
    TweenHandle MoveLocal(Transform& target, Vec3 to, float seconds, Ease ease = Ease::OutQuad);
    TweenHandle Scale(Transform& target, Vec3 to, float seconds, Ease ease = Ease::OutQuad);
    /// Turns to a world rotation along the shortest arc.
    TweenHandle Rotate(Transform& target, Quat to, float seconds, Ease ease = Ease::OutQuad);
    TweenHandle RotateLocal(Transform& target, Quat to, float seconds, Ease ease = Ease::OutQuad);
    /// Moves a UI rectangle's anchored position (canvas units).
    TweenHandle AnchorPos(RectTransform& target, Vec2 to, float seconds, Ease ease = Ease::OutQuad);
    /// Changes a graphic's colour; Fade changes only its alpha.
    TweenHandle Tint(Graphic& target, Color to, float seconds, Ease ease = Ease::OutQuad);
    TweenHandle Fade(Graphic& target, float alpha, float seconds, Ease ease = Ease::OutQuad);
    /// Drives any float; without a link it runs until it ends or is killed.
    TweenHandle Float(float from, float to, float seconds, std::function<void(float)> setter,
                      Ease ease = Ease::OutQuad, Component* link = nullptr);

    /// Ends every tween of `object` (by its transform or a component on it); returns how many.
    int KillTweensOf(const GameObject& object, bool complete = false);
    void KillAll(bool complete = false);
    /// Tweens not yet ended.
    size_t activeCount() const;

    /// Advances every tween; FramePhase::AfterUpdate calls it with the frame's deltas.
    void Step(float unscaledSeconds, float scaledSeconds);
    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    friend class TweenHandle;
    struct Tween;
    Tween* Find(uint64_t id) const;
    TweenHandle Add(std::unique_ptr<Tween> tween);
    /// A tween of one value of `owner` (and of `link`, when given), read when it starts and
    /// written every step; it ends without calling back once either is destroyed.
    template <class V, class Read, class Write>
    TweenHandle AddValueTween(GameObject& owner, Component* link, V to, float seconds, Ease ease,
                              Read read, Write write);
    void Finish(Tween& t, bool callBack);
    void Compact();

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // made while stepping; join after the step
    uint64_t nextId_ = 0;
    bool stepping_ = false;
};

}  // namespace platform
