/*
 * Turns anchors, pivot, size and anchored position into the transform's local position, and takes
 * moves made directly on the transform back into the anchored position. A sync first absorbs such
 * a move, measured from syncedLocal_, then writes the reference point plus anchoredPosition_ and
 * records the result in syncedLocal_. Sizes derive from the parent's size, so parents are synced
 * before their children; SyncChain does this for one branch. The setters sync before changing a
 * value and again after it.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::MarkIfChanged(const Values& before) {
    Values now = values();
    if (std::memcmp(&now, &before, sizeof(Values)) != 0) transform().MarkChanged();
}

void RectTransform::Fields(FieldVisitor& v) {
    const Values before = values();
    const Vec3 syncedBefore = syncedLocal_;
    // A dump must see where the transform is now, not where the last sync left it.
    anchoredPosition_ = anchoredPosition();
    // anchoredPosition() has just counted the move since the last sync, so its starting point
    // moves along; otherwise the next sync would add the same move again.
    if (synced_) syncedLocal_ = transform().localPosition();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    MarkIfChanged(before);
    // A move along z alters syncedLocal_ but none of the values compared above.
    if (std::memcmp(&syncedBefore, &syncedLocal_, sizeof(Vec3)) != 0) transform().MarkChanged();
}

void RectTransform::Awake() {
    // Watched from now on: a move, a new parent or child or a change of activity marks it, so
    // the layout pass visits it again.
    transform().SetWatched(true);
    transform().MarkChanged();
    SyncChain();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (parent == cachedParent_ && (!parent || cachedParentRect_)) return cachedParentRect_.get();
    // A parent found without one is asked again only once it has gained a component.
    if (parent == cachedParent_ && parentHadNone_ &&
        parent->gameObject().componentsAdded() == cachedParentComponents_ &&
        parent->gameObject().instanceId() == cachedParentId_)
        return nullptr;
    cachedParent_ = parent;
    RectTransform* found = parent ? RectOn(parent->gameObject()) : nullptr;
    cachedParentRect_ = found ? RefTo(*found) : Ref<RectTransform>();
    parentHadNone_ = parent && !found;
    // The count shows whether the parent has gained a component since this search; the id tells a
    // new object at the same address from the old one.
    cachedParentComponents_ = parent ? parent->gameObject().componentsAdded() : 0;
    cachedParentId_ = parent ? parent->gameObject().instanceId() : 0;
    return found;
}

RectTransform* RectTransform::RectOn(const GameObject& o) const {
    // GetComponent<RectTransform> by type identity (the class is final): a parent that is no UI
    // object is asked on every call, and a cast per component adds up.
    const ComponentType& mine = type();
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        if (!c->alive() || c->destroyPending()) continue;
        const ComponentType& t = c->type();
        if (&t == &mine || t.type == mine.type) return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

Canvas* RectTransform::ownCanvas() const {
    return canvas_.get();
}

Canvas* RectTransform::rootCanvas() const {
    const RectTransform* r = this;
    Canvas* found = nullptr;
    // Each canvas met on the way up replaces the one below it, so the topmost wins. The climb ends
    // at the first ancestor without a RectTransform.
    while (r) {
        if (Canvas* c = r->ownCanvas()) found = c;
        RectTransform* p = r->parentRect();
        if (!p) break;
        r = p;
    }
    return found && found->isRootCanvas() ? found : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Vec2{};
}

// Works its way up through the parents to the root, where a canvas supplies the size. With a
// parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 400 + 20 = 420.
Vec2 RectTransform::size() const {
    if (Canvas* c = ownCanvas(); c && !parentRect()) return c->size();
    Vec2 ps = ParentSize();
    return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The result is in the parent's own space, whose origin is the parent's pivot. A parent 400 wide
// with pivot 0.5, anchors 0 and 0.5 and an own pivot of 0.5 give -200 + 400 * 0.25 = -100.
Vec2 RectTransform::ReferencePointIn(const RectTransform* parent, Vec2 ps) const {
    if (!parent) return {};
    Vec2 parentMin = Mul(parent->pivot_, ps) * -1.f;
    Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parentMin + Mul(ps, anchor);
}

Vec2 RectTransform::ReferencePoint() const {
    RectTransform* p = parentRect();
    return p ? ReferencePointIn(p, p->size()) : Vec2{};
}

Vec2 RectTransform::anchoredPosition() const {
    if (!synced_) return anchoredPosition_;
    Vec3 local = transform().localPosition();
    return anchoredPosition_ + Vec2{local.x - syncedLocal_.x, local.y - syncedLocal_.y};
}

// Leaves syncedLocal_ as it is, so the caller must set it afterwards or the move would be added a
// second time. Only x and y count, as depth is no part of the layout.
void RectTransform::Absorb(const Vec3& local) {
    if (synced_ && (local.x != syncedLocal_.x || local.y != syncedLocal_.y))
        anchoredPosition_ =
            anchoredPosition_ + Vec2{local.x - syncedLocal_.x, local.y - syncedLocal_.y};
}

void RectTransform::Sync() {
    RectTransform* p = parentRect();
    SyncUnder(p, p ? p->size() : Vec2{});
}

Vec2 RectTransform::SyncUnder(const RectTransform* parent, Vec2 parentSize) {
    Transform& t = transform();
    Vec3 local = t.localPosition();
    Absorb(local);
    if (Canvas* c = ownCanvas(); c && !parent) {
        c->ApplyScreen();
        // Read again after ApplyScreen, so that a placement done by the canvas is not taken for a
        // move at the next sync.
        syncedLocal_ = t.localPosition();
        synced_ = true;
        return c->size();
    }
    Vec2 ref = ReferencePointIn(parent, parentSize);
    Vec3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
    if (!(want == local)) t.SetLocalPosition(want);
    syncedLocal_ = want;
    synced_ = true;
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::SizeUnder(const RectTransform* parent, Vec2 parentSize) const {
    if (Canvas* c = ownCanvas(); c && !parent) return c->size();
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::SyncChain() {
    RectTransform* chain[32];
    int n = 0;
    for (RectTransform* r = this; r && n < 32; r = r->parentRect())
        chain[n++] = r;
    // Parents first, each handed the size its parent's sync gave: what size() would work out
    // again from the root for every level.
    RectTransform* top = chain[--n];
    // This is nullptr when the climb reached the top; if it stopped at 32 levels, size() works out
    // the size of the next rectangle up.
    RectTransform* above = top->parentRect();
    Vec2 size = top->SyncUnder(above, above ? above->size() : Vec2{});
    while (n > 0) {
        --n;
        size = chain[n]->SyncUnder(chain[n + 1], size);
    }
    return size;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Takes a pending move into anchoredPosition_ while the old anchors still hold; the sync at
    // the end then moves the transform to the new reference point, with anchoredPosition_
    // unchanged.
    Sync();
    const Values before = values();
    anchorMin_ = min;
    anchorMax_ = max;
    MarkIfChanged(before);
    Sync();
}
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    const Values before = values();
    pivot_ = v;
    MarkIfChanged(before);
    Sync();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Without this sync, a pending move of the transform would be added on top of v by the sync at
    // the end.
    Sync();
    const Values before = values();
    anchoredPosition_ = v;
    MarkIfChanged(before);
    Sync();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    const Values before = values();
    sizeDelta_ = v;
    MarkIfChanged(before);
    Sync();
}

// Takes off the part of the size that the anchors already give: for a size of 150 between anchors
// 0 and 0.5 of a parent 400 wide, sizeDelta becomes 150 - 200 = -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 ps = ParentSize();
    Vec2 d = sizeDelta_;
    if (axis == Axis::Horizontal)
        d.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const Values before = values();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.f : 0.f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        // The offset runs from the edge to the pivot: right edge, inset 10, size 100 and pivot 0.5
        // give -10 - 50 = -60, so the rectangle spans -110 to -10 from that edge.
        anchoredPosition_.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    MarkIfChanged(before);
    Sync();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    return CornersOf(rect());
}

std::array<Vec3, 4> RectTransform::CornersOf(const Rect& r) const {
    const Transform& t = transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    Vec3 s = t.lossyScale();
    auto at = [&](float x, float y) { return p + q * Vec3{x * s.x, y * s.y, 0}; };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
            at(r.xMax(), r.yMin())};
}

Rect RectTransform::ScreenRect() const {
    // The sync works out the size on its way down, as rect() would again from the root.
    const Vec2 s = const_cast<RectTransform*>(this)->SyncChain();
    auto c = CornersOf({-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y});
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    // After a rotation any corner may be the lowest or the highest, so all four are compared.
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace platform
