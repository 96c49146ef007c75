/*
 * Runs the world of game objects: it creates, copies and destroys them, drives their components'
 * callbacks, and advances everything one frame per Tick. objects_ owns the objects, while the
 * updater lists and pendingStart_ hold plain pointers to their components. A component gets Awake
 * and OnEnable when its object becomes active, is queued for Start, and joins the update passes
 * only after that. Destroy merely marks; ProcessDestruction, late in the frame, runs the callbacks
 * and frees memory only after every list has dropped the dead. Callbacks may create, switch or
 * destroy objects while lists are being walked, which is why many loops go by index, swap the list
 * out first or keep their own stack.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/engine/compiled_objects.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_library.h"

namespace platform {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      routines_(time_, [this](Component* c, const std::string& what) { ReportException(c, what); }),
      invokes_(time_, [this](Component* c, const std::string& what) { ReportException(c, what); }) {
    log_.AddStderrSink(config_.stderrLevel);
    if (config_.dataDir.empty()) {
        store_ = KeyValueStore::InMemory();
    } else {
        // The folder must exist before the log file and the store are opened in it. This overload
        // throws on failure, so the engine is then not constructed. With an empty dataDir there is
        // neither folder nor log file, and the store lives in memory.
        std::filesystem::create_directories(config_.dataDir);
        if (config_.logFile) log_.AddFileSink((config_.dataDir / "sniper.log").string());
        store_ = KeyValueStore::Open(config_.dataDir, log_);
    }
    templates_ = std::make_unique<TemplateLibrary>(config_.contentDir / "templates");
    scenes_ = std::make_unique<SceneManager>(*this);
    scenes_->SetAdditiveLoadFrames(config_.additiveLoadFrames);
}

Engine::~Engine() {
    // Objects go first, so their OnDestroy callbacks run while the modules still exist.
    Shutdown();
    // Modules go newest first: a module may hold on to the modules it was made with.
    phaseModules_.clear();
    while (!modules_.empty()) {
        // The index entry is blanked before the module is freed, so the index no longer points at
        // it while its destructor runs. moduleKeys_ and modules_ run in parallel and must be
        // popped together.
        moduleIndex_.Set(moduleKeys_.back(), nullptr);
        moduleKeys_.pop_back();
        modules_.pop_back();
    }
}

bool Engine::Shutdown() {
    // Only the first call does the work and reports a failed save. The destructor calls this as
    // well, so an explicit Shutdown beforehand is fine.
    if (shuttingDown_) return true;
    shuttingDown_ = true;
    for (auto& m : modules_)
        m->OnShutdown();
    // Roots are gathered before anything is destroyed, because OnDestroy callbacks may add to
    // objects_ and that would upset a loop over it. Children are reached through their roots.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->alive() && !o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        DestroyNow(*r);
    objects_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    pendingStart_.clear();
    if (!store_ || store_->Save()) return true;
    log_.Errorf("store: {} change(s) not written at exit: {}", store_->PendingCount(),
                store_->CommitError());
    return false;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, SceneHandle scene) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& obj = *owned;
    // Ids are handed out in rising order; CopyHierarchy finds live objects by them.
    obj.id_ = nextObjectId_++;
    obj.scene_ = scene;
    // The handle itself is tested first, so an object without a scene does not count as persistent
    // merely because no persistent scene is set.
    obj.persistent_ = scene && scene == scenes_->persistentScene();
    objects_.push_back(std::move(owned));
    return obj;
}

// The new object joins its parent's scene, or the active scene when it is a root. A root is
// activated here directly.
GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    GameObject& obj =
        NewObject(std::move(name), parent ? parent->gameObject().scene() : activeScene_);
    if (parent)
        obj.transform().SetParent(parent, false);
    else
        PropagateActive(obj, obj.activeSelf());
    return obj;
}

GameObject& Engine::CopyHierarchy(GameObject& original, Transform* parent,
                                  std::optional<Vec3> position, std::optional<Quat> rotation) {
    // Copies by writing the hierarchy to JSON and building objects from that, so the copy carries
    // what the dump holds and the builder can restore.
    nlohmann::json dump = DumpHierarchy(original);
    BuildOptions options;
    options.scene = parent ? parent->gameObject().scene() : activeScene_;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    options.maxObjects = SIZE_MAX;  // live objects, already made
    // References outside the copied hierarchy keep pointing at the live objects.
    options.externalResolver = [this](std::string_view id) -> GameObject* {
        // External references look like "#42": the digits give 42, and the live object with that
        // id is returned. A lone "#" is refused. The digits are copied into a std::string because
        // strtoull needs a terminated string, which a string_view does not promise.
        if (id.size() < 2 || id[0] != '#') return nullptr;
        uint64_t want = std::strtoull(std::string(id.substr(1)).c_str(), nullptr, 10);
        for (auto& o : objects_)
            if (o->id_ == want && o->alive()) return o.get();
        return nullptr;
    };
    BuildResult result = BuildObjects(*this, dump, "copy of '" + original.name() + "'", options);
    for (auto& issue : result.issues)
        log_.Error(issue.ToString());
    // Issues alone do not fail the copy: they are logged and whatever was built is kept. Only a
    // result without any root throws.
    if (result.roots.empty()) throw std::runtime_error("copy of '" + original.name() + "' failed");
    GameObject& copy = *result.roots.front();
    copy.SetName(original.name() + "(Clone)");
    return copy;
}

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
    // Under a parent no placement is passed on; a copy without one is given the original's
    // position and rotation explicitly.
    if (parent) return CopyHierarchy(original, parent, std::nullopt, std::nullopt);
    return CopyHierarchy(original, nullptr, original.transform().position(),
                         original.transform().rotation());
}

GameObject& Engine::Instantiate(GameObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    return CopyHierarchy(original, parent, position, rotation);
}

// Builds from the library's compiled form, not from a JSON dump. All roots of the template are
// made, but only the first is returned. Issues are logged, and only a build without roots throws.
GameObject& Engine::InstantiateTemplate(std::string_view name, Vec3 position, Quat rotation,
                                        Transform* parent) {
    const CompiledObjects& objects = templates_->Compiled(name);
    BuildOptions options;
    options.scene = parent ? parent->gameObject().scene() : activeScene_;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    BuildResult result =
        BuildCompiledObjects(*this, objects, templates_->PathOf(name).string(), options);
    for (auto& issue : result.issues)
        log_.Error(issue.ToString());
    if (result.roots.empty())
        throw ContentError({templates_->PathOf(name).string(), "", "", "template has no objects"});
    return *result.roots.front();
}

GameObject& Engine::Instantiate(const TemplateRef& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    if (original.empty())
        throw ContentError({templates_->PathOf("?").string(), "", "", "no template to copy"});
    return InstantiateTemplate(original.name, position, rotation, parent);
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (!object.alive()) return;
    if (delaySeconds > 0) {
        // Holds a reference that can go empty, not a plain pointer, since the object may die
        // sooner by another route. The due time is on the time_.time() clock: at 10.0 with a delay
        // of 2 the object is marked by the first ProcessDestruction at 12.0 or later.
        delayedDestroys_.push_back({RefTo(object), {}, time_.time() + delaySeconds});
        return;
    }
    MarkDestroy(object);
}

void Engine::Destroy(Component& component, float delaySeconds) {
    if (!component.alive()) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({{}, RefTo(component), time_.time() + delaySeconds});
        return;
    }
    // Only flags the component. Its object lives on, and the removal happens in
    // ProcessDestruction.
    component.pendingDestroy_ = true;
    destroyPending_ = true;
    component.gameObject().transform().MarkWatchedChanged();
}

namespace {

/// Calls `visit` for `root` and everything below it. A loop with its own stack, never
/// recursion: a hierarchy may be any number of levels deep.
template <class Visit>
void ForEachInHierarchy(GameObject& root, Visit&& visit) {
    // Parents are visited before their children, but siblings come last to first, so `visit` must
    // not depend on sibling order.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        visit(*o);
        for (Transform* child : o->transform().children())
            stack.push_back(&child->gameObject());
    }
}

}  // namespace

void Engine::MarkDestroy(GameObject& object) {
    object.transform().MarkWatchedChanged();
    // Marks the descendants too, so RunPass skips their components for the rest of the frame and
    // ProcessDestruction can tell the top of a doomed hierarchy from the objects inside it.
    ForEachInHierarchy(object, [](GameObject& o) { o.pendingDestroy_ = true; });
    destroyPending_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Starts from the root, so calling this on a child keeps its parents and siblings as well.
    GameObject& root = object.transform().root().gameObject();
    ForEachInHierarchy(root, [&](GameObject& o) {
        o.persistent_ = true;
        o.scene_ = scenes_->persistentScene();
    });
}

GameObject* Engine::Find(std::string_view name) const {
    // Inactive objects are passed over. Among equal names the oldest wins, as objects_ stays in
    // creation order.
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        // For "UI/Menu/Ok" this looks for a root named "UI" and asks its transform for "Menu/Ok".
        // If that root lacks the rest, the next root of the same name is tried. Unlike Find, this
        // method does not skip inactive roots.
        if (!o->alive() || o->transform().parent() || o->name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

// ---- lifecycle -------------------------------------------------------------------------------

void Engine::ReportException(const Component* where, std::string_view what) {
    if (where && where->object_)
        log_.Errorf("{} on '{}': {}", where->TypeName(), where->object_->name(), what);
    else
        log_.Errorf("callback: {}", what);
}

void Engine::OnComponentAdded(Component& c) {
    const ComponentType& t = *c.type_;
    // Registered even while the object is inactive; RunPass leaves the component out until it has
    // started and is enabled.
    if (t.hasUpdate) updaters_.push_back(&c);
    if (t.hasLateUpdate) lateUpdaters_.push_back(&c);
    if (t.hasFixedUpdate) fixedUpdaters_.push_back(&c);
    GameObject& obj = *c.object_;
    // For an object still being built or inactive, Awake is put off until PropagateActive reaches
    // the component through EnableComponent.
    if (obj.building_ || !obj.activeInHierarchy_) return;
    // Set before the call, so an activation triggered from inside Awake does not run Awake a
    // second time.
    c.awoken_ = true;
    Guarded(&c, [&] { c.Awake(); });
    // Awake may have destroyed the component or switched its object off, so both are checked
    // again.
    if (c.alive() && obj.activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(&c, [&] { c.Awake(); });
    }
    // A component that is switched off still gets its Awake above, but no OnEnable or Start.
    // enabledCalled_ keeps OnEnable and OnDisable strictly in pairs.
    if (c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        Guarded(&c, [&] { c.OnEnable(); });
        // Switching off and on again before Start can queue the same component twice; RunStarts
        // skips the second entry because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Guarded(&c, [&] { c.OnDisable(); });
}

void Engine::Activate(GameObject& object) {
    Transform* p = object.transform().parent();
    bool parentActive = !p || p->gameObject().activeInHierarchy();
    PropagateActive(object, object.activeSelf() && parentActive);
}

void Engine::PropagateActive(GameObject& top, bool active) {
    // Depth first, each object's components before its children, the children as they were
    // once the parent's callbacks ran; a loop with its own stack, so any depth is fine.
    struct Level {
        GameObject* object;
        std::vector<Transform*> children;
        size_t next = 0;
    };
    std::vector<Level> stack;
    top.transform().MarkWatchedChanged();
    auto enter = [&](GameObject& obj) {
        // An object already in the wanted state is not pushed, so nothing below it is visited
        // either.
        if (obj.building_ || !obj.alive() || obj.activeInHierarchy_ == active) return;
        // Set before the callbacks, so they see the new state and a nested call for the same state
        // returns at once.
        obj.activeInHierarchy_ = active;
        if (active) {
            // Index loop: components added by an Awake are handled by OnComponentAdded.
            for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) {
                Component& c = *obj.components_[i];
                if (!c.alive() || c.pendingDestroy_) continue;
                EnableComponent(c);
            }
        } else {
            for (size_t i = 0; i < obj.components_.size(); ++i) {
                Component& c = *obj.components_[i];
                if (!c.alive()) continue;
                DisableComponent(c);
                // Routines end when the object is switched off, whereas pending invokes are not
                // cancelled here, only on destruction.
                routines_.StopAll(c);
            }
        }
        stack.push_back({&obj, obj.transform().children()});
    };
    enter(top);
    while (!stack.empty()) {
        Level& level = stack.back();
        // An enable callback may have switched the parent off again: its other children stay.
        if (level.next >= level.children.size() || (active && !level.object->activeInHierarchy_)) {
            stack.pop_back();
            continue;
        }
        GameObject& child = level.children[level.next++]->gameObject();
        // When switching on, a child whose own flag is off stays off with everything under it.
        // When switching off, every child is entered, and those already inactive return straight
        // away.
        if (!active || child.activeSelf_) enter(child);  // may grow the stack: `level` is stale
    }
}

// ---- the frame -------------------------------------------------------------------------------

void Engine::RunModules(FramePhase phase) {
    for (size_t i = 0; i < phaseModules_.size(); ++i)
        phaseModules_[i]->OnPhase(phase);
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Swapped out so that components enabled by a Start collect in a fresh list and wait for the
    // next frame's RunStarts.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        // A component switched off before its Start is dropped here without losing it:
        // EnableComponent queues it again later, as started_ is still false.
        if (!c->alive() || c->started_ || !c->enabledCalled_ || c->pendingDestroy_) continue;
        c->started_ = true;
        Guarded(c, [&] { c->Start(); });
    }
}

void Engine::RunPass(const std::vector<Component*>& list, void (Component::*callback)()) {
    // Components added during the pass are appended and wait for the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since a callback that adds a component may make the vector
        // reallocate.
        Component* c = list[i];
        if (!c->started_ || !c->enabledCalled_ || c->object_->pendingDestroy_) continue;
        Guarded(c, [&] { (c->*callback)(); });
    }
}

void Engine::RunUpdates() {
    RunPass(updaters_, &Component::Update);
}

void Engine::RunLateUpdates() {
    RunPass(lateUpdaters_, &Component::LateUpdate);
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime();
    if (step <= 0) return;
    fixedAccumulator_ += time_.deltaTime();
    int guard = 0;
    // Takes whole steps out of the saved-up time. With a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 carries over. The 1e-9 lets a sum that rounding left just short of a step
    // still count. At most 8 steps run per frame, so a 1 s frame simulates 0.16 s and the rest is
    // dropped.
    while (fixedAccumulator_ + 1e-9 >= step && guard++ < 8) {
        fixedAccumulator_ -= step;
        RunPass(fixedUpdaters_, &Component::FixedUpdate);
        RunModules(FramePhase::FixedStep);
    }
    if (guard >= 8) fixedAccumulator_ = 0;  // a very long frame drops the backlog
}

void Engine::Tick(double unscaledSeconds) {
    time_.BeginFrame(unscaledSeconds);
    RunModules(FramePhase::Input);
    RunModules(FramePhase::AfterInput);
    // Fixed steps come before RunStarts, so a component first gets FixedUpdate in the frame after
    // its Start. One added during Update likewise waits for the next frame's RunStarts before any
    // pass calls it.
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    RunModules(FramePhase::AfterUpdate);
    routines_.Step(RoutinePhase::Update);
    invokes_.Step();
    RunLateUpdates();
    RunModules(FramePhase::AfterLateUpdate);
    routines_.Step(RoutinePhase::EndOfFrame);
    scenes_->ProcessEndOfFrame();
    if (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> actions;
        // Swapped out first, so an action queued by another action runs at the end of the next
        // frame instead of extending this loop.
        actions.swap(endOfFrame_);
        for (auto& a : actions)
            Guarded(nullptr, a);
    }
    RunModules(FramePhase::EndOfFrame);
    // After every phase, so all of them can still reach objects marked during the frame. The store
    // commits last and thereby includes what OnDestroy callbacks changed.
    ProcessDestruction();
    store_->CommitIfDirty();
}

void Engine::RunFrames(int frames, double fps) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        Tick(1.0 / fps);
}

void Engine::RunFor(double seconds, double fps, const std::function<bool()>& until) {
    // The small margin stops a clock that rounding left just under the end from costing one extra
    // frame. `until` is asked before each Tick, so a condition that already holds runs no frame at
    // all.
    const double end = time_.unscaledTime() + seconds - 1e-9;
    while (time_.unscaledTime() < end && !quitRequested_) {
        if (until && until()) return;
        Tick(1.0 / fps);
    }
}

void Engine::AtEndOfFrame(std::function<void()> action) {
    endOfFrame_.push_back(std::move(action));
}

void Engine::BroadcastPause(bool paused) {
    // By index, as a callback may create objects or components. The references stay good when the
    // vectors grow, since each element is owned through a pointer.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.alive() || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.isActiveAndEnabled()) Guarded(&c, [&] { c.OnApplicationPause(paused); });
        }
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::DestroyNow(GameObject& top) {
    // Children before their parent, each child's own children taken when it is reached; a loop
    // with its own stack, so any depth is fine.
    struct Level {
        GameObject* object;
        std::vector<Transform*> children;
        size_t next = 0;
    };
    if (!top.alive()) return;
    std::vector<Level> stack;
    stack.push_back({&top, top.transform().children()});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next < level.children.size()) {
            GameObject& child = level.children[level.next++]->gameObject();
            if (child.alive()) stack.push_back({&child, child.transform().children()});
            continue;
        }
        // Copied out before the pop, which ends the life of `level`.
        GameObject& obj = *level.object;
        stack.pop_back();
        DestroyOne(obj);
    }
}

void Engine::DestroyOne(GameObject& obj) {
    obj.pendingDestroy_ = true;
    // All components are disabled before the first OnDestroy, so no callback of the second loop
    // meets a sibling that is still enabled.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.alive()) DisableComponent(c);
    }
    // From here on, a component added by an OnDestroy gets no Awake, because OnComponentAdded
    // stops at an inactive object; the loop below then retires it without OnDestroy.
    obj.activeInHierarchy_ = false;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (!c.alive()) continue;
        routines_.StopAll(c);
        invokes_.Cancel(c);
        // OnDestroy answers an earlier Awake: a component on an object that was never active gets
        // neither.
        if (c.awoken_) Guarded(&c, [&] { c.OnDestroy(); });
        c.token_.reset();
    }
    // Detached only after the callbacks, so OnDestroy can still reach the parent. The memory stays
    // until ProcessDestruction compacts the lists, which keeps pointers held by loops in progress
    // valid.
    obj.transform().DetachFromParent();
    obj.token_.reset();
    needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.alive()) return;
    c.gameObject().transform().MarkWatchedChanged();
    DisableComponent(c);
    routines_.StopAll(c);
    invokes_.Cancel(c);
    if (c.awoken_) Guarded(&c, [&] { c.OnDestroy(); });
    c.token_.reset();
    needsCompact_ = true;
}

void Engine::ProcessDestruction() {
    if (!delayedDestroys_.empty()) {
        const double now = time_.time();
        for (auto& d : delayedDestroys_) {
            if (d.due > now) continue;
            if (GameObject* o = d.object.get()) MarkDestroy(*o);
            if (Component* c = d.component.get()) {
                c->pendingDestroy_ = true;
                destroyPending_ = true;
                c->gameObject().transform().MarkWatchedChanged();
            }
            // Emptying both references lets the erase below pick out handled entries. It also
            // drops entries whose target died before its time came.
            d.object.reset();
            d.component.reset();
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
            return d.object.get() == nullptr && d.component.get() == nullptr;
        });
    }
    // OnDestroy may destroy more; a few rounds settle it, anything later waits a frame.
    for (int round = 0; destroyPending_ && round < 4; ++round) {
        // Cleared before the work, so a Destroy made from a callback sets it again and earns
        // another round.
        destroyPending_ = false;
        std::vector<GameObject*> roots;
        std::vector<Component*> parts;
        for (auto& o : objects_) {
            if (!o->alive()) continue;
            if (o->pendingDestroy_) {
                Transform* p = o->transform().parent();
                // Only the top of each marked hierarchy is listed, because DestroyNow takes
                // everything below it. Marked components are gathered only from objects that
                // survive; the others go with their object.
                if (!p || !p->gameObject().pendingDestroy_) roots.push_back(o.get());
            } else {
                for (auto& c : o->components_)
                    if (c->alive() && c->pendingDestroy_) parts.push_back(c.get());
            }
        }
        for (GameObject* r : roots)
            DestroyNow(*r);
        // A callback run for the roots may already have finished off one of these;
        // DestroyComponentNow then returns early, and the pointer is still valid because nothing
        // has been freed yet.
        for (Component* c : parts)
            DestroyComponentNow(*c);
    }
    // Frames in which nothing died skip the scan of all lists.
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Drop the dead before freeing them, so no list ever points at freed memory.
    auto dead = [](Component* c) { return !c->alive(); };
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(fixedUpdaters_, dead);
    std::erase_if(pendingStart_, dead);
    for (auto& o : objects_)
        if (o->alive())
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
}

}  // namespace platform
