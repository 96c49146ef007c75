// transform.h: position, rotation and scale of a scene object, with its parent and children.
//
// Local values are stored; world values are derived from the parent's world values and kept until
// a local value of the transform or of one above it changes (a change marks the transforms below
// it, stopping at those already marked: a transform whose world values are kept has its parents'
// kept too). Derivation always runs the same steps from the root down, so a kept value is the one
// a fresh walk would give, bit for bit.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
    void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
    void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
    /// Local Euler angles in degrees.
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { Assign(localRotation_, Quat::Euler(degrees)); }

    /// World position, metres.
    Vec3 position() const { return World().position; }
    Quat rotation() const { return World().rotation; }
    /// World scale, assuming no skew.
    Vec3 lossyScale() const { return World().scale; }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rotation) {
        SetPosition(world);
        SetRotation(rotation);
    }
    /// World Euler angles in degrees.
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    /// Local point to world.
    Vec3 TransformPoint(Vec3 local) const;
    /// World point to local.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) {
        Assign(localRotation_, (localRotation_ * Quat::Euler(eulerDegrees)).Normalized());
    }
    /// Turns so that forward points at `target`.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Finds a descendant by name, or by a "a/b/c" path of names.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    /// Set whenever the world pose here may have changed (a local value here or above, or a
    /// parent); new transforms start with it set. The physics scene clears it once it has taken
    /// the pose, and skips the transforms that kept it clear.
    bool physicsMark() const { return physicsMark_; }
    void ClearPhysicsMark() { physicsMark_ = !worldKept_; }

    // Change marks, for layouts above the engine that redo only what changed (the UI's).
    /// Watched: a change of a local value, of the parent or children, or of the activity at or
    /// below this transform marks it (MarkChanged marks any transform).
    void SetWatched(bool watched) { watched_ = watched; }
    bool watched() const { return watched_; }
    /// Marked since the last ClearChangeMarks.
    bool changed() const { return changed_; }
    /// Something below was marked since the last ClearChangeMarks.
    bool changedBelow() const { return changedBelow_; }
    void ClearChangeMarks() { changed_ = changedBelow_ = false; }
    /// Marks this transform, and its parents as changed below (up to one that already knew).
    void MarkChanged();
    /// Marks the nearest watched transform at or above this one, if any.
    void MarkWatchedChanged();

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    struct WorldValues {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldValues& World() const {
        if (!worldKept_) DeriveWorld();
        return world_;
    }
    /// Derives the world values of this transform and of the parents whose values are not kept.
    void DeriveWorld() const;
    /// A local value or the parent changed: the world values here and below are derived again.
    void Moved() {
        if (worldKept_) ForgetWorld();
    }
    void ForgetWorld();
    /// Sets a local value; the world values below are kept when its bits stay the same (an
    /// object put where it already is, every frame).
    template <class V>
    void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        Moved();
        if (watched_) MarkChanged();
    }

    GameObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldValues world_;
    mutable bool worldKept_ = false;
    bool physicsMark_ = true;
    bool watched_ = false;
    bool changed_ = false;
    bool changedBelow_ = false;
};

}  // namespace platform
