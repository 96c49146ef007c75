/*
 * Runs value changes over time as type-erased records: one function takes the start value, another
 * writes the value at a given eased progress. The public makers fill in a record and get back a
 * handle, which looks the tween up by id on each use. Once a frame Step counts off the delay,
 * advances the loops, writes the value and calls back at the end. Ending only marks a record;
 * Compact removes it later, because callbacks may create or kill tweens while the list is being
 * walked.
 */
#include "platform/tween/tweens.h"

#include <exception>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct Tweens::Tween {
    uint64_t id = 0;
    Ref<GameObject> target;
    // Tells "no target was ever set" from "the target was destroyed", as the reference reads null
    // in both cases. hasLink does the same for the link.
    bool hasTarget = false;
    Ref<Component> link;
    bool hasLink = false;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // within the current loop, after the delay
    float waited = 0;   // of the delay
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = true;
    bool started = false;
    bool ended = false;
    std::function<void()> begin;       // takes the start value
    std::function<void(float)> apply;  // writes the value at eased progress
    std::function<void()> onComplete;

    bool TargetGone() const { return (hasTarget && !target.get()) || (hasLink && !link.get()); }
    // A tween without a duration counts as finished. Odd Yoyo loops turn the progress round before
    // easing, so they retrace the same curve: a quarter into the second loop gives 0.75.
    float Progress() const {
        float p = duration > 0 ? Clamp01(elapsed / duration) : 1.f;
        bool backwards = loopType == LoopType::Yoyo && loopsDone % 2 == 1;
        return backwards ? 1 - p : p;
    }
};

// ---- handle ----------------------------------------------------------------------------------

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // Find returns null for an ended tween, so this and the other setters then do nothing. A
    // second callback replaces the first.
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) t->delay = std::max(0.f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) {
        // Zero becomes one play; a negative count repeats until the tween is killed or its target
        // or link goes.
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle& TweenHandle::SetLink(Component& owner) {
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) {
        t->link = RefTo(owner);
        t->hasLink = true;
    }
    return *this;
}
void TweenHandle::Kill(bool complete) {
    // Only marks the tween as ended, so it may be called from inside a tween's own callback.
    if (auto* t = tweens_ ? tweens_->Find(id_) : nullptr) tweens_->Finish(*t, complete);
}
bool TweenHandle::active() const {
    return tweens_ && tweens_->Find(id_) != nullptr;
}

// ---- module ----------------------------------------------------------------------------------

Tweens::Tweens(Engine& engine) : EngineModule(engine) {}
// Defined here because the lists own Tween records, and that type is complete only in this file.
Tweens::~Tweens() = default;

// Looks in both lists, since a tween made during a step waits in added_. Ids start at 1, so the 0
// of a default handle matches nothing.
Tweens::Tween* Tweens::Find(uint64_t id) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->id == id) return t->ended ? nullptr : t.get();
    return nullptr;
}

TweenHandle Tweens::Add(std::unique_ptr<Tween> tween) {
    tween->id = ++nextId_;
    // Kept aside because the pointer is empty after the move. A tween added during a step first
    // advances in the next one.
    uint64_t id = tween->id;
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
    return {this, id};
}

template <class V, class Read, class Write>
TweenHandle Tweens::AddValueTween(GameObject& owner, Component* link, V to, float seconds,
                                  Ease ease, Read read, Write write) {
    auto t = std::make_unique<Tween>();
    // Shared by the two closures below: begin stores the start value in it and apply reads it back
    // on each step. The end value, by contrast, is fixed at creation.
    auto from = std::make_shared<V>();
    t->target = RefTo(owner);
    t->hasTarget = true;
    if (link) {
        t->link = RefTo(*link);
        t->hasLink = true;
    }
    t->duration = seconds;
    t->ease = ease;
    t->begin = [read, from] { *from = read(); };
    t->apply = [write, from, to](float k) { write(*from, to, k); };
    return Add(std::move(t));
}

TweenHandle Tweens::Move(Transform& target, Vec3 to, float seconds, Ease ease) {
    // The closures hold a raw pointer. They rely on Step and Finish testing TargetGone before they
    // call begin or apply.
    Transform* tr = &target;
    return AddValueTween(
        target.gameObject(), nullptr, to, seconds, ease, [tr] { return tr->position(); },
        [tr](Vec3 from, Vec3 end, float k) { tr->SetPosition(Lerp(from, end, k)); });
}

TweenHandle Tweens::MoveLocal(Transform& target, Vec3 to, float seconds, Ease ease) {
    Transform* tr = &target;
    return AddValueTween(
        target.gameObject(), nullptr, to, seconds, ease, [tr] { return tr->localPosition(); },
        [tr](Vec3 from, Vec3 end, float k) { tr->SetLocalPosition(Lerp(from, end, k)); });
}

TweenHandle Tweens::Scale(Transform& target, Vec3 to, float seconds, Ease ease) {
    Transform* tr = &target;
    return AddValueTween(
        target.gameObject(), nullptr, to, seconds, ease, [tr] { return tr->localScale(); },
        [tr](Vec3 from, Vec3 end, float k) { tr->SetLocalScale(Lerp(from, end, k)); });
}

TweenHandle Tweens::Rotate(Transform& target, Quat to, float seconds, Ease ease) {
    Transform* tr = &target;
    return AddValueTween(
        target.gameObject(), nullptr, to, seconds, ease, [tr] { return tr->rotation(); },
        [tr](Quat from, Quat end, float k) {
            // Any k of 1 or more gives the end rotation itself, so the last step is exact and a
            // curve that passes 1, such as OutBack, holds there.
            tr->SetRotation(k >= 1 ? end : Slerp(from, end, k));
        });
}

TweenHandle Tweens::RotateLocal(Transform& target, Quat to, float seconds, Ease ease) {
    Transform* tr = &target;
    return AddValueTween(
        target.gameObject(), nullptr, to, seconds, ease, [tr] { return tr->localRotation(); },
        [tr](Quat from, Quat end, float k) {
            tr->SetLocalRotation(k >= 1 ? end : Slerp(from, end, k));
        });
}

TweenHandle Tweens::AnchorPos(RectTransform& target, Vec2 to, float seconds, Ease ease) {
    RectTransform* r = &target;
    // Passing the component as the link too ends the tween when the component goes, even if its
    // game object stays. The value is not clamped: from 10 to 30 with k = 1.1 gives 32.
    return AddValueTween(
        target.gameObject(), &target, to, seconds, ease, [r] { return r->anchoredPosition(); },
        [r](Vec2 from, Vec2 end, float k) { r->SetAnchoredPosition(from + (end - from) * k); });
}

TweenHandle Tweens::Tint(Graphic& target, Color to, float seconds, Ease ease) {
    Graphic* g = &target;
    return AddValueTween(
        target.gameObject(), &target, to, seconds, ease, [g] { return g->color; },
        [g](Color from, Color end, float k) {
            // Writes all four channels, so a Tint made after a Fade on the same graphic overrides
            // its alpha on every step.
            g->color = {LerpF(from.r, end.r, k), LerpF(from.g, end.g, k), LerpF(from.b, end.b, k),
                        LerpF(from.a, end.a, k)};
        });
}

TweenHandle Tweens::Fade(Graphic& target, float alpha, float seconds, Ease ease) {
    Graphic* g = &target;
    return AddValueTween(
        target.gameObject(), &target, alpha, seconds, ease, [g] { return g->color.a; },
        [g](float from, float end, float k) { g->color.a = LerpF(from, end, k); });
}

TweenHandle Tweens::Float(float from, float to, float seconds, std::function<void(float)> setter,
                          Ease ease, Component* link) {
    auto t = std::make_unique<Tween>();
    t->duration = seconds;
    t->ease = ease;
    if (link) {
        t->link = RefTo(*link);
        t->hasLink = true;
    }
    // The start value is already known, but Step calls begin without testing it, and calling an
    // empty std::function throws.
    t->begin = [] {};
    t->apply = [from, to, setter = std::move(setter)](float k) {
        if (setter) setter(LerpF(from, to, k));
    };
    return Add(std::move(t));
}

void Tweens::Finish(Tween& t, bool callBack) {
    if (t.ended) return;
    // Set before any callback runs, so a kill from within the callback finds the tween already
    // ended.
    t.ended = true;
    if (!callBack || t.TargetGone()) return;
    engine().Guarded(t.link.get(), [&] {
        // A tween killed during its delay has not read its start value yet, and apply needs it.
        if (!t.started && t.begin) t.begin();
        t.started = true;
        // An even number of Yoyo loops finishes back at the start: with 2 loops the last one runs
        // backwards, so the final value is the one at progress 0. An endless Yoyo jumps to its end
        // value instead.
        bool backwards = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
        t.apply(Evaluate(t.ease, backwards ? 0.f : 1.f));
        if (t.onComplete) {
            // Held in a local while it runs, so it outlives the record if the callback causes that
            // to be removed.
            auto done = std::move(t.onComplete);
            done();
        }
    });
}

int Tweens::KillTweensOf(const GameObject& object, bool complete) {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (size_t i = 0; i < list->size(); ++i) {
            Tween& t = *(*list)[i];
            if (t.ended) continue;
            // A Float tween has no target and can match only through its link; without one it is
            // not found here.
            bool mine = t.target.get() == &object ||
                        (t.link.get() && &t.link.get()->gameObject() == &object);
            if (!mine) continue;
            Finish(t, complete);
            ++n;
        }
    // During a step the list must keep its size and order, so Step does the removal itself when it
    // finishes.
    if (!stepping_) Compact();
    return n;
}

// The size is read again on each turn, so tweens made by completion callbacks on the way are ended
// too.
void Tweens::KillAll(bool complete) {
    for (auto* list : {&tweens_, &added_})
        for (size_t i = 0; i < list->size(); ++i)
            Finish(*(*list)[i], complete);
    if (!stepping_) Compact();
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->ended) ++n;
    return n;
}

void Tweens::Step(float unscaledSeconds, float scaledSeconds) {
    stepping_ = true;
    // The list does not grow during the loop, because Add diverts new tweens to added_ while
    // stepping_ is set.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.ended) continue;
        if (t.TargetGone()) {
            t.ended = true;
            continue;
        }
        float dt = t.ignoreTimeScale ? unscaledSeconds : scaledSeconds;
        if (t.waited < t.delay) {
            t.waited += dt;
            if (t.waited < t.delay) continue;
            // Time beyond the delay goes into the tween: with a delay of 0.5, 0.4 waited and a
            // frame of 0.25, it starts 0.15 in.
            dt = t.waited - t.delay;
        }
        const bool ran = engine().Guarded(t.link.get(), [&] {
            if (!t.started) {
                t.started = true;
                t.begin();
            }
            t.elapsed += dt;
            // One long frame may cover several loops. With duration 0.2, 3 loops and elapsed 0.5,
            // two are taken off and 0.1 is left, halfway through the third. The last loop is not
            // taken off, so the test below can end the tween. The duration check keeps an endless
            // tween of zero length from spinning here.
            while (t.duration > 0 && t.elapsed >= t.duration &&
                   (t.loops < 0 || t.loopsDone + 1 < t.loops)) {
                t.elapsed -= t.duration;
                ++t.loopsDone;
            }
            if (t.elapsed >= t.duration || t.duration <= 0) {
                t.elapsed = t.duration;
                t.apply(Evaluate(t.ease, t.Progress()));
                // Set after the last write but before the callback, in which the handle therefore
                // already reads as inactive.
                t.ended = true;
                if (t.onComplete) {
                    auto done = std::move(t.onComplete);
                    done();
                }
            } else {
                t.apply(Evaluate(t.ease, t.Progress()));
            }
        });
        // A false result ends the tween, so it is not tried again on the next frame.
        if (!ran) t.ended = true;
    }
    stepping_ = false;
    Compact();
}

// Waiting tweens go behind the survivors, which keeps creation order and so decides whose write
// comes last on a shared target. One killed while waiting moves over as well; it is skipped and
// dropped at the next call.
void Tweens::Compact() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->ended; });
    for (auto& t : added_)
        tweens_.push_back(std::move(t));
    added_.clear();
}

void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::AfterUpdate) return;
    const Time& time = engine().time();
    Step(time.unscaledDeltaTime(), time.deltaTime());
}

// Drops the records without completion callbacks; remaining handles then find nothing.
void Tweens::OnShutdown() {
    tweens_.clear();
    added_.clear();
}

}  // namespace platform
