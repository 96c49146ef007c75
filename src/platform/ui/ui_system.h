// ui_system.h: the engine module behind the UI: canvases, layout, pointer hit tests and pointer
// event dispatch, and the focused text field.
//
// Frame: at FramePhase::Input it feeds every touch of the input module through PointerUpdate
// (pointer id = the touch's id; the hovering mouse is pointer 0), so listeners of clicks run
// before the frame's Updates; at AfterLateUpdate it lays out every canvas (rectangles, layout
// groups, fitted sizes, scroll views, slider visuals). The screen size is the Screen module's.
//
// Layout redoes only what changed, with the same result as laying out everything: the
// transforms of UI objects are watched (a move, a new parent or child, a change of activity
// marks them, and their parents learn that something below changed), rectangle setters mark
// what they change, and the plain fields that layout reads (groups, fitters, scroll views, the
// canvas scaler, the screen) are compared once a pass. The pass walks only marked branches and
// lays out a node again when it or a parent was marked, or when it reads its children (a group,
// a fitter, a scroll view) and something below it was; whatever a pass changes is marked again,
// so the next pass runs until nothing moves. checkLayout lays out everything after each pass
// that claims to be settled and stops the program when that changes anything.
//
// Hit test: root canvases from the highest sortingOrder down, and inside each the reverse of the
// draw order (later siblings first, children before their parent). The first active, enabled
// Graphic with raycastTarget whose screen rectangle holds the point wins, unless a canvas group
// above it stops raycasts or a RectMask2D above it clips the point away.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"
#include "platform/math/vector.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;
class Screen;
class Graphic;
class GameObject;
class InputField;
class LayoutInputs;
class Component;
struct ComponentKinds;
struct WalkStacks;

struct UiHit {
    Graphic* graphic = nullptr;
    GameObject* object() const;
    explicit operator bool() const { return graphic != nullptr; }
};

/// Every raycast target of the root canvases in hit order, from one walk over the UI: answers
/// hit tests at many points as Raycast would, as long as nothing changes in between.
class UiHitList {
public:
    /// The topmost raycast target under a screen point.
    UiHit At(Vec2 screenPoint) const;

    struct Clip {
        Rect inside;  // screen pixels the masks above leave
        int outer;    // the clip of the next mask up, or -1
    };
    struct Entry {
        Rect bounds;
        Graphic* graphic;
        int clip;  // the innermost mask's clip, or -1
    };

private:
    friend class UiSystem;
    std::vector<Clip> clips_;
    std::vector<Entry> entries_;
};

/// One graphic to draw, back to front.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// Screen pixels.
    Rect screenRect;
    /// Draw only inside this (screen pixels) when `clipped`.
    Rect clip;
    bool clipped = false;
    /// Alpha from the canvas groups above, 0..1.
    float groupAlpha = 1;
};

class UiSystem final : public EngineModule {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    /// Screen size in pixels: the Screen module's (set it there).
    Vec2 screenSize() const;
    /// Pixels a pressed pointer must move before it counts as a drag.
    float dragThreshold = 10;
    /// Feed the input module's touches at the start of each frame.
    bool followInputPointer = true;

    /// Enabled root canvases in draw order (bottom first).
    std::vector<Canvas*> RootCanvases() const;
    /// Every graphic to draw, back to front; `hits` also gets the hit list of the same walk.
    std::vector<UiDrawItem> DrawList(UiHitList* hits = nullptr);
    /// The topmost raycast target under a screen point.
    UiHit Raycast(Vec2 screenPoint);
    /// Hit tests for many points of one frame, built in one walk.
    UiHitList HitList();
    /// Lays out every canvas now (what changed since the last pass).
    void UpdateLayout();
    /// Lays out every node of every canvas now, changed or not.
    void UpdateLayoutFully();
    /// Lay out every node in each pass, changed or not (to compare with).
    bool layoutEverything = false;
    /// After each layout pass, lay out fully what the pass left settled and stop the program
    /// with the object's path if that changes anything (a change the marks missed). On in debug
    /// builds.
#ifdef NDEBUG
    bool checkLayout = false;
#else
    bool checkLayout = true;
#endif

    /// One update of pointer `pointerId`: where it is and whether it is pressed. Sends enter,
    /// exit, down, up, click and drag events as they follow from the previous update.
    void PointerUpdate(int pointerId, Vec2 screenPoint, bool pressed);
    /// Forgets a pointer: exits what it hovers, releases (without a click) what it pressed.
    void ReleasePointer(int pointerId);
    /// The object pointer `pointerId` pressed and has not released yet, or nullptr.
    GameObject* pressedObject(int pointerId) const;
    /// Where pointer `pointerId` was last updated, if the UI knows it.
    std::optional<Vec2> pointerPosition(int pointerId) const;

    /// The text field that receives typed text, or nullptr.
    InputField* focusedField() const;
    void SetFocus(InputField* field);
    /// Typed characters for the focused field.
    void TypeText(std::string_view text);
    /// Ends editing of the focused field (as the return key).
    void SubmitText();

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

    // Used by Canvas.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Used by the components whose plain fields the layout reads (their enabling marks them).
    void WatchLayoutInputs(Component& component, LayoutInputs& inputs);
    void UnwatchLayoutInputs(Component& component);

private:
    struct Pointer;
    struct Walk;
    Pointer& PointerState(int id);
    void Dispatch(int pointerId, Pointer& p, Vec2 position, bool pressed);
    void FeedInput();
    void CheckLayout(Canvas& canvas);
    /// RootCanvases into `out`.
    void ListRootCanvases(std::vector<Canvas*>& out) const;

    std::unique_ptr<ComponentKinds> kinds_;
    std::unique_ptr<WalkStacks> stacks_;      // the walks' storage, kept from frame to frame
    mutable const Screen* screen_ = nullptr;  // found on first use, as before
    std::vector<int> inputPointers_;          // pointer ids fed from the input module last frame
    std::vector<Canvas*> canvases_;           // enabled root and nested canvases, in enable order
    std::unordered_map<int, std::unique_ptr<Pointer>> pointers_;
    std::vector<std::pair<Component*, LayoutInputs*>> layoutInputs_;
    uint64_t layoutPass_ = 0;
    Ref<InputField> focused_;
};

/// "Root/child/grandchild" path of names of an object.
std::string ObjectPath(const GameObject& object);

}  // namespace platform
