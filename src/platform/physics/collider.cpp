/*
 * Keeps a collider's place in the physics scene in step with its component's life. OnEnable adds
 * it; OnDisable, OnDestroy and the destructor remove it if it is still in a scene. The link's
 * scene pointer is the shared state: setters pass changes on through ShapeChanged only while it is
 * set, and otherwise just store them.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

bool Bounds::Contains(Vec3 p) const {
    // Points on a face count as inside, so even a default Bounds contains the origin.
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Collider::Collider() : link_(std::make_unique<detail::ColliderLink>()) {}

Collider::~Collider() {
    if (link_->scene) link_->scene->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 localCenter) {
    if (center_ == localCenter) return;
    center_ = localCenter;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (link_->scene) link_->scene->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return detail::PhysicsScene::AttachedBodyOf(*this);
}

bool Collider::isRegistered() const {
    return link_->scene != nullptr;
}

Bounds Collider::bounds() const {
    const detail::ColliderLink& l = *link_;
    // Pending changes are applied before the link is read, so the checks below see the current
    // placement.
    if (l.scene) l.scene->Flush();
    if (!l.placed || !l.shape) return {};
    btTransform world;
    if (l.objectInWorld) {
        world = l.object->getWorldTransform();
    } else if (l.body && l.childIndex >= 0) {
        const detail::BodyLink& bl = detail::PhysicsScene::LinkOf(*l.body);
        // A Bullet body's transform sits at its centre of mass, so the offset is taken from there:
        // with com at y = 1 and the collider at y = 3, the child lies 2 above the body's origin.
        world = bl.rb->getWorldTransform() *
                detail::MakeBtTransform(l.relPosition - bl.com, l.relRotation);
    } else {
        return {};
    }
    btVector3 lo, hi;
    l.shape->getAabb(world, lo, hi);
    Vec3 mn = detail::FromBt(lo), mx = detail::FromBt(hi);
    // Converts corners to centre and half size: 1 and 5 on an axis become centre 3, extent 2.
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
}

void Collider::OnEnable() {
    engine().Module<PhysicsWorld>().scene().AddCollider(*this);
}

void Collider::OnDisable() {
    if (link_->scene) link_->scene->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (link_->scene) link_->scene->RemoveCollider(*this);
}

}  // namespace platform
