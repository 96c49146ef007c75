/*
 * Keeps a tree of transforms whose world values are worked out on demand from local ones. Setters
 * turn world values into local ones and store them through Assign, which drops the kept world
 * values of the transform and those below; the next read derives them again. Parent links and
 * child lists are changed together in SetParent and DetachFromParent. A second set of marks tells
 * watchers what changed.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <vector>

#include "platform/core/inline_list.h"
#include "platform/engine/game_object.h"

namespace platform {

void Transform::DeriveWorld() const {
    // The transforms without kept values, nearest first, up to the first one with them (or the
    // root); in a loop with its own list, so a chain of any depth never recurses.
    InlineList<const Transform*, 32> chain;
    for (const Transform* c = this; c && !c->worldKept_; c = c->parent_)
        chain.push_back(c);
    auto derive = [](const Transform& c) {
        if (!c.parent_) {
            c.world_ = {c.localPosition_, c.localRotation_, c.localScale_};
        } else {
            const WorldValues& p = c.parent_->world_;
            // Scale, then rotation, then offset: a parent at (10,0,0), unrotated with scale 2,
            // puts local (1,0,0) at (12,0,0).
            c.world_.position = p.position + p.rotation * Scale(p.scale, c.localPosition_);
            c.world_.rotation = (p.rotation * c.localRotation_).Normalized();
            c.world_.scale = Scale(p.scale, c.localScale_);
        }
        c.worldKept_ = true;
    };
    // Backwards, since each step reads its parent's world_: for A over B over C the chain holds C,
    // B, A and is derived A, B, C.
    for (size_t i = chain.size(); i-- > 0;)
        derive(*chain[i]);
}

void Transform::ForgetWorld() {
    // The usual few transforms below cost no heap allocation.
    InlineList<Transform*, 32> stack;
    stack.push_back(this);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->worldKept_) continue;  // and so none below it (their marks are set already)
        t->worldKept_ = false;
        // A transform without kept values is skipped above and gets no mark here. That is why
        // ClearPhysicsMark leaves the mark set while the values are not kept; otherwise a later
        // move would go unseen.
        t->physicsMark_ = true;
        for (Transform* c : t->children_)
            if (c->worldKept_) stack.push_back(c);
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().Inverse() * (world - position());
    // An axis with zero scale has no inverse; its local coordinate becomes 0.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
    Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    world = world.Normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    Assign(localRotation_, parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // Closer than about a millionth of a metre there is no usable direction, and the rotation
    // stays as it is.
    if (dir.LengthSquared() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::MarkChanged() {
    changed_ = true;
    // A parent with either mark ends the walk, on the ground that those above were marked with it.
    // Clearing a parent while one between stays marked would therefore stop later changes from
    // reaching it.
    for (Transform* p = parent_; p && !p->changed_ && !p->changedBelow_; p = p->parent_)
        p->changedBelow_ = true;
}

void Transform::MarkWatchedChanged() {
    for (Transform* t = this; t; t = t->parent_)
        if (t->watched_) {
            t->MarkChanged();
            return;
        }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // No cycles; only an object with children can be above its new parent.
    if (parent && (parent == this || (!children_.empty() && parent->IsChildOf(*this)))) return;
    if (parent_) parent_->MarkWatchedChanged();
    // The world pose must be read before the parent changes, as it is derived through the old one.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // DetachFromParent returns early when there was no old parent, so the world values have to be
    // dropped here.
    Moved();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the
            // 6 is stored unchanged.
            auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)};
        } else {
            localScale_ = scale;
        }
        // localScale_ was written without Assign, so its change is announced here.
        Moved();
    }
    if (watched_)
        MarkChanged();
    else if (parent_)
        parent_->MarkWatchedChanged();
    // Called last, when links, pose and marks are all settled.
    owner_->OnParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    parent_->MarkWatchedChanged();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Moved();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each part of the path is matched against direct children, and the first child of that name is
// taken without going back: with two children "a", "a/b" fails if just the second has a "b". An
// empty path gives nullptr, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    // Order does not affect any pose, so watchers are told but the world values stay kept.
    parent_->MarkWatchedChanged();
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

}  // namespace platform
