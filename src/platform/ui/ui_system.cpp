/*
 * Runs the UI on the object trees below the registered canvases: it lays out rectangles, lists
 * what to draw, finds what is under a point and turns pointer positions into handler calls. The
 * layout, draw and hit walks share NodeParts, which sorts an object's components by kind, and
 * stacks kept from walk to walk. OnPhase feeds the pointers and typed text in the input phase and
 * lays out after the late update. Dispatch compares each update with what the Pointer of that id
 * remembers to tell enter, exit, press, drag and click apart. Handlers may destroy objects, so
 * remembered objects are held as Ref.
 */
#include "platform/ui/ui_system.h"
#include "platform/core/inline_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "platform/camera/screen.h"
#include "platform/core/pointer_table.h"
#include "platform/engine/component_registry.h"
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

// The parts the walks act on; NodeParts skips Other. A new kind needs a cast in ComponentKinds::Of
// and a case in NodeParts.
enum class Kind : uint8_t { Rect, Group, Mask, Graphic, Fitter, Layout, Scroll, Other };

}  // namespace

/// What each component type is to the walks, learnt once per type: the walks visit every UI
/// object several times a frame, and a cast per component and visit adds up.
struct ComponentKinds {
    PointerTable<Kind> known;
    // The first cast that succeeds decides, so the order matters for a type that matches several.
    // Later components of the same type are answered from the table.
    Kind Of(const Component& c) {
        const ComponentType* type = &c.type();
        if (const Kind* known_kind = known.Find(type)) return *known_kind;
        Kind k = Kind::Other;
        if (dynamic_cast<const RectTransform*>(&c))
            k = Kind::Rect;
        else if (dynamic_cast<const CanvasGroup*>(&c))
            k = Kind::Group;
        else if (dynamic_cast<const RectMask2D*>(&c))
            k = Kind::Mask;
        else if (dynamic_cast<const Graphic*>(&c))
            k = Kind::Graphic;
        else if (dynamic_cast<const ContentSizeFitter*>(&c))
            k = Kind::Fitter;
        else if (dynamic_cast<const LayoutGroup*>(&c))
            k = Kind::Layout;
        else if (dynamic_cast<const ScrollRect*>(&c))
            k = Kind::Scroll;
        // Other is stored as well, so types the UI has no use for also pay for the casts just
        // once.
        known.Set(type, k);
        return k;
    }
};

namespace {

/// The UI parts of one object, found in one pass over its components.
struct NodeParts {
    RectTransform* rect = nullptr;
    bool mask = false;
    bool hasGroup = false;
    bool groupResets = false;  // a group with ignoreParentGroups
    float groupAlpha = 1;
    bool groupBlocks = true;
    // At most four graphics of an object are kept; the draw and hit walks do not see further ones.
    Graphic* graphics[4] = {};
    int graphicCount = 0;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* layout = nullptr;
    ScrollRect* scroll = nullptr;

    NodeParts(const GameObject& o, ComponentKinds& kinds) {
        for (auto& owned : o.components()) {
            Component* c = owned.get();
            // A component that is no longer alive may still be in the list.
            if (!c->alive()) continue;
            switch (kinds.Of(*c)) {
                case Kind::Rect:
                    // The static casts in this switch rest on Kind, which a dynamic cast
                    // established for the type. The first rectangle found is kept.
                    if (!rect) rect = static_cast<RectTransform*>(c);
                    break;
                case Kind::Group: {
                    auto* g = static_cast<CanvasGroup*>(c);
                    // A disabled group counts as absent, so it neither fades, blocks nor resets.
                    if (!g->enabled()) break;
                    hasGroup = true;
                    groupResets = groupResets || g->ignoreParentGroups;
                    // Several groups on one object combine: alphas of 0.5 and 0.5 give 0.25, and
                    // one that does not block raycasts is enough to turn blocking off.
                    groupAlpha *= g->alpha;
                    groupBlocks = groupBlocks && g->blocksRaycasts;
                    break;
                }
                case Kind::Mask:
                    mask = mask || c->enabled();
                    break;
                case Kind::Graphic:
                    // Disabled graphics are kept too and take up a slot; the walks test enabled()
                    // themselves.
                    if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(c);
                    break;
                case Kind::Fitter:
                    if (!fitter && c->enabled()) fitter = static_cast<ContentSizeFitter*>(c);
                    break;
                case Kind::Layout:
                    if (!layout && c->enabled()) layout = static_cast<LayoutGroup*>(c);
                    break;
                case Kind::Scroll:
                    if (!scroll && c->enabled()) scroll = static_cast<ScrollRect*>(c);
                    break;
                case Kind::Other:
                    break;
            }
        }
    }
};

/// A world pose, composed parent to child as Transform does.
struct Pose {
    Vec3 p;
    Quat q;
    Vec3 s;
    // Lets Child and Bounds skip the quaternion work while nothing from the root down is rotated.
    bool rotated;

    static Pose Of(const Transform& t) {
        Quat q = t.rotation();
        return {t.position(), q, t.lossyScale(), !(q == Quat::Identity())};
    }
    // The parent's scale applies to the child's offset before the parent's rotation does. With a
    // parent at x = 100 and scale 2, a child at local x = 10 and scale 0.5 lands at 120 with scale
    // 1.
    Pose Child(const Transform& t) const {
        Vec3 local = Scale(s, t.localPosition());
        Quat lq = t.localRotation();
        bool childRotated = !(lq == Quat::Identity());
        return {p + (rotated ? q * local : local), childRotated ? q * lq : q,
                Scale(s, t.localScale()), rotated || childRotated};
    }
    /// Screen bounds of `r` (a rect in the pose's own space).
    Rect Bounds(const Rect& r) const {
        // Without rotation two corners are enough. The min and max are needed for negative scales:
        // x from 0 to 50 at p.x = 100 and scale -1 gives 100 and 50, stored as 50 to 100.
        if (!rotated) {
            float x0 = p.x + r.xMin() * s.x, x1 = p.x + r.xMax() * s.x;
            float y0 = p.y + r.yMin() * s.y, y1 = p.y + r.yMax() * s.y;
            return Rect::FromMinMax({std::min(x0, x1), std::min(y0, y1)},
                                    {std::max(x0, x1), std::max(y0, y1)});
        }
        // Once rotated, any of the four corners may be the outermost. The infinite start values
        // make the first corner set both ends. The result is the upright box around the turned
        // rectangle, so it can be larger than the rectangle.
        Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (Vec2 c : {r.min(), r.max(), Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMin()}}) {
            Vec3 w = p + q * Vec3{c.x * s.x, c.y * s.y, 0};
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
        return Rect::FromMinMax(lo, hi);
    }
};

/// What a walk knows about the parent of the node it visits.
struct Parent {
    Pose pose;
    const RectTransform* rect = nullptr;
    Vec2 size;
};

/// Syncs the node's rectangle and gives what its children need; `bounds` gets its screen rect.
Parent Enter(Transform& t, const Parent& parent, const NodeParts& parts, bool root, Rect* bounds) {
    // Without a RectTransform, `rect` stays null and `size` keeps its default, but the pose is
    // still worked out so that children further down are placed correctly.
    Parent here;
    if (parts.rect) {
        // A root has no parent rectangle to be laid out in, so null is passed for it.
        here.size = parts.rect->SyncUnder(root ? nullptr : parent.rect, parent.size);
        here.rect = parts.rect;
    }
    here.pose = root ? Pose::Of(t) : parent.pose.Child(t);
    if (bounds && parts.rect) {
        // The pivot is the origin of the object's own space: a size of 100 by 40 with pivot (0.5,
        // 0.5) spans -50 to 50 and -20 to 20.
        Vec2 piv = parts.rect->pivot();
        *bounds = here.pose.Bounds(
            {-piv.x * here.size.x, -piv.y * here.size.y, here.size.x, here.size.y});
    }
    return here;
}

// The walks below are loops with their own stacks, never recursion: a UI tree may be any number
// of levels deep. Each visits in the order a recursive walk would.

struct HitLevel {
    Transform* t;
    Parent here;
    NodeParts parts;
    Rect bounds;
    // What the canvas groups down to this node decided: false keeps its own graphics from being
    // hit, while its children are still tried.
    bool blocks;
    bool clipped;
    // The overlap of the masks down to this node, its own included; it has meaning only when
    // `clipped` is true.
    Rect inside;
    size_t next;  // children still to try, counting down
};

// A node waiting to be drawn, with all that it inherits from above, since its parent has already
// left the stack when it is visited.
struct DrawPending {
    Transform* t;
    Parent parent;
    bool root;
    float alpha;
    bool clipped;
    Rect clip;
    bool blocks;
    // Index in the hit list's clips of the innermost mask above, or -1 for none.
    int hitClip;
};

// Either a node to lay out or, with `clamp` set and `t` null, a scroll view to clamp.
struct LayoutPending {
    Transform* t;
    const RectTransform* parentRect;
    Vec2 parentSize;
    bool root;
    ScrollRect* clamp;  // set: not a node, the clamp after a node's children
    bool all;           // a parent was marked: lay out this node and all below it
};

/// A walk's list in storage the UI system keeps for walks of its kind, so a frame's walks do
/// not allocate; a walk started inside another (from a listener) gets storage of its own.
template <class T>
class BorrowedStack {
public:
    // The swap leaves the spare empty, so a walk started inside this one finds no storage to share
    // and grows its own.
    explicit BorrowedStack(std::vector<T>& spare) : spare_(spare) { items.swap(spare_); }
    ~BorrowedStack() {
        items.clear();
        // Clearing keeps the capacity, and the larger storage is the one kept. If a nested walk
        // left room for 8 and this one has 64, the 64 go back.
        if (items.capacity() >= spare_.capacity()) items.swap(spare_);
    }
    BorrowedStack(const BorrowedStack&) = delete;
    BorrowedStack& operator=(const BorrowedStack&) = delete;
    std::vector<T> items;

private:
    std::vector<T>& spare_;
};

}  // namespace

// One spare list for each use, so that the list of canvases can stay borrowed while a walk over
// one of them borrows its own.
struct WalkStacks {
    std::vector<Canvas*> roots;
    std::vector<HitLevel> hit;
    std::vector<DrawPending> draw;
    std::vector<LayoutPending> layout;
};

namespace {

struct HitWalk {
    Vec2 point;
    ComponentKinds& kinds;
    WalkStacks& stacks;

    /// The topmost raycast target under the point: children last to first before their parent.
    Graphic* Visit(Transform& top, const Parent& parent, bool root, bool blocks, bool clipped,
                   const Rect& clip) {
        BorrowedStack<HitLevel> borrowed(stacks.hit);
        std::vector<HitLevel>& stack = borrowed.items;
        // Pushes a node if it can matter for the point. Returning without a push drops the node
        // and its whole subtree.
        auto enter = [&](Transform& t, Parent above, bool isRoot, bool blocking, bool clipping,
                         Rect within) {
            GameObject& o = t.gameObject();
            if (!o.activeInHierarchy() || o.destroyPending()) return;
            NodeParts parts(o, kinds);
            Rect bounds;
            Parent here = Enter(t, above, parts, isRoot, &bounds);
            // A group that ignores its parents replaces the inherited answer, otherwise both must
            // block. A node that does not block is still entered, because a group below may reset
            // the answer.
            if (parts.hasGroup)
                blocking = parts.groupResets ? parts.groupBlocks : blocking && parts.groupBlocks;
            Rect inside = within;
            if (parts.mask && parts.rect) {
                inside = clipping ? within.Intersect(bounds) : bounds;
                clipping = true;
            }
            // Only masks cut off a subtree. The node's own bounds must not, as children may lie
            // outside their parent's rectangle.
            if (clipping && !inside.Contains(point)) return;
            stack.push_back(
                {&t, here, parts, bounds, blocking, clipping, inside, t.children().size()});
        };
        enter(top, parent, root, blocks, clipped, clip);
        while (!stack.empty()) {
            HitLevel& level = stack.back();
            // The count falls to zero before the node itself is judged, so the last child and all
            // below it come first.
            if (level.next > 0) {
                Transform& kid = *level.t->children()[--level.next];
                // Copies: entering grows the stack, which may move `level`.
                enter(kid, Parent(level.here), false, level.blocks, level.clipped,
                      Rect(level.inside));
                continue;
            }
            // Moved out, since the pop destroys the entry.
            HitLevel done = std::move(level);
            stack.pop_back();
            if (!done.blocks || !done.parts.rect || !done.bounds.Contains(point)) continue;
            // Among graphics on one object the last is on top, so it is asked first.
            for (int i = done.parts.graphicCount; i-- > 0;) {
                Graphic* g = done.parts.graphics[i];
                if (g->raycastTarget && g->enabled()) return g;
            }
        }
        return nullptr;
    }
};

struct DrawWalk {
    Canvas* canvas;
    std::vector<UiDrawItem>& out;
    ComponentKinds& kinds;
    WalkStacks& stacks;
    /// Also gathers the raycast targets, in draw order (the reverse of the order HitWalk tries
    /// them), each with the masks HitWalk would test the point against on its way down.
    std::vector<UiHitList::Clip>* clips = nullptr;
    // Set together with `clips` or not at all; null leaves out the hit gathering.
    std::vector<UiHitList::Entry>* hits = nullptr;

    /// Parents before children, children first to last.
    void Visit(Transform& top, const Parent& parent, bool root, float alpha, bool clipped,
               const Rect& clip) {
        BorrowedStack<DrawPending> borrowed(stacks.draw);
        std::vector<DrawPending>& stack = borrowed.items;
        stack.push_back({&top, parent, root, alpha, clipped, clip, true, -1});
        while (!stack.empty()) {
            DrawPending n = std::move(stack.back());
            stack.pop_back();
            GameObject& o = n.t->gameObject();
            if (!o.activeInHierarchy() || o.destroyPending()) continue;
            NodeParts parts(o, kinds);
            Rect bounds;
            Parent here = Enter(*n.t, n.parent, parts, n.root, &bounds);
            float a = n.alpha;
            // A group that ignores its parents starts afresh: below an alpha of 0.5, a group of
            // 0.8 gives 0.4, or 0.8 when it resets.
            if (parts.hasGroup) a = parts.groupResets ? parts.groupAlpha : a * parts.groupAlpha;
            // Graphics are drawn with the clip from above. A mask on this same object is applied
            // below, for its children only.
            if (parts.rect)
                for (int i = 0; i < parts.graphicCount; ++i)
                    if (parts.graphics[i]->enabled())
                        out.push_back({parts.graphics[i], canvas, bounds, n.clip, n.clipped, a});
            Rect inside = n.clip;
            bool clipping = n.clipped;
            if (parts.mask && parts.rect) {
                inside = clipping ? n.clip.Intersect(bounds) : bounds;
                clipping = true;
            }
            bool blocks = n.blocks;
            int hitClip = n.hitClip;
            if (hits) {
                if (parts.hasGroup)
                    blocks = parts.groupResets ? parts.groupBlocks : blocks && parts.groupBlocks;
                if (parts.mask && parts.rect) {
                    // Each mask points to the one outside it: an outer mask stored as 0 has outer
                    // -1, and a mask within it is stored as 1 with outer 0. UiHitList::At follows
                    // that chain.
                    clips->push_back({inside, hitClip});
                    hitClip = static_cast<int>(clips->size()) - 1;
                }
                // One entry per node is enough: its graphics share the bounds and the object, and
                // the search from the end finds the one HitWalk would return.
                if (blocks && parts.rect)
                    for (int i = parts.graphicCount; i-- > 0;) {
                        Graphic* g = parts.graphics[i];
                        if (g->raycastTarget && g->enabled()) {
                            hits->push_back({bounds, g, hitClip});
                            break;
                        }
                    }
            }
            // Pushed last to first, so that the first child comes off the stack first and is drawn
            // beneath its later siblings.
            const auto& kids = n.t->children();
            for (size_t i = kids.size(); i-- > 0;)
                stack.push_back({kids[i], here, false, a, clipping, inside, blocks, hitClip});
        }
    }
};

struct LayoutWalk {
    ComponentKinds& kinds;
    WalkStacks& stacks;
    /// Only what the change marks call for (clearing them); otherwise every node.
    bool changedOnly;

    /// Parents before children; a scroll view clamps once its children are laid out. The marks
    /// of a node are read when the walk reaches it, so a change made earlier in the same pass
    /// (a scroll view's listener) is laid out in this pass, as a full walk would.
    void Visit(Transform& top) {
        BorrowedStack<LayoutPending> borrowed(stacks.layout);
        std::vector<LayoutPending>& stack = borrowed.items;
        // A full walk starts with `all` set, which is handed down to each node; a walk by marks
        // starts without it.
        stack.push_back({&top, nullptr, {}, true, nullptr, !changedOnly});
        while (!stack.empty()) {
            LayoutPending n = stack.back();
            stack.pop_back();
            if (n.clamp) {
                n.clamp->Clamp();
                continue;
            }
            Transform& t = *n.t;
            bool all = n.all;
            if (changedOnly) {
                // A marked node takes its whole subtree with it, because children are laid out
                // from its rectangle.
                all = all || t.changed();
                // Read before the marks are cleared, or the walk would not know that it has to go
                // further down.
                const bool below = t.changedBelow();
                // Cleared before the node is laid out, so a mark set by something that runs later
                // in the pass is not lost.
                t.ClearChangeMarks();
                t.SetWatched(true);
                if (!all && !below) continue;  // nothing here or below changed
            }
            GameObject& o = t.gameObject();
            if (!o.activeInHierarchy() || o.destroyPending()) continue;
            NodeParts parts(o, kinds);
            const RectTransform* under = n.root ? nullptr : n.parentRect;
            Vec2 size;
            // A fitter, layout group or scroll view is run again even when only something below it
            // changed, as its result can depend on its children.
            if (all || parts.fitter || parts.layout || parts.scroll) {
                if (parts.rect) size = parts.rect->SyncUnder(under, n.parentSize);
                if (parts.fitter && parts.rect) {
                    // Fit may change the rectangle, so it is synced once more; otherwise the
                    // children would be laid out in the old size.
                    parts.fitter->Fit();
                    size = parts.rect->SyncUnder(under, n.parentSize);
                }
                // Runs before the children are visited, so they are synced in the places it gave
                // them.
                if (parts.layout) parts.layout->Arrange();
                // Pushed before the children, so it comes off after them and all below them: with
                // children A and B the order is A's subtree, B's subtree, then the clamp.
                if (parts.scroll)
                    stack.push_back({nullptr, nullptr, {}, false, parts.scroll, false});
            } else if (parts.rect) {
                // Unchanged itself: laying it out again would change nothing.
                size = parts.rect->SizeUnder(under, n.parentSize);
            }
            const auto& kids = t.children();
            for (size_t i = kids.size(); i-- > 0;)
                stack.push_back({kids[i], parts.rect, size, false, nullptr, all});
        }
    }
};

/// What a full layout pass may change on the nodes below a canvas.
struct LayoutState {
    // One node's local pose and rectangle settings. CheckLayout takes them before and after a full
    // pass and compares them pairwise.
    struct Node {
        const Transform* t;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec2 values[5];
        bool operator==(const Node& o) const {
            // Compares bits, not values with a tolerance, so the smallest change shows and a NaN
            // equals itself.
            return t == o.t && std::memcmp(&position, &o.position, sizeof(Vec3)) == 0 &&
                   std::memcmp(&rotation, &o.rotation, sizeof(Quat)) == 0 &&
                   std::memcmp(&scale, &o.scale, sizeof(Vec3)) == 0 &&
                   std::memcmp(values, o.values, sizeof(values)) == 0;
        }
    };
    std::vector<Node> nodes;

    // Visits the tree in a fixed order, so two snapshots of an unchanged tree line up index by
    // index. Inactive objects are included.
    explicit LayoutState(const Transform& top) {
        std::vector<const Transform*> stack{&top};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            Node n{t, t->localPosition(), t->localRotation(), t->localScale(), {}};
            if (auto* r = t->gameObject().GetComponent<RectTransform>())
                n.values[0] = r->anchorMin(), n.values[1] = r->anchorMax(),
                n.values[2] = r->pivot(), n.values[3] = r->anchoredPosition(),
                n.values[4] = r->sizeDelta();
            nodes.push_back(n);
            for (const Transform* c : t->children())
                stack.push_back(c);
        }
    }
};

// Lists the handlers before any of them runs, since a handler may add or remove components. Each
// comes with its component, which Execute needs to check that it is alive and to name it to
// Guarded.
template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(GameObject& o) {
    std::vector<std::pair<Component*, H*>> out;
    if (!o.alive() || !o.activeInHierarchy()) return out;
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (H* h = ComponentCast<H>(c)) out.emplace_back(c, h);
    }
    return out;
}

// Finds the nearest object, from `start` upwards, with a live and enabled handler: a press on a
// label reaches the button around it. A disabled handler is passed over in favour of one higher
// up. Null when there is none.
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
    for (auto entry : HandlersOn<H>(*o)) {
        auto* handler = entry.second;  // clang cannot capture a structured binding
        // An earlier handler on the same object may have destroyed this one.
        if (!entry.first->alive()) continue;
        // Each handler is guarded by itself, so that one that throws does not keep the rest from
        // running.
        engine.Guarded(entry.first, [&] { f(*handler); });
    }
}

// Starts at `start` and ends at the root; empty for null. Holds Refs because handlers run while
// the list is in use.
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
    // Names gathered leaf first, then joined root first into one buffer.
    InlineList<const std::string*, 64> names;
    size_t length = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        names.push_back(&t->gameObject().name());
        // One extra per name for the slash, which is one more than needed: Canvas/Panel counts 7 +
        // 6 = 13 for 12 characters.
        length += names.back()->size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (size_t i = names.size(); i-- > 0;) {
        path += *names[i];
        // No slash after the leaf, which is index 0.
        if (i > 0) path += '/';
    }
    return path;
}

struct UiSystem::Pointer {
    // The state after the last update. Dispatch tells a press, a hold and a release apart by
    // comparing it with the new one.
    bool pressed = false;
    // False until the first update has finished, so that the first delta is zero and not measured
    // from a position never set.
    bool known = false;
    Vec2 position;
    Vec2 pressPosition;
    std::vector<Ref<GameObject>> hovered;  // the hit object and its parents
    // Gets the pointer up and perhaps the click; cleared early when a drag goes to another object.
    Ref<GameObject> pressObject;
    // Chosen at the press and kept until the release, even when the pointer moves off it.
    Ref<GameObject> dragObject;
    bool dragging = false;
    bool eligibleForClick = false;
};

UiSystem::UiSystem(Engine& engine)
    : EngineModule(engine),
      kinds_(std::make_unique<ComponentKinds>()),
      stacks_(std::make_unique<WalkStacks>()) {
    engine.Module<Input>();  // sampled before the UI reads the pointer
}

UiSystem::~UiSystem() = default;

Vec2 UiSystem::screenSize() const {
    if (!screen_) screen_ = &engine().Module<Screen>();
    const Screen& screen = *screen_;
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

// A canvas is listed once. The order of the list matters, as it settles which of two equal sorting
// orders comes first.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    ListRootCanvases(out);
    return out;
}

// Keeps canvases that are live, enabled, at the root and drawn on the screen, lowest sorting order
// first. Orders of 0, 5, 0 become the first 0, the second 0, then 5. `out` is cleared first, so
// its storage can be reused.
void UiSystem::ListRootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    out.reserve(canvases_.size());
    for (Canvas* c : canvases_)
        if (c->alive() && c->isActiveAndEnabled() && !c->gameObject().destroyPending() &&
            c->renderMode != Canvas::RenderMode::WorldSpace && c->isRootCanvas())
            out.push_back(c);
    // Stable: equal orders stay in enable order. An insertion sort, as there are a few.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

// Walks the root canvases from bottom to top. When `hits` is given it is emptied and filled in the
// same walk. Only its entries are reversed at the end; the clips keep their order because entries
// refer to them by index.
std::vector<UiDrawItem> UiSystem::DrawList(UiHitList* hits) {
    std::vector<UiDrawItem> out;
    if (hits) *hits = {};
    BorrowedStack<Canvas*> roots(stacks_->roots);
    ListRootCanvases(roots.items);
    for (Canvas* c : roots.items) {
        DrawWalk walk{c, out, *kinds_, *stacks_};
        if (hits) {
            walk.clips = &hits->clips_;
            walk.hits = &hits->entries_;
        }
        walk.Visit(c->transform(), {}, true, 1, false, {});
    }
    // Drawn last is hit first.
    if (hits) std::reverse(hits->entries_.begin(), hits->entries_.end());
    return out;
}

// Starts with the canvas drawn last, so the first graphic found is the topmost and the canvases
// beneath need no walk.
UiHit UiSystem::Raycast(Vec2 screenPoint) {
    BorrowedStack<Canvas*> roots(stacks_->roots);
    std::vector<Canvas*>& canvases = roots.items;
    ListRootCanvases(canvases);
    HitWalk walk{screenPoint, *kinds_, *stacks_};
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = walk.Visit(canvases[i]->transform(), {}, true, true, false, {}))
            return {g};
    return {};
}

// Answers for the moment it was gathered; objects moved afterwards call for a new list. The draw
// items are thrown away.
UiHitList UiSystem::HitList() {
    UiHitList list;
    DrawList(&list);
    return list;
}

// Entries are stored topmost first, so the first that holds the point wins. The point must also
// lie in each mask around the graphic, from the innermost out until the index is -1.
UiHit UiHitList::At(Vec2 screenPoint) const {
    for (const Entry& e : entries_) {
        if (!e.bounds.Contains(screenPoint)) continue;
        bool inside = true;
        for (int c = e.clip; c >= 0 && inside; c = clips_[static_cast<size_t>(c)].outer)
            inside = clips_[static_cast<size_t>(c)].inside.Contains(screenPoint);
        if (inside) return {e.graphic};
    }
    return {};
}

void UiSystem::UpdateLayout() {
    if (layoutEverything) {
        UpdateLayoutFully();
        return;
    }
    // Turns changes in the watched inputs into marks, which must happen before the walks read
    // them.
    for (auto& [component, inputs] : layoutInputs_)
        if (inputs->LayoutInputsChanged()) component->transform().MarkChanged();
    // Tells which canvases missed the last pass. If the counter goes from 7 to 8, a canvas walked
    // now stores 8, which is `previous` in the next pass; one that was not walked holds an older
    // number then and is marked whole.
    const uint64_t previous = layoutPass_++;
    LayoutWalk walk{*kinds_, *stacks_, true};
    BorrowedStack<Canvas*> roots(stacks_->roots);
    ListRootCanvases(roots.items);
    for (Canvas* c : roots.items) {
        Transform& t = c->transform();
        // A canvas the last pass did not walk (enabled, shown, made a root since) is laid out
        // whole, as is one whose screen or scaler changed.
        if (c->LayoutInputsChanged() || c->laidOutInPass_ != previous) t.MarkChanged();
        c->laidOutInPass_ = layoutPass_;
        walk.Visit(t);
        // Marks left after the walk mean that something changed during it and waits for the next
        // pass, so a full layout could rightly differ.
        if (checkLayout && !t.changed() && !t.changedBelow()) CheckLayout(*c);
    }
}

// Neither reads nor clears the change marks and leaves the pass counter alone, so a later pass by
// marks still sees what was marked.
void UiSystem::UpdateLayoutFully() {
    LayoutWalk walk{*kinds_, *stacks_, false};
    for (Canvas* c : RootCanvases())
        walk.Visit(c->transform());
}

// Lays the canvas out in full after a pass by marks. A node that moves shows that its change was
// not marked, and the program stops with the path of that node.
void UiSystem::CheckLayout(Canvas& canvas) {
    const LayoutState before(canvas.transform());
    LayoutWalk{*kinds_, *stacks_, false}.Visit(canvas.transform());
    const LayoutState after(canvas.transform());
    for (size_t i = 0; i < before.nodes.size() && i < after.nodes.size(); ++i)
        if (!(before.nodes[i] == after.nodes[i])) {
            std::fprintf(stderr,
                         "UI layout: '%s' changed in a full layout after a pass that left it "
                         "unmarked (a change the marks missed)\n",
                         ObjectPath(before.nodes[i].t->gameObject()).c_str());
            std::abort();
        }
}

// Marks the component even if it is watched already, but keeps one entry for it. The entry holds
// plain pointers, so UnwatchLayoutInputs has to be called before either of them goes away.
void UiSystem::WatchLayoutInputs(Component& component, LayoutInputs& inputs) {
    component.transform().MarkChanged();
    for (auto& entry : layoutInputs_)
        if (entry.first == &component) return;
    layoutInputs_.emplace_back(&component, &inputs);
}

void UiSystem::UnwatchLayoutInputs(Component& component) {
    component.transform().MarkChanged();
    std::erase_if(layoutInputs_, [&](const auto& entry) { return entry.first == &component; });
}

// Creates the pointer on first use. It is allocated separately, so the reference stays good when a
// handler adds another pointer in the middle of a dispatch.
UiSystem::Pointer& UiSystem::PointerState(int id) {
    auto& p = pointers_[id];
    if (!p) p = std::make_unique<Pointer>();
    return *p;
}

// Null both for an unknown pointer and for one that holds nothing.
GameObject* UiSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second->pressObject.get();
}

std::optional<Vec2> UiSystem::pointerPosition(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second->known) return std::nullopt;
    return it->second->position;
}

void UiSystem::PointerUpdate(int pointerId, Vec2 screenPoint, bool pressed) {
    Dispatch(pointerId, PointerState(pointerId), screenPoint, pressed);
}

// Takes a pointer away: up and end of drag if it was pressed, then exit for what it hovered. No
// click is sent. After an ordinary release only the exits remain to be sent.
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
    // Erased by id and not through `it`, since the handlers above may have changed the table.
    pointers_.erase(pointerId);
}

// Handles one update of one pointer: a single raycast, then exits and enters, then the press, hold
// or release. The pointer's own state is stored last, so the steps before it can compare old with
// new.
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
    // Parents shared by the old and the new chain hear nothing: going from Panel/A to Panel/B
    // sends an exit to A and an enter to B, but neither to Panel.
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
        // The event data was filled before the press was known, so both copies are set.
        p.pressPosition = data.pressPosition = position;
        GameObject* down = FindHandlerUp<PointerDownHandler>(over);
        Execute<PointerDownHandler>(e, down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that takes the press gets the up and may get the click. Only if none takes it
        // does the nearest click handler stand in.
        GameObject* target = down ? down : FindHandlerUp<PointerClickHandler>(over);
        p.pressObject = RefTo(target);
        // Looked up separately from the press, so a button inside a scroll view can have the press
        // while the scroll view has the drag.
        p.dragObject = RefTo(FindHandlerUp<DragHandler>(over));
        p.dragging = false;
        p.eligibleForClick = true;
        // Runs after the down handlers, so a field that took the focus from this very press keeps
        // it, while a press anywhere else ends the editing.
        if (InputField* f = focusedField(); f && &f->gameObject() != target) SetFocus(nullptr);
    } else if (pressed && p.pressed) {
        GameObject* dragObject = p.dragObject.get();
        // Measured from where the press began, not from the last update: with a threshold of 10,
        // three moves of 4 in one direction start the drag at the third, at 12.
        if (dragObject && !p.dragging && (position - p.pressPosition).Length() >= dragThreshold) {
            p.dragging = data.dragging = true;
            Execute<DragHandler>(e, dragObject, [&](DragHandler& h) { h.OnBeginDrag(data); });
            // The drag belongs to another object, so the pressed one is let go without a click.
            // When both are the same object, it stays pressed and may still be clicked.
            if (GameObject* press = p.pressObject.get(); press && press != dragObject) {
                Execute<PointerUpHandler>(e, press,
                                          [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                p.eligibleForClick = false;
                p.pressObject.reset();
            }
        }
        // Also runs in the update that began the drag, so that movement is not lost; a pointer
        // held still sends nothing. The object is fetched again, as OnBeginDrag may have destroyed
        // it.
        if (p.dragging && (data.delta.x != 0 || data.delta.y != 0))
            Execute<DragHandler>(e, p.dragObject.get(), [&](DragHandler& h) { h.OnDrag(data); });
    } else if (!pressed && p.pressed) {
        GameObject* press = p.pressObject.get();
        Execute<PointerUpHandler>(e, press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // A click needs the pointer to be still over what it pressed, judged by the nearest click
        // handler above the hit. A press that slid off ends in a plain pointer up.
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

// The new focus is in place before the old field ends its edit, so a listener that asks for or
// moves the focus works on the current state. Null takes the focus away.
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
        // Cleared before EndEdit, so that a listener which drops the focus does not end the same
        // edit twice, and one which sets it is not overruled.
        focused_.reset();
        f->EndEdit();
    }
}

void UiSystem::FeedInput() {
    Input& in = engine().Module<Input>();
    // Ids updated in this frame whose pointers stay. A lifted finger is left out, as it is
    // released at once.
    std::vector<int> fed;
    for (const Touch& t : in.touches()) {
        if (t.phase != TouchPhase::Ended) {
            PointerUpdate(t.fingerId, t.position, true);
            fed.push_back(t.fingerId);
        } else if (t.fingerId == 0 && in.hoverPosition()) {
            // The mouse button went up: release (and maybe click) where the mouse now is; the
            // pointer stays, hovering.
            PointerUpdate(0, *in.hoverPosition(), false);
            fed.push_back(0);
        } else {
            // A lifted finger releases (and may click) where it was, then leaves.
            PointerUpdate(t.fingerId, t.position, false);
            ReleasePointer(t.fingerId);
        }
    }
    if (auto hover = in.hoverPosition();
        hover && std::find(fed.begin(), fed.end(), 0) == fed.end()) {
        PointerUpdate(0, *hover, false);
        fed.push_back(0);
    }
    // Pointers the input no longer reports (the mouse left the window) release without a click.
    for (int id : inputPointers_)
        if (std::find(fed.begin(), fed.end(), id) == fed.end() && !in.FindTouch(id))
            ReleasePointer(id);
    // Kept for the next frame, where an id missing from both the new list and the touches is
    // released. The driver's pointers do not enter this list, so they stay down from frame to
    // frame.
    inputPointers_ = std::move(fed);
}

// Pointers come before the text, so a press that moves the focus decides where this frame's typing
// goes. Layout waits for the late update, so changes made by then are included.
void UiSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input && followInputPointer) {
        FeedInput();
        TypeText(engine().Module<Input>().typedText());
    } else if (phase == FramePhase::AfterLateUpdate) {
        UpdateLayout();
    }
}

// Drops the pointers and the focus without calling any handler: no up, exit or end of edit is
// sent.
void UiSystem::OnShutdown() {
    pointers_.clear();
    canvases_.clear();
    layoutInputs_.clear();
    focused_.reset();
}

}  // namespace platform
