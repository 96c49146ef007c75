// scene_manager.h: scenes by build index, loaded from content/scenes/ (single or additive).
//
// The build index table is content/scenes/index.json: {"scenes": [{"index": 0, "name": "Splash",
// "file": "splash.json"}, ...]}. A single-mode load takes effect at the end of the frame in which
// it was requested (code after the call still runs) and replaces every loaded scene but the
// persistent objects. An additive load completes a later frame (EngineConfig::additiveLoadFrames,
// changeable for tests that need a slow load). Completion notices run on the main thread, right
// after the scene's objects have had Awake and OnEnable.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/game_object.h"

namespace platform {

class Engine;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    SceneHandle handle;
    int buildIndex = -1;
    std::string name;
    std::filesystem::path path;
    bool isLoaded = false;
};

/// The progress of one load request; completion listeners run on the main thread.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    /// True when the load could not happen (bad build index, unreadable file).
    bool failed() const { return failed_; }
    int buildIndex() const { return buildIndex_; }
    /// Adds a listener; runs at once when already done.
    void OnCompleted(std::function<void(AsyncOperation&)> listener);

private:
    friend class SceneManager;
    /// Runs the listeners, each guarded.
    void Complete(bool failed, Engine& engine);
    int buildIndex_ = -1;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void(AsyncOperation&)>> listeners_;
};

struct BuildEntry {
    int index = -1;
    std::string name;
    std::string file;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Reads content/scenes/index.json; problems are logged and returned.
    std::vector<ContentIssue> LoadBuildIndex();
    const std::vector<BuildEntry>& buildEntries() const { return build_; }
    const BuildEntry* FindBuildEntry(int buildIndex) const;
    std::filesystem::path ScenePath(const BuildEntry& entry) const;

    /// Requests a load; see the file comment for when it takes effect.
    std::shared_ptr<AsyncOperation> LoadScene(int buildIndex,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the end of the frame; its objects' routines and timed calls end.
    std::shared_ptr<AsyncOperation> UnloadScene(int buildIndex);
    /// Reloads the active scene by its build index (single mode).
    std::shared_ptr<AsyncOperation> ReloadActiveScene();

    const Scene* GetActiveScene() const;
    /// Makes a loaded scene the active one (new objects go there); false when not loaded.
    bool SetActiveScene(int buildIndex);
    const Scene* GetSceneByBuildIndex(int buildIndex) const;
    const Scene* GetScene(SceneHandle handle) const;
    std::vector<const Scene*> loadedScenes() const;
    /// The pseudo-scene of persistent objects.
    SceneHandle persistentScene() const { return persistent_; }

    /// Called after every completed load, single or additive.
    int AddSceneLoadedListener(std::function<void(const Scene&, LoadSceneMode)> listener);
    void RemoveSceneLoadedListener(int id);
    /// Frames an additive load takes before completing (>= 1).
    void SetAdditiveLoadFrames(int frames) { additiveFrames_ = frames < 1 ? 1 : frames; }

    /// Builds a scene file's objects into a fresh scene and returns the problems found; used by
    /// the content check (objects are built but never activated).
    /// Reads a scene file (an object with an "objects" list and an optional "name"); the run
    /// and the check both read scenes through it. nullopt when it cannot be built.
    /// The document is shared read-only with every engine that reads the same file.
    std::shared_ptr<const nlohmann::json> ReadSceneFile(const std::filesystem::path& path,
                                                        std::vector<ContentIssue>& issues);
    std::vector<ContentIssue> CheckSceneFile(const BuildEntry& entry);

    /// Engine only: applies due loads and unloads.
    void ProcessEndOfFrame();

private:
    struct Pending {
        int buildIndex;
        LoadSceneMode mode;
        bool unload;
        int64_t dueFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene& NewScene(const BuildEntry& entry);
    void Apply(Pending& p);
    void UnloadNow(SceneHandle handle);
    void FailLoad(Pending& p, const std::string& why);

    Engine& engine_;
    std::vector<BuildEntry> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Pending> pending_;
    std::map<int, std::function<void(const Scene&, LoadSceneMode)>> listeners_;
    int nextListener_ = 1;
    SceneHandle persistent_;
    SceneHandle active_;
    uint32_t nextHandle_ = 1;
    int additiveFrames_ = 1;
    bool indexLoaded_ = false;
};

}  // namespace platform
