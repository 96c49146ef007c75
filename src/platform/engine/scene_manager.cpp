/*
 * Keeps the table of scenes and carries out requests to load and unload them. LoadScene and
 * UnloadScene only queue a request and return its operation; ProcessEndOfFrame picks the due ones
 * and Apply does the work, from reading the file through building the objects to telling the
 * listeners. active_ is the manager's record of the active scene and is passed on to the engine
 * whenever it changes. A scene's record stays in scenes_ after unloading with isLoaded off, so a
 * handle that is found need not belong to a loaded scene.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/compiled_objects.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/shared_content.h"

namespace platform {

using nlohmann::json;

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> listener) {
    if (done_) {
        listener(*this);
        return;
    }
    listeners_.push_back(std::move(listener));
}

void AsyncOperation::Complete(bool failed, Engine& engine) {
    done_ = true;
    failed_ = failed;
    // Moved out before the calls. done_ is already set, so a listener that adds another one here
    // has it run at once, and the list being walked does not change.
    auto listeners = std::move(listeners_);
    for (auto& l : listeners)
        engine.Guarded(nullptr, [&] { l(*this); });
}

// Handles count up from 1: the persistent scene takes 1, the untitled one 2, and the first scene
// built from a file 3.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    auto persistent = std::make_unique<Scene>();
    persistent->handle = SceneHandle{nextHandle_++};
    persistent->name = "DontDestroyOnLoad";
    persistent->isLoaded = true;
    persistent_ = persistent->handle;
    scenes_.push_back(std::move(persistent));
    // Objects made before any scene load (tests, tools) go to an untitled scene.
    auto untitled = std::make_unique<Scene>();
    untitled->handle = SceneHandle{nextHandle_++};
    // Its buildIndex stays -1, so no lookup by index finds it; a single-mode load clears it like
    // any other loaded scene.
    untitled->name = "Untitled";
    untitled->isLoaded = true;
    active_ = untitled->handle;
    scenes_.push_back(std::move(untitled));
    engine_.SetActiveSceneHandle(active_);
}

SceneManager::~SceneManager() = default;

std::vector<ContentIssue> SceneManager::LoadBuildIndex() {
    // Set before reading, so an index that cannot be read is not tried again by each LoadScene. A
    // direct call does read it again and replaces the table.
    indexLoaded_ = true;
    build_.clear();
    std::vector<ContentIssue> issues;
    const auto& content = engine_.config().contentDir;
    auto path = content / "scenes" / "index.json";
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        issues.push_back({content.string(), "", "", "the content folder does not exist"});
    } else if (std::filesystem::is_empty(content, ec)) {
        issues.push_back({content.string(), "", "", "the content folder is empty"});
    } else if (auto doc = ReadJsonFile(path, issues)) {
        ContentNode root(*doc, path.string(), issues);
        if (root.Object({"scenes"}) && root.Require({"scenes"})) {
            auto scenes = root.Child("scenes");
            if (!scenes->value().is_array() || scenes->value().empty())
                scenes->Issue("expected a list of {\"index\", \"name\", \"file\"}, at least one");
            for (const ContentNode& s :
                 scenes->value().is_array() ? scenes->Items() : std::vector<ContentNode>{}) {
                if (!s.Object({"index", "name", "file"})) continue;
                // Comparing the count lets every fault of an entry be reported before the entry is
                // dropped.
                const size_t before = issues.size();
                s.Require({"index", "name", "file"});
                BuildEntry e;
                s.Int("index", e.index, 0, std::numeric_limits<int>::max());
                s.String("name", e.name, false);
                s.String("file", e.file, false);
                if (issues.size() != before) continue;
                // build_ is searched while it is being filled, so the first entry with an index
                // keeps it.
                if (FindBuildEntry(e.index)) {
                    s.Issue("index", fmt::format("build index {} used twice", e.index));
                    continue;
                }
                // ScenePath joins this name to the scenes folder, so the name must be a plain one.
                // The test looks for two dots anywhere, which also turns down a name like
                // "a..b.json".
                if (e.file.find("..") != std::string::npos ||
                    e.file.find('/') != std::string::npos) {
                    s.Issue("file", "must be a file name in the scenes folder");
                    continue;
                }
                build_.push_back(std::move(e));
            }
        }
    }
    for (auto& issue : issues)
        engine_.log().Error(issue.ToString());
    return issues;
}

const BuildEntry* SceneManager::FindBuildEntry(int buildIndex) const {
    for (auto& e : build_)
        if (e.index == buildIndex) return &e;
    return nullptr;
}

std::filesystem::path SceneManager::ScenePath(const BuildEntry& entry) const {
    return engine_.config().contentDir / "scenes" / entry.file;
}

// Queues a load. An unknown index is not noticed here; the operation fails when the request is
// applied.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!indexLoaded_) LoadBuildIndex();
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    int64_t now = engine_.time().frameCount();
    // With additiveFrames_ at 1, a request in frame 100 is due at 100 for a single load and at 101
    // for an additive one.
    int64_t due = mode == LoadSceneMode::Single ? now : now + additiveFrames_;
    pending_.push_back({buildIndex, mode, false, due, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    pending_.push_back(
        {buildIndex, LoadSceneMode::Additive, true, engine_.time().frameCount(), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::ReloadActiveScene() {
    const Scene* active = GetActiveScene();
    // Without an active scene, or with the untitled one active, the index is -1. Table entries
    // start at 0, so such a request fails when applied.
    return LoadScene(active ? active->buildIndex : -1, LoadSceneMode::Single);
}

const Scene* SceneManager::GetActiveScene() const {
    return GetScene(active_);
}

bool SceneManager::SetActiveScene(int buildIndex) {
    const Scene* s = GetSceneByBuildIndex(buildIndex);
    if (!s) return false;
    active_ = s->handle;
    engine_.SetActiveSceneHandle(active_);
    return true;
}

// Finds loaded scenes only, never the persistent one. If an index was loaded twice, the earlier
// scene is returned.
const Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : scenes_)
        if (s->isLoaded && s->buildIndex == buildIndex && s->handle != persistent_ &&
            buildIndex >= 0)
            return s.get();
    return nullptr;
}

// Also finds scenes that have been unloaded; callers that care must look at isLoaded.
const Scene* SceneManager::GetScene(SceneHandle handle) const {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

std::vector<const Scene*> SceneManager::loadedScenes() const {
    std::vector<const Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded && s->handle != persistent_) out.push_back(s.get());
    return out;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const Scene&, LoadSceneMode)> l) {
    // Ids are not used again after removal. As the map is sorted by id, listeners are called in
    // the order they were added.
    int id = nextListener_++;
    listeners_[id] = std::move(l);
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    listeners_.erase(id);
}

// Adds a record that is not yet marked as loaded. The reference stays good when scenes_ grows,
// because the vector holds pointers.
Scene& SceneManager::NewScene(const BuildEntry& entry) {
    auto s = std::make_unique<Scene>();
    s->handle = SceneHandle{nextHandle_++};
    s->buildIndex = entry.index;
    s->name = entry.name;
    s->path = ScenePath(entry);
    Scene& ref = *s;
    scenes_.push_back(std::move(s));
    return ref;
}

void SceneManager::UnloadNow(SceneHandle handle) {
    // The roots are gathered first, so objects_ is not being walked while objects are destroyed.
    // Persistent roots are passed over and outlive the scene.
    std::vector<GameObject*> roots;
    for (auto& o : engine_.objects_)
        if (o->alive() && o->scene() == handle && !o->transform().parent() && !o->persistent())
            roots.push_back(o.get());
    for (GameObject* r : roots)
        engine_.DestroyNow(*r);
    for (auto& s : scenes_)
        if (s->handle == handle) s->isLoaded = false;
}

void SceneManager::FailLoad(Pending& p, const std::string& why) {
    engine_.log().Error(why);
    p.op->Complete(true, engine_);
}

void SceneManager::Apply(Pending& p) {
    if (p.unload) {
        const Scene* s = GetSceneByBuildIndex(p.buildIndex);
        if (!s) {
            FailLoad(p, fmt::format("cannot unload scene {}: it is not loaded", p.buildIndex));
            return;
        }
        // Copied out because the handle is still needed for the comparison after the unload.
        SceneHandle h = s->handle;
        UnloadNow(h);
        if (active_ == h) {
            auto loaded = loadedScenes();
            // Falls back to the loaded scene that was added first, or to an empty handle when none
            // is left. UnloadNow has already cleared isLoaded, so the scene just removed cannot be
            // chosen.
            active_ = loaded.empty() ? SceneHandle{} : loaded.front()->handle;
            engine_.SetActiveSceneHandle(active_);
        }
        engine_.CompactDestroyed();
        p.op->Complete(false, engine_);
        return;
    }
    // The index entry and the file are both checked before anything is unloaded, so a load that
    // fails here leaves the present scenes as they were.
    const BuildEntry* entry = FindBuildEntry(p.buildIndex);
    if (!entry) {
        FailLoad(p, fmt::format("{}: no scene has build index {}",
                                (engine_.config().contentDir / "scenes" / "index.json").string(),
                                p.buildIndex));
        return;
    }
    std::vector<ContentIssue> fileIssues;
    std::shared_ptr<const json> doc = ReadSceneFile(ScenePath(*entry), fileIssues);
    if (!doc) {
        FailLoad(p, ContentError(fileIssues).what());
        return;
    }
    for (auto& issue : fileIssues)
        engine_.log().Error(issue.ToString());
    if (p.mode == LoadSceneMode::Single) {
        for (auto& s : scenes_)
            if (s->isLoaded && s->handle != persistent_) UnloadNow(s->handle);
        engine_.CompactDestroyed();
    }
    Scene& scene = NewScene(*entry);
    scene.isLoaded = true;
    SceneHandle previousActive = active_;
    // An additive load leaves the active scene alone unless that scene is gone or no longer
    // loaded; a single load always takes its place.
    if (p.mode == LoadSceneMode::Single || !GetScene(previousActive) ||
        !GetScene(previousActive)->isLoaded) {
        active_ = scene.handle;
    }
    // New objects of the scene go to it while it is built.
    engine_.SetActiveSceneHandle(scene.handle);
    BuildOptions options;
    options.scene = scene.handle;
    BuildResult result = BuildCompiledObjects(engine_, *SharedCompiledObjects(doc),
                                              ScenePath(*entry).string(), options);
    // Hands new objects back to the active scene. It reads active_ afresh, so a SetActiveScene
    // call made while the objects were activated is respected.
    engine_.SetActiveSceneHandle(active_);
    for (auto& issue : result.issues)
        engine_.log().Error(issue.ToString());
    p.op->Complete(false, engine_);
    // A copy, so a listener may add or remove others during the calls. One removed in this round
    // is still called, and one added waits for the next load.
    auto listeners = listeners_;
    for (auto& entry : listeners) {
        auto& listener = entry.second;  // clang cannot capture a structured binding
        engine_.Guarded(nullptr, [&] { listener(scene, p.mode); });
    }
}

void SceneManager::ProcessEndOfFrame() {
    if (pending_.empty()) return;
    // Requests made by the loads below wait for the next frame.
    const int64_t now = engine_.time().frameCount();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // Due requests keep the order they were made in. Two single loads in one frame are both
    // carried out, and the second replaces the scene of the first.
    for (auto& p : pending_)
        (p.dueFrame <= now ? due : later).push_back(std::move(p));
    // pending_ is settled before the first Apply, so requests made from Awake or a listener are
    // added to it without touching the list being worked through.
    pending_ = std::move(later);
    for (auto& p : due)
        Apply(p);
}

std::shared_ptr<const json> SceneManager::ReadSceneFile(const std::filesystem::path& path,
                                                        std::vector<ContentIssue>& issues) {
    auto doc = ReadSharedJsonFile(path, issues);
    if (!doc) return nullptr;
    ContentNode root(*doc, path.string(), issues);
    if (!root.Object({"objects", "name"}) || !root.Require({"objects"})) return nullptr;
    // The value is not used, since a scene's name comes from its index entry; reading it serves to
    // collect any problem with the field.
    std::string name;
    root.String("name", name);
    if ((*doc)["objects"].is_array()) return doc;
    root.Issue("objects", std::string(content_words::kExpectList));
    return nullptr;
}

// Reads and builds the file the way Apply does, but without activation, then removes the objects
// again. Reading problems come first in the list and building problems after them; they are
// returned and not logged here.
std::vector<ContentIssue> SceneManager::CheckSceneFile(const BuildEntry& entry) {
    std::vector<ContentIssue> issues;
    std::shared_ptr<const json> doc = ReadSceneFile(ScenePath(entry), issues);
    if (!doc) return issues;
    // isLoaded stays off, so the trial scene does not turn up among the loaded ones and the active
    // scene is not changed.
    Scene& scene = NewScene(entry);
    BuildOptions options;
    options.scene = scene.handle;
    options.activate = false;
    BuildResult result = BuildCompiledObjects(engine_, *SharedCompiledObjects(doc),
                                              ScenePath(entry).string(), options);
    for (auto& i : result.issues)
        issues.push_back(i);
    UnloadNow(scene.handle);
    engine_.CompactDestroyed();
    return issues;
}

}  // namespace platform
