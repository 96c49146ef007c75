#include "platform/ui/ui_system.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

namespace {

/// The UI parts of one object, found in one pass over its components.
struct NodeParts {
    RectTransform* rect = nullptr;
    bool mask = false;
    bool hasGroup = false;
    bool groupResets = false;  // a group with ignoreParentGroups
    float groupAlpha = 1;
    bool groupBlocks = true;
    Graphic* graphics[4] = {};
    int graphicCount = 0;

    explicit NodeParts(const GameObject& o) {
        for (auto& owned : o.components()) {
            Component* c = owned.get();
            if (!c->alive()) continue;
            const std::type_info& t = typeid(*c);
            if (t == typeid(RectTransform)) {
                if (!rect) rect = static_cast<RectTransform*>(c);
            } else if (t == typeid(CanvasGroup)) {
                auto* g = static_cast<CanvasGroup*>(c);
                if (!g->enabled()) continue;
                hasGroup = true;
                groupResets = groupResets || g->ignoreParentGroups;
                groupAlpha *= g->alpha;
                groupBlocks = groupBlocks && g->blocksRaycasts;
            } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
                mask = mask || m->enabled();
            } else if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (graphicCount < 4) graphics[graphicCount++] = g;
            }
        }
    }
};

Rect Bounds(const RectTransform& r) {
    auto c = r.WorldCorners();
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

struct HitWalk {
    Vec2 point;
    Graphic* Visit(Transform& t, bool blocks, bool clipped, const Rect& clip) {
        GameObject& o = t.gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) return nullptr;
        NodeParts parts(o);
        if (parts.rect) parts.rect->Sync();
        if (parts.hasGroup)
            blocks = parts.groupResets ? parts.groupBlocks : blocks && parts.groupBlocks;
        Rect here = clip;
        bool haveBounds = false;
        Rect bounds;
        if (parts.mask && parts.rect) {
            bounds = Bounds(*parts.rect);
            haveBounds = true;
            here = clipped ? clip.Intersect(bounds) : bounds;
            clipped = true;
        }
        if (clipped && !here.Contains(point)) return nullptr;
        const auto& kids = t.children();
        for (size_t i = kids.size(); i-- > 0;)
            if (Graphic* g = Visit(*kids[i], blocks, clipped, here)) return g;
        if (!blocks || !parts.rect) return nullptr;
        for (int i = parts.graphicCount; i-- > 0;) {
            Graphic* g = parts.graphics[i];
            if (!g->raycastTarget || !g->enabled()) continue;
            if (!haveBounds) {
                bounds = Bounds(*parts.rect);
                haveBounds = true;
            }
            if (bounds.Contains(point)) return g;
        }
        return nullptr;
    }
};

struct DrawWalk {
    Canvas* canvas;
    std::vector<UiDrawItem>& out;
    void Visit(Transform& t, float alpha, bool clipped, const Rect& clip) {
        GameObject& o = t.gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) return;
        NodeParts parts(o);
        if (parts.rect) parts.rect->Sync();
        if (parts.hasGroup) alpha = parts.groupResets ? parts.groupAlpha : alpha * parts.groupAlpha;
        Rect bounds;
        if (parts.rect) bounds = Bounds(*parts.rect);
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* g = parts.graphics[i];
            if (!g->enabled() || !parts.rect) continue;
            out.push_back({g, canvas, bounds, clip, clipped, alpha});
        }
        Rect here = clip;
        if (parts.mask && parts.rect) {
            here = clipped ? clip.Intersect(bounds) : bounds;
            clipped = true;
        }
        for (Transform* child : t.children())
            Visit(*child, alpha, clipped, here);
    }
};

void LayoutVisit(Transform& t) {
    GameObject& o = t.gameObject();
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    if (auto* r = o.GetComponent<RectTransform>()) r->Sync();
    if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) g->Arrange();
    for (Transform* child : t.children())
        LayoutVisit(*child);
    if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled()) s->Clamp();
}

template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(GameObject& o) {
    std::vector<std::pair<Component*, H*>> out;
    if (!o.alive() || !o.activeInHierarchy()) return out;
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) out.emplace_back(c, h);
    }
    return out;
}

template <class H>
GameObject* FindHandlerUp(GameObject* start) {
    for (GameObject* o = start; o;) {
        if (!HandlersOn<H>(*o).empty()) return o;
        Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
void Execute(Engine& engine, GameObject* o, F&& f) {
    if (!o) return;
    for (auto [component, handler] : HandlersOn<H>(*o)) {
        if (!component->alive()) continue;
        try {
            f(*handler);
        } catch (const std::exception& e) {
            engine.ReportException(component, e.what());
        } catch (...) {
            engine.ReportException(component, "unknown exception");
        }
    }
}

std::vector<Ref<GameObject>> ChainUp(GameObject* start) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o = start; o;) {
        out.push_back(RefTo(*o));
        Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return out;
}

}  // namespace

GameObject* UiHit::object() const {
    return graphic ? &graphic->gameObject() : nullptr;
}

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

struct UiSystem::Pointer {
    bool pressed = false;
    bool known = false;
    Vec2 position;
    Vec2 pressPosition;
    std::vector<Ref<GameObject>> hovered;  // the hit object and its parents
    Ref<GameObject> pressObject;
    Ref<GameObject> dragObject;
    bool dragging = false;
    bool eligibleForClick = false;
};

UiSystem::UiSystem(Engine& engine) : EngineModule(engine) {
    engine.Module<Input>();  // sampled before the UI reads the pointer
}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vec2 pixels) {
    screenSize_ = {std::max(1.f, pixels.x), std::max(1.f, pixels.y)};
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->alive() && c->isActiveAndEnabled() && !c->gameObject().destroyPending() &&
            c->renderMode != Canvas::RenderMode::WorldSpace && c->isRootCanvas())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<UiDrawItem> UiSystem::DrawList() {
    std::vector<UiDrawItem> out;
    for (Canvas* c : RootCanvases()) {
        DrawWalk walk{c, out};
        walk.Visit(c->transform(), 1, false, {});
    }
    return out;
}

UiHit UiSystem::Raycast(Vec2 screenPoint) {
    auto canvases = RootCanvases();
    HitWalk walk{screenPoint};
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = walk.Visit(canvases[i]->transform(), true, false, {})) return {g};
    return {};
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases())
        LayoutVisit(c->transform());
}

UiSystem::Pointer& UiSystem::PointerState(int id) {
    auto& p = pointers_[id];
    if (!p) p = std::make_unique<Pointer>();
    return *p;
}

GameObject* UiSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second->pressObject.get();
}

void UiSystem::PointerUpdate(int pointerId, Vec2 screenPoint, bool pressed) {
    Dispatch(pointerId, PointerState(pointerId), screenPoint, pressed);
}

void UiSystem::ReleasePointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = *it->second;
    Engine& e = engine();
    PointerEventData data{pointerId, p.position, {}, p.pressPosition, nullptr, p.dragging};
    if (p.pressed) {
        Execute<PointerUpHandler>(e, p.pressObject.get(),
                                  [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        if (p.dragging)
            Execute<DragHandler>(e, p.dragObject.get(), [&](DragHandler& h) { h.OnEndDrag(data); });
    }
    for (auto& ref : p.hovered)
        Execute<PointerExitHandler>(e, ref.get(),
                                    [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    pointers_.erase(pointerId);
}

void UiSystem::Dispatch(int pointerId, Pointer& p, Vec2 position, bool pressed) {
    Engine& e = engine();
    GameObject* over = Raycast(position).object();
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.delta = p.known ? position - p.position : Vec2{};
    data.pressPosition = p.pressPosition;
    data.hovered = over;
    data.dragging = p.dragging;

    // Enter and exit: objects left, deepest first, then objects entered, deepest first.
    std::vector<Ref<GameObject>> chain = ChainUp(over);
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* o) {
        for (auto& r : list)
            if (r.get() == o) return true;
        return false;
    };
    for (auto& old : p.hovered)
        if (GameObject* o = old.get(); o && !contains(chain, o))
            Execute<PointerExitHandler>(e, o,
                                        [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    std::vector<Ref<GameObject>> before = std::move(p.hovered);
    p.hovered = chain;
    for (auto& now : chain)
        if (GameObject* o = now.get(); o && !contains(before, o))
            Execute<PointerEnterHandler>(e, o,
                                         [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });

    if (pressed && !p.pressed) {
        p.pressPosition = data.pressPosition = position;
        GameObject* down = FindHandlerUp<PointerDownHandler>(over);
        Execute<PointerDownHandler>(e, down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
        GameObject* target = down ? down : FindHandlerUp<PointerClickHandler>(over);
        p.pressObject = RefTo(target);
        p.dragObject = RefTo(FindHandlerUp<DragHandler>(over));
        p.dragging = false;
        p.eligibleForClick = true;
        if (InputField* f = focusedField(); f && &f->gameObject() != target) SetFocus(nullptr);
    } else if (pressed && p.pressed) {
        GameObject* dragObject = p.dragObject.get();
        if (dragObject && !p.dragging && (position - p.pressPosition).Length() >= dragThreshold) {
            p.dragging = data.dragging = true;
            Execute<DragHandler>(e, dragObject, [&](DragHandler& h) { h.OnBeginDrag(data); });
            if (GameObject* press = p.pressObject.get(); press && press != dragObject) {
                Execute<PointerUpHandler>(e, press,
                                          [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                p.eligibleForClick = false;
                p.pressObject.reset();
            }
        }
        if (p.dragging && (data.delta.x != 0 || data.delta.y != 0))
            Execute<DragHandler>(e, p.dragObject.get(), [&](DragHandler& h) { h.OnDrag(data); });
    } else if (!pressed && p.pressed) {
        GameObject* press = p.pressObject.get();
        Execute<PointerUpHandler>(e, press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        if (press && p.eligibleForClick && FindHandlerUp<PointerClickHandler>(over) == press)
            Execute<PointerClickHandler>(e, press,
                                         [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        if (p.dragging)
            Execute<DragHandler>(e, p.dragObject.get(), [&](DragHandler& h) { h.OnEndDrag(data); });
        p.pressObject.reset();
        p.dragObject.reset();
        p.dragging = false;
        p.eligibleForClick = false;
    }
    p.pressed = pressed;
    p.position = position;
    p.known = true;
}

InputField* UiSystem::focusedField() const {
    return focused_.get();
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    focused_ = RefTo(field);
    if (old) old->EndEdit();
}

void UiSystem::TypeText(std::string_view text) {
    if (InputField* f = focused_.get(); f && !text.empty()) f->Type(text);
}

void UiSystem::SubmitText() {
    if (InputField* f = focused_.get()) {
        focused_.reset();
        f->EndEdit();
    }
}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input && followInputPointer) {
        Input& in = engine().Module<Input>();
        if (in.pointerPresent()) {
            PointerUpdate(0, in.pointerPosition(), in.pointerHeld());
        } else if (auto it = pointers_.find(0); it != pointers_.end()) {
            // A lifted finger releases (and may click) where it was, then leaves.
            if (it->second->pressed) PointerUpdate(0, in.pointerPosition(), false);
            ReleasePointer(0);
        }
        TypeText(in.typedText());
    } else if (phase == FramePhase::AfterLateUpdate) {
        UpdateLayout();
    }
}

void UiSystem::OnShutdown() {
    pointers_.clear();
    canvases_.clear();
    focused_.reset();
}

}  // namespace platform
