/*
 * Works out how many screen pixels one canvas unit takes and places the canvas over the screen to
 * match. The scale factor comes from the screen size and the scaler's fields and is kept together
 * with those inputs; size() divides the screen by it and ApplyScreen writes it to the transform.
 * WriteLayoutInputs records the values this work depends on, so a new field read by the scale or
 * the placing belongs there too.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Canvas::Fields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("screenMatchMode", screenMatchMode);
}

void Canvas::Awake() {
    RectTransform& r = EnsureRectTransform(gameObject());
    rect_ = RefTo(r);
    // The back reference is set first, so SyncChain runs with the rectangle already tied to this
    // canvas.
    r.canvas_ = RefTo(*this);
    r.SyncChain();
}

void Canvas::OnEnable() {
    ui().Register(*this);
}

void Canvas::OnDisable() {
    // Looked up with a null check rather than through ui(), so disabling without a UI system does
    // nothing.
    if (auto* ui = engine().FindModule<UiSystem>()) ui->Unregister(*this);
}

RectTransform& Canvas::rectTransform() const {
    // The one found on awake while it lives and is the first on the object, as GetComponent
    // would find it.
    if (RectTransform* r = rect_.get(); r && !r->destroyPending()) {
        for (auto& owned : gameObject().components()) {
            Component* c = owned.get();
            if (c == r) return *r;
            // Another live rectangle ahead of the kept one ends the walk, and the lookup below
            // decides; rect_ stays as it was.
            if (c->alive() && !c->destroyPending() && ComponentCast<RectTransform>(c)) break;
        }
    }
    return EnsureRectTransform(gameObject());
}

bool Canvas::isRootCanvas() const {
    return rectTransform().parentRect() == nullptr;
}

UiSystem& Canvas::ui() const {
    if (!ui_) ui_ = &engine().Module<UiSystem>();
    return *ui_;
}

float Canvas::scaleFactor() const {
    Vec2 screen = ui().screenSize();
    // The scaler's fields are public and can change without a setter, so each call compares them
    // with the values behind the kept scale.
    if (screen == scaledFor_ && referenceResolution == scaledReference_ &&
        matchWidthOrHeight == scaledMatch_ && screenMatchMode == scaledMode_)
        return scale_;
    scaledFor_ = screen;
    scaledReference_ = referenceResolution;
    scaledMatch_ = matchWidthOrHeight;
    scaledMode_ = screenMatchMode;
    // Stays 1, one unit per pixel, when the reference or the screen has a zero or negative side,
    // which has no usable logarithm.
    scale_ = 1;
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        // For a 2560 x 720 screen and a 1280 x 720 reference, w is 1 and h is 0: Expand gives 1,
        // Shrink gives 2, and a match of 0.5 gives 2^0.5, about 1.41.
        float w = std::log2(screen.x / referenceResolution.x);
        float h = std::log2(screen.y / referenceResolution.y);
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                scale_ = std::exp2(std::min(w, h));
                break;
            case ScreenMatchMode::Shrink:
                scale_ = std::exp2(std::max(w, h));
                break;
            case ScreenMatchMode::MatchWidthOrHeight:
                scale_ = std::exp2(w + (h - w) * Clamp01(matchWidthOrHeight));
                break;
        }
    }
    return scale_;
}

Vec2 Canvas::size() const {
    Vec2 screen = ui().screenSize();
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

void Canvas::ApplyScreen() {
    Vec2 screen = ui().screenSize();
    float s = scaleFactor();
    RectTransform& r = rectTransform();
    const Vec2 half{0.5f, 0.5f};
    // The pivot must be central for the screen centre to be the rectangle's centre. It is written
    // straight to the field, so MarkChanged is called by hand, and just when the value differs.
    if (std::memcmp(&r.pivot_, &half, sizeof(Vec2)) != 0) {
        r.pivot_ = {0.5f, 0.5f};
        transform().MarkChanged();
    }
    Transform& t = transform();
    Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    const Transform* parent = t.parent();
    // Under a parent the local values follow from its world pose and the centre alone: with
    // both as at the last placing and the local values still those it gave, placing again
    // would give them again.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    bool placed = false;
    if (parent) {
        const Vec3 position = parent->position();
        const Quat rotation = parent->rotation();
        const Vec3 scale = parent->lossyScale();
        // The local values are part of the test, so a canvas moved by other code since the last
        // placing is put back.
        placed = placed_.parent == parent && same(placed_.parentPosition, position) &&
                 same(placed_.parentRotation, rotation) && same(placed_.parentScale, scale) &&
                 same(placed_.centre, centre) && same(placed_.localPosition, t.localPosition()) &&
                 same(placed_.localRotation, t.localRotation());
        // The local values are left blank here because they are known only after the setters below
        // have run.
        if (!placed) placed_ = {parent, position, rotation, scale, centre, {}, {}};
    }
    if (parent ? !placed : !(t.localPosition() == centre)) t.SetPosition(centre);
    // The scale is set as a local value, so it is checked by itself and does not depend on the
    // parent's pose.
    if (!(t.localScale() == Vec3{s, s, s})) t.SetLocalScale({s, s, s});
    if (parent ? !placed : !(t.localRotation() == Quat::Identity()))
        t.SetRotation(Quat::Identity());
    if (parent && !placed) {
        // Read back from the transform, not computed, so the bitwise test in the next pass
        // compares like with like.
        placed_.localPosition = t.localPosition();
        placed_.localRotation = t.localRotation();
    }
}

void Canvas::WriteLayoutInputs(Snapshot& s) const {
    // sortingOrder is left out because neither the scale nor the placing reads it.
    s << ui().screenSize() << referenceResolution << matchWidthOrHeight << screenMatchMode
      << renderMode;
    // Below a parent, the canvas is placed in world space: where the parent is decides its
    // local values, and the world values of everything on it.
    if (const Transform* parent = transform().parent())
        s << parent->position() << parent->rotation() << parent->lossyScale();
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    if (auto* ui = engine.FindModule<UiSystem>()) ui->UpdateLayout();
}

}  // namespace platform
