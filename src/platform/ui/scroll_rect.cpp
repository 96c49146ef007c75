/*
 * Scrolls a content rectangle by working in the viewport's own space. Bounds measures both
 * rectangles there, the normalised position is read from them, and drags and position setters
 * become a delta that MoveContent applies to the content's anchored position. KeepInBounds works
 * out the way back when the content has left its range; dragging_ holds it off for elastic
 * movement until the drag ends. While enabled, the component has the UI system watch its layout
 * inputs.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void ScrollRect::Fields(FieldVisitor& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("onValueChanged", onValueChanged.persistentCalls());
}

void ScrollRect::OnEnable() {
    engine().Module<UiSystem>().WatchLayoutInputs(*this, *this);
}

void ScrollRect::OnDisable() {
    if (auto* ui = engine().FindModule<UiSystem>()) ui->UnwatchLayoutInputs(*this);
}

void ScrollRect::WriteLayoutInputs(Snapshot& s) const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport.get();
    // The references go in as pointers, so switching to another rectangle counts as a change, as
    // do the start and the end of a drag.
    s << c << v << movementType << dragging_ << horizontal << vertical;
    const Transform& self = transform();
    if ((c && !c->transform().IsChildOf(self)) || (v && !v->transform().IsChildOf(self)))
        s.always = true;
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return &EnsureRectTransform(gameObject());
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return false;
    // The corners come from the transforms, so the content and its parents are brought into line
    // first.
    c->SyncChain();
    viewBounds = v->rect();
    auto corners = c->WorldCorners();
    const Transform& vt = v->transform();
    Vec3 first = vt.InverseTransformPoint(corners[0]);
    Vec2 lo{first.x, first.y}, hi = lo;
    for (auto& w : corners) {
        Vec3 p = vt.InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentBounds = Rect::FromMinMax(lo, hi);
    // Content smaller than the view is held by its pivot: treat it as view-sized around it.
    Vec2 piv = c->pivot();
    // With content from -30 to 30, a view 100 wide and a pivot of 0.5, the bounds grow by 40 and
    // run from -50 to 50.
    if (contentBounds.width < viewBounds.width) {
        float excess = viewBounds.width - contentBounds.width;
        contentBounds.x -= excess * piv.x;
        contentBounds.width = viewBounds.width;
    }
    if (contentBounds.height < viewBounds.height) {
        float excess = viewBounds.height - contentBounds.height;
        contentBounds.y -= excess * piv.y;
        contentBounds.height = viewBounds.height;
    }
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content no larger than the view leaves no range to divide by. Otherwise, content 300
        // wide that starts 50 left of a view 100 wide gives 50 / 200 = 0.25.
        if (cSize - vSize <= 1e-4f) return vMin > cMin + 1e-4f ? 1.f : 0.f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(cb.x, cb.width, vb.x, vb.width), axis(cb.y, cb.height, vb.y, vb.height)};
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v || (delta.x == 0 && delta.y == 0)) return;
    const Transform& vt = v->transform();
    // Subtracting two transformed points drops the translation, which leaves the delta turned and
    // scaled into the space of the content's parent.
    Vec3 a = vt.TransformPoint({0, 0, 0});
    Vec3 b = vt.TransformPoint({delta.x, delta.y, 0});
    Vec2 local{b.x - a.x, b.y - a.y};
    if (const Transform* parent = c->transform().parent()) {
        Vec3 pa = parent->InverseTransformPoint(a), pb = parent->InverseTransformPoint(b);
        local = {pb.x - pa.x, pb.y - pa.y};
    }
    c->SetAnchoredPosition(c->anchoredPosition() + local);
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return;
    Vec2 before = normalizedPosition();
    Vec2 delta;
    // An axis without room to scroll stays put. For position 0.25, content 300 wide and a view 100
    // wide at 0, the content has to start at -50.
    if (cb.width > vb.width) delta.x = (vb.x - position.x * (cb.width - vb.width)) - cb.x;
    if (cb.height > vb.height) delta.y = (vb.y - position.y * (cb.height - vb.height)) - cb.y;
    MoveContent(delta);
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::Clamp() {
    if (KeepInBounds()) onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::KeepInBounds() {
    if (movementType == MovementType::Unrestricted) return false;
    if (dragging_ && movementType == MovementType::Elastic) return false;
    Rect cb, vb;
    if (!Bounds(cb, vb)) return false;
    // With content 300 wide and a view 100 wide at 0, the start may lie from -200 to 0: 30 gives
    // -30, and -250 gives 50. Bounds has widened smaller content to the view's size, so its one
    // place is vMin.
    auto fix = [](float cMin, float cSize, float vMin, float vSize) {
        // Keep cMin within [vMin - (cSize - vSize), vMin].
        float lo = vMin - (cSize - vSize);
        if (cMin > vMin) return vMin - cMin;
        if (cMin < lo) return lo - cMin;
        return 0.f;
    };
    Vec2 delta{fix(cb.x, cb.width, vb.x, vb.width), fix(cb.y, cb.height, vb.y, vb.height)};
    // Rounding differences this small must not move the content and raise the event on every pass.
    if (std::abs(delta.x) < 1e-3f && std::abs(delta.y) < 1e-3f) return false;
    MoveContent(delta);
    return true;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* v = View();
    if (!v) return;
    // Screen pixels to the viewport's own units.
    const Transform& vt = v->transform();
    Vec3 a = vt.InverseTransformPoint({e.position.x - e.delta.x, e.position.y - e.delta.y, 0});
    Vec3 b = vt.InverseTransformPoint({e.position.x, e.position.y, 0});
    Vec2 d{horizontal ? b.x - a.x : 0, vertical ? b.y - a.y : 0};
    if (d.x == 0 && d.y == 0) return;
    MoveContent(d);
    KeepInBounds();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // Cleared before Clamp, since KeepInBounds does nothing for elastic movement while a drag is
    // on.
    dragging_ = false;
    Clamp();
}

}  // namespace platform
