#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Canvas::Fields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Awake() {
    RectTransform& r = EnsureRectTransform(gameObject());
    r.canvas_ = RefTo(*this);
    r.SyncChain();
}

void Canvas::OnEnable() {
    engine().Module<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = engine().FindModule<UiSystem>()) ui->Unregister(*this);
}

RectTransform& Canvas::rectTransform() const {
    return EnsureRectTransform(gameObject());
}

bool Canvas::isRootCanvas() const {
    return rectTransform().parentRect() == nullptr;
}

float Canvas::scaleFactor() const {
    Vec2 screen = engine().Module<UiSystem>().screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * Clamp01(matchWidthOrHeight));
}

Vec2 Canvas::size() const {
    Vec2 screen = engine().Module<UiSystem>().screenSize();
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

void Canvas::ApplyScreen() {
    Vec2 screen = engine().Module<UiSystem>().screenSize();
    float s = scaleFactor();
    rectTransform().pivot_ = {0.5f, 0.5f};
    Transform& t = transform();
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    t.SetLocalScale({s, s, s});
    t.SetRotation(Quat::Identity());
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    if (auto* ui = engine.FindModule<UiSystem>()) ui->UpdateLayout();
}

}  // namespace platform
