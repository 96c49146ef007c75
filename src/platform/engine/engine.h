// engine.h: the engine: objects, scenes, time, routines, timed calls, the store and the modules.
//
// One Engine per run (tests make many, one after another). It owns every scene object; game code
// reaches it through `component.engine()`.
//
// The order of one frame (Tick), the single place where it is written down:
//   1. time:        the clock advances by the driver's delta (scaled by the time scale)
//   2. input:       modules sample input and the UI dispatches the touches (FramePhase::Input),
//                   then the frame's buttons are fixed for every reader (FramePhase::AfterInput)
//   3. physics:     per 50 Hz step of scaled time: components' FixedUpdate, then FixedStep modules
//   4. start:       Start of every component enabled since the last frame
//   5. update:      Update of every active, enabled, started component, then AfterUpdate modules
//   6. routines:    step routines whose wait is over resume
//   7. timed calls: Invoke calls that are due run
//   8. late update: LateUpdate, then AfterLateUpdate modules
//   9. end of frame: routines waiting for the end of the frame resume; pending scene loads take
//                   effect and their completion notices run; EndOfFrame modules
//  10. destruction: objects and components destroyed during the frame (or whose delay ran out)
//                   get OnDisable/OnDestroy and are freed; every Ref to them reads as none
//  11. store:       the key-value store commits if the frame changed it
// Objects created during a pass act from the next pass; destruction is deferred to step 10.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/guarded_call.h"
#include "platform/core/log.h"
#include "platform/core/pointer_table.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke_scheduler.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/store/key_value_store.h"

namespace platform {

class SceneManager;
class TemplateLibrary;

/// How the engine is set up; every field has a usable default.
struct EngineConfig {
    /// Where the store, the log file and the outbox live; empty keeps everything in memory.
    std::filesystem::path dataDir;
    /// The content folder (scenes, templates, data).
    std::filesystem::path contentDir = SNIPER_CONTENT_DIR;
    /// Seed of the engine's random numbers.
    uint64_t seed = 1;
    /// Frames an additive scene load takes before it completes (at least 1).
    int additiveLoadFrames = 1;
    /// Lowest level written to stderr.
    LogLevel stderrLevel = LogLevel::Warning;
    /// Also write the log to `<dataDir>/sniper.log`.
    bool logFile = true;
    /// Headless runs: the work handed to the host's UI thread and the service stand-ins' workers
    /// is settled at fixed points of every frame, so a run repeats exactly (see AndroidHost and
    /// Services), and those threads are inline TaskThreads: their tasks run on the engine's
    /// thread, as them, which spares a thread hand-off per answer. The window leaves it off:
    /// there they are real threads that run freely.
    bool settleThreads = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    /// Shuts down (see Shutdown) when that has not been done.
    ~Engine();
    /// Ends the run: modules shut down, every object is destroyed, the store makes its last
    /// commit. False when that commit failed (logged, naming the file and the reason). The
    /// engine is not used afterwards; calling it again does nothing.
    bool Shutdown();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    KeyValueStore& prefs() { return *store_; }
    ComponentRegistry& registry() { return registry_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    /// The module of type M, created (with `M(Engine&)`) on first use.
    template <class M>
    M& Module();
    /// The module of type M if it was created, else nullptr.
    template <class M>
    M* FindModule() const;

    // Objects.
    /// Creates an empty, active object in the active scene (or under `parent`).
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Copies `original` with its children and components; references inside the copied
    /// hierarchy point to the copy, references outside stay.
    GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    /// Copies the template `name` from content/templates/. Throws ContentError when unknown.
    GameObject& InstantiateTemplate(std::string_view name, Vec3 position = {},
                                    Quat rotation = Quat::Identity(), Transform* parent = nullptr);
    /// Copies the template a TemplateRef field names. Throws ContentError when it names none.
    GameObject& Instantiate(const TemplateRef& original, Vec3 position = {},
                            Quat rotation = Quat::Identity(), Transform* parent = nullptr);
    /// Destroys at the end of this frame, or after `delaySeconds` of scaled time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    /// Keeps a root object (and its children) through single-mode scene loads.
    void DontDestroyOnLoad(GameObject& object);

    /// First active component of type T across loaded scenes (or nullptr).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// First active object with this name, or nullptr.
    GameObject* Find(std::string_view name) const;
    /// Object by "root/child/grandchild" path of names (active or not), or nullptr.
    GameObject* FindByPath(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // The frame.
    /// Runs one frame of `unscaledSeconds` real time.
    void Tick(double unscaledSeconds);
    /// Runs `frames` frames of 1/fps seconds each.
    void RunFrames(int frames, double fps = 60.0);
    /// Runs frames of 1/fps until `seconds` of unscaled time have passed or `until` holds.
    void RunFor(double seconds, double fps = 60.0, const std::function<bool()>& until = {});
    /// Runs `action` once at the end of this frame (after scene loads, before destruction).
    void AtEndOfFrame(std::function<void()> action);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Sends OnApplicationPause to every active component.
    void BroadcastPause(bool paused);
    /// Reports a failure inside a callback (of `where`, when it is a component's) and goes on.
    void ReportException(const Component* where, std::string_view what);
    /// Runs `call` at a callback boundary: whatever it throws is reported once through
    /// ReportException and the frame goes on. False when it threw.
    template <class F>
    bool Guarded(const Component* where, F&& call);

    // Used by GameObject, Component and the scene loader.
    void Activate(GameObject& object);
    void PropagateActive(GameObject& object, bool active);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    GameObject& NewObject(std::string name, SceneHandle scene);
    /// Scene new objects go to when none is given.
    SceneHandle activeScene() const { return activeScene_; }
    void SetActiveSceneHandle(SceneHandle h) { activeScene_ = h; }
    void OnComponentAdded(Component& c);

private:
    friend class SceneManager;

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedSteps();
    void RunPass(const std::vector<Component*>& list, void (Component::*callback)());
    GameObject& CopyHierarchy(GameObject& original, Transform* parent, std::optional<Vec3> position,
                              std::optional<Quat> rotation);
    void RunModules(FramePhase phase);
    void ProcessDestruction();
    void DestroyNow(GameObject& object);
    /// One object of DestroyNow, its children already gone.
    void DestroyOne(GameObject& object);
    /// Frees what DestroyNow left dead; SceneManager calls it after unloading.
    void CompactDestroyed() { ProcessDestruction(); }
    void DestroyComponentNow(Component& c);
    void MarkDestroy(GameObject& object);

    EngineConfig config_;
    Log log_;
    Time time_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    ComponentRegistry registry_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_, pendingStart_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool destroyPending_ = false;
    bool needsCompact_ = false;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<const void*> moduleKeys_;  // modules_[i] is the module of type moduleKeys_[i]
    /// The modules that take part in the frame's phases (override OnPhase), in creation order.
    std::vector<EngineModule*> phaseModules_;
    /// Modules by their type's key (TypeKey), so a lookup (many per frame) hashes no type name.
    /// A module gone reads as nullptr.
    PointerTable<EngineModule*> moduleIndex_;
    uint64_t nextObjectId_ = 1;
    SceneHandle activeScene_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

template <class F>
bool Engine::Guarded(const Component* where, F&& call) {
    return GuardedCall(std::forward<F>(call),
                       [&](std::string_view what) { ReportException(where, what); });
}

template <class M>
M& Engine::Module() {
    if (auto* m = FindModule<M>()) return *m;
    auto owned = std::make_unique<M>(*this);
    M* ptr = owned.get();
    moduleIndex_.Set(TypeKey<M>(), ptr);
    modules_.push_back(std::move(owned));
    moduleKeys_.push_back(TypeKey<M>());
    if constexpr (!std::is_same_v<decltype(&M::OnPhase), void (EngineModule::*)(FramePhase)>)
        phaseModules_.push_back(ptr);
    return *ptr;
}

template <class M>
M* Engine::FindModule() const {
    EngineModule* const* m = moduleIndex_.Find(TypeKey<M>());
    return m ? static_cast<M*>(*m) : nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!o->alive() || o->destroyPending()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o->alive() || o->destroyPending()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->alive() && !c->pendingDestroy_)
                if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace platform
