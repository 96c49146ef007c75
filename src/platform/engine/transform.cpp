/*
 * Derives world position, rotation and scale from the local values along the parent chain, and
 * maintains that chain. The world getters fold over RootDown, and the world setters convert back
 * to local values through the parent's getters. No world value is cached, so a moved parent shows
 * in its descendants at the next read. SetParent and DetachFromParent keep parent_ and the
 * parent's children_ list in step.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"

namespace platform {

namespace {

/// Calls `step` for each transform from the root down to `t`: world values are built top-down
/// in a loop, so a chain of any depth neither recurses nor costs more than one pass.
template <class Step>
void RootDown(const Transform* t, Step&& step) {
    // The nearest 32 transforms fit on the stack; only a deeper chain allocates.
    constexpr size_t kInline = 32;
    const Transform* near[kInline];
    size_t n = 0;
    std::vector<const Transform*> far;  // ancestors beyond the first kInline, nearest first
    for (const Transform* c = t; c; c = c->parent()) {
        if (n < kInline)
            near[n++] = c;
        else
            far.push_back(c);
    }
    // Both lists run nearest first, so they are read backwards, far before near. In a chain of 40,
    // far holds 8: its entry 7 is the root, and near[0] is `t`, visited last.
    for (size_t i = far.size(); i-- > 0;)
        step(*far[i]);
    for (size_t i = n; i-- > 0;)
        step(*near[i]);
}

}  // namespace

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vec3 p, s;
    Quat r;
    bool root = true;
    RootDown(this, [&](const Transform& c) {
        if (root) {
            p = c.localPosition_, r = c.localRotation_, s = c.localScale_;
            root = false;
            return;
        }
        // Position must come first, since it needs the parent's r and s before the next two lines
        // fold in this transform. With no rotation, a root at x = 10 with scale 2 and a child at
        // local x = 1 give 10 + 2 * 1 = 12.
        p = p + r * Scale(s, c.localPosition_);
        r = (r * c.localRotation_).Normalized();
        s = Scale(s, c.localScale_);
    });
    return p;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    Quat r;
    bool root = true;
    RootDown(this, [&](const Transform& c) {
        // Normalizing at each level keeps rounding errors from building up down the chain.
        r = root ? c.localRotation_ : (r * c.localRotation_).Normalized();
        root = false;
    });
    return r;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 s;
    bool root = true;
    RootDown(this, [&](const Transform& c) {
        s = root ? c.localScale_ : Scale(s, c.localScale_);
        root = false;
    });
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
    Vec3 v = rotation().Inverse() * (world - position());
    // An axis with zero scale has no inverse; it yields 0 instead of infinity or NaN.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    world = world.Normalized();
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.LengthSquared() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again changes nothing: sibling order stays and the owner isn't
    // notified.
    if (parent == parent_) return;
    // No cycles; only an object with children can be above its new parent.
    if (parent && (parent == this || (!children_.empty() && parent->IsChildOf(*this)))) return;
    // The world pose has to be read before detaching, because the getters walk parent_.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the
            // parent's scale is 0, the world value is stored unchanged.
            auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)};
        } else {
            localScale_ = scale;
        }
    }
    owner_->OnParentChanged();
}

// Local values are untouched, so the world pose may change; the owner isn't notified here. The
// remaining siblings keep their order.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each path part is matched against direct children only, and the first match is taken without
// backtracking. For "a/b" with two children named "a", only the first is searched for "b". A
// trailing slash is ignored.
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
    // cur is still `this` only when the path was empty, which counts as not found.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// The walk starts at this transform itself, so t.IsChildOf(t) is true.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list and reports 0.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

}  // namespace platform
