/*
 * Loads scenes and templates from JSON files in a temporary folder and checks the objects the
 * engine builds from them. The Scenes fixture writes the content, points a new engine at it and
 * registers the component types the files name. Tests then ask for a scene by build index and tick
 * the engine, since a load takes effect during a frame, and look the objects up by name or path.
 * Others call CheckSceneFile, which lists problems without creating objects, or copy templates and
 * objects directly and check where their references point.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::TempDir;

namespace {

// Covers the field kinds that the scenes set: numbers, text, a list, and references both to an
// object and to a component.
struct Marker : Component {
    int value = 0;
    float speed = 1.5f;
    std::string label;
    Ref<GameObject> target;
    Ref<Marker> peer;
    std::vector<int> numbers;
    // Recorded inside Awake, since looking at the target after the load could not tell whether it
    // was set before or after Awake ran.
    bool awokeWithTarget = false;
    // Static, so it counts over all Markers and outlives a test; the fixture sets it back to 0.
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        awokeWithTarget = static_cast<bool>(target);
    }
    // These names are the JSON keys, and messages show them as "Marker.value". The two awake
    // members are left out, so content cannot set them.
    void Fields(FieldVisitor& v) override {
        v("value", value);
        v("speed", speed);
        v("label", label);
        v("target", target);
        v("peer", peer);
        v("numbers", numbers);
    }
};

/// Holds templates the way a spawner or an effect slot does.
struct Spawner : Component {
    // A reference may be empty and then tests false. In the list an empty entry keeps its place.
    TemplateRef single;
    std::vector<TemplateRef> several;
    void Fields(FieldVisitor& v) override {
        v("single", single);
        v("several", several);
    }
};

// Asks to persist from its own Awake, so the object is marked as soon as its scene comes up.
struct Keeper : Component {
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

// The folder is declared before the engine, so it exists when the constructor body writes to it
// and is removed only after the engine has been destroyed.
class Scenes : public ::testing::Test {
protected:
    Scenes() {
        // Index 4 names a file that is never written, which gives the tests a listed scene whose
        // load must fail. Index 99, used later, is not listed at all.
        dir.Write("scenes/index.json", R"({"scenes": [
            {"index": 0, "name": "First", "file": "first.json"},
            {"index": 1, "name": "Second", "file": "second.json"},
            {"index": 2, "name": "Extra", "file": "extra.json"},
            {"index": 3, "name": "Broken", "file": "broken.json"},
            {"index": 4, "name": "Missing", "file": "missing.json"},
            {"index": 5, "name": "WithCopies", "file": "with_copies.json"},
            {"index": 6, "name": "Spawners", "file": "spawners.json"}]})");
        // The object "good" holds a template and a null entry, both allowed. The object "bad" has
        // three faults: an unknown name, a bare string where an object is expected, and a name
        // that is a path out of the templates folder.
        dir.Write("scenes/spawners.json", R"({"objects": [
            {"id": "good", "name": "Good", "components": [{"type": "Spawner", "fields": {
                "single": {"template": "Pair"}, "several": [{"template": "Pair"}, null]}}]},
            {"id": "bad", "name": "Bad", "components": [{"type": "Spawner", "fields": {
                "single": {"template": "NoSuchTemplate"},
                "several": ["Pair", {"template": "../scenes/first"}]}}]}]})");
        // Object "a" refers to "b", which comes later in the file, so references can only be
        // resolved once all objects are known. "b" is inactive, which holds back its Awake.
        dir.Write("scenes/first.json", R"({"objects": [
            {"id": "keep", "name": "Keeper", "components": [{"type": "Keeper"}]},
            {"id": "a", "name": "A", "position": [1, 2, 3],
             "components": [{"type": "Marker", "fields": {"value": 7, "label": "hi",
                 "target": {"ref": "b"}, "peer": {"ref": "b"}, "numbers": [1, 2, 3]}}]},
            {"id": "b", "name": "B", "parent": "a", "active": false,
             "components": [{"type": "Marker"}]}]})");
        dir.Write("scenes/second.json", R"({"objects": [{"id": "s", "name": "S"}]})");
        dir.Write("scenes/extra.json", R"({"objects": [{"id": "e", "name": "E",
            "components": [{"type": "Marker", "fields": {"value": 3}}]}]})");
        // Five separate faults over two objects: an unknown type, a string for a number, an
        // unknown field, a reference to nothing and a layer above 31. The tests count on exactly
        // these five.
        dir.Write("scenes/broken.json", R"({"objects": [
            {"id": "x", "name": "X", "components": [
                {"type": "NoSuchType"},
                {"type": "Marker", "fields": {"value": "seven", "nosuch": 1,
                                              "target": {"ref": "ghost"}}}]},
            {"id": "y", "name": "Y", "layer": 40}]})");
        // Both copies contain an object with the id "kid", so a reference from outside names the
        // copy first: "p2/kid".
        dir.Write("scenes/with_copies.json", R"({"objects": [
            {"id": "p1", "template": "Pair", "position": [1, 0, 0]},
            {"id": "p2", "template": "Pair", "position": [2, 0, 0]},
            {"id": "outer", "name": "Outer", "components": [{"type": "Marker",
                "fields": {"target": {"ref": "p2/kid"}}}]}]})");
        // The root refers to its child twice, once as an object and once as a Marker. Each copy
        // must turn both into references to its own child.
        dir.Write("templates/Pair.json", R"({"objects": [
            {"id": "root", "name": "Pair", "components": [{"type": "Marker",
                "fields": {"target": {"ref": "kid"}, "peer": {"ref": "kid"}}}]},
            {"id": "kid", "name": "Kid", "parent": "root", "components": [{"type": "Marker"}]}]})");
        EngineConfig config;
        config.contentDir = dir.path();
        engine = std::make_unique<Engine>(config);
        // The registered name is what a scene file gives as "type". "NoSuchType" is deliberately
        // left unregistered.
        engine->registry().Register<Marker>("Marker");
        engine->registry().Register<Keeper>("Keeper");
        engine->registry().Register<Spawner>("Spawner");
        Marker::awakes = 0;
    }
    // Gives null when nothing is at the path, so a test can check for a missing object without a
    // crash.
    Marker* MarkerOn(const char* path) {
        GameObject* o = engine->FindByPath(path);
        return o ? o->GetComponent<Marker>() : nullptr;
    }
    TempDir dir{"scenes"};
    std::unique_ptr<Engine> engine;
};

TEST_F(Scenes, SingleLoadTakesEffectAtEndOfFrameWithFieldsAndRefsSet) {
    auto op = engine->scenes().LoadScene(0);
    EXPECT_FALSE(op->isDone());
    // The request alone creates nothing; the objects appear during the tick below.
    EXPECT_EQ(engine->FindByPath("A"), nullptr);
    engine->Tick(0.1);
    ASSERT_TRUE(op->isDone());
    Marker* a = MarkerOn("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(a->speed, 1.5f);  // absent field keeps its default
    EXPECT_TRUE(a->awokeWithTarget);  // fields are set before any Awake
    // The same id "b" fills both reference fields. The field's type decides whether it becomes the
    // object or the Marker on it.
    EXPECT_EQ(a->peer.get(), MarkerOn("A/B"));
    EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(engine->FindByPath("A/B")->activeInHierarchy());
    EXPECT_EQ(Marker::awakes, 1);  // B is inactive: no Awake yet
    EXPECT_EQ(engine->scenes().GetActiveScene()->name, "First");
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    engine->scenes().LoadScene(0);
    engine->Tick(0.1);
    // These are Refs and not raw pointers because they are tested after the second load, when a
    // destroyed object must read as false and a raw pointer would dangle.
    Ref<GameObject> keeper = RefTo(engine->FindByPath("Keeper"));
    Ref<Marker> a = RefTo(MarkerOn("A"));
    engine->scenes().LoadScene(1);
    engine->Tick(0.1);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(a);
    EXPECT_NE(engine->FindByPath("S"), nullptr);
    EXPECT_EQ(engine->scenes().GetActiveScene()->buildIndex, 1);
}

TEST_F(Scenes, AdditiveLoadCompletesOnALaterFrameAndUnloadEndsItsObjects) {
    engine->scenes().LoadScene(0);
    engine->Tick(0.1);
    engine->scenes().SetAdditiveLoadFrames(3);
    int completedAtFrame = -1;
    auto op = engine->scenes().LoadScene(2, LoadSceneMode::Additive);
    op->OnCompleted([&](AsyncOperation&) {
        completedAtFrame = static_cast<int>(engine->time().frameCount());
        EXPECT_NE(engine->FindByPath("E"), nullptr);  // objects exist when the notice runs
    });
    // No frame has run since the request, so this is still the frame in which it was made. With
    // three load frames, completion must come exactly 3 later.
    const int requestedAt = static_cast<int>(engine->time().frameCount());
    engine->RunFrames(5);
    EXPECT_EQ(completedAtFrame, requestedAt + 3);
    EXPECT_EQ(engine->scenes().GetActiveScene()->name, "First");  // additive keeps the active one
    EXPECT_NE(MarkerOn("A"), nullptr);
    // The scene is made active and then unloaded below, so unloading is tested on the active
    // scene.
    ASSERT_TRUE(engine->scenes().SetActiveScene(2));

    Marker* e = MarkerOn("E");
    int ticks = 0;
    struct Loop {
        static Routine Run(int* ticks) {
            for (;;) {
                ++*ticks;
                co_await NextFrame{};
            }
        }
    };
    // The start counts the first tick and the unload frame the second. The remaining frames must
    // add nothing, because the object is gone.
    e->StartCoroutine(Loop::Run(&ticks));
    e->Invoke("Nothing", 1);  // unknown: reported, nothing scheduled
    engine->scenes().UnloadScene(2);
    engine->RunFrames(3);
    EXPECT_EQ(engine->FindByPath("E"), nullptr);
    EXPECT_EQ(ticks, 2);  // the unload frame still resumes it once before the end of frame
    EXPECT_EQ(engine->scenes().GetSceneByBuildIndex(2), nullptr);
}

TEST_F(Scenes, BadContentIsReportedPerFieldAndNeverCrashes) {
    LogCapture log(engine->log());
    engine->scenes().LoadScene(3);
    engine->Tick(0.1);
    Marker* x = MarkerOn("X");
    ASSERT_NE(x, nullptr);  // the good parts still load
    // The refused value "seven" leaves the field at its default.
    EXPECT_EQ(x->value, 0);
    struct Expect {
        const char* fragment;
    };
    for (Expect e : {Expect{"object 'x', field NoSuchType: unknown component type"},
                     Expect{"field Marker.value: expected a whole number"},
                     Expect{"field Marker.nosuch: unknown field"},
                     Expect{"field Marker.target: reference to unknown object 'ghost'"},
                     Expect{"object 'y', field layer: expected a whole number from 0 to 31"}})
        EXPECT_TRUE(log.Contains(e.fragment)) << e.fragment;
    for (const auto& line : log.Lines())
        EXPECT_NE(line.find("broken.json"), std::string::npos) << line;

    // The loop above demands "broken.json" in each captured line, so the log is emptied before
    // other files are loaded.
    log.Clear();
    auto missing = engine->scenes().LoadScene(4);
    auto bad = engine->scenes().LoadScene(99);
    // Both requests are settled in the same frame: one names a listed scene without a file, the
    // other an index that is not listed.
    engine->Tick(0.1);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(bad->failed());
    EXPECT_TRUE(log.Contains("missing.json: file not found"));
    EXPECT_TRUE(log.Contains("no scene has build index 99"));
}

TEST_F(Scenes, CheckSceneFileListsEveryProblemWithoutActivating) {
    // FindBuildEntry's result is dereferenced in the next line, so the index must be loaded first.
    engine->scenes().LoadBuildIndex();
    auto issues = engine->scenes().CheckSceneFile(*engine->scenes().FindBuildEntry(3));
    // One issue for each fault in broken.json: checking goes on after the first problem.
    EXPECT_EQ(issues.size(), 5u);
    EXPECT_EQ(Marker::awakes, 0);
    EXPECT_EQ(engine->objectCount(), 0u);
}

TEST_F(Scenes, TemplateCopiesAndObjectCopiesRemapInternalReferences) {
    GameObject& pair = engine->InstantiateTemplate("Pair", {5, 0, 0});
    Marker* root = pair.GetComponent<Marker>();
    // The template's only child is "Kid", so child 0 is the object that the root's references must
    // reach.
    Marker* kid = pair.transform().GetChild(0)->gameObject().GetComponent<Marker>();
    EXPECT_EQ(root->peer.get(), kid);
    EXPECT_EQ(pair.transform().position(), (Vec3{5, 0, 0}));

    GameObject& outside = engine->CreateObject("Outside");
    root->value = 42;
    root->numbers = {9};
    // The root still points at its own child, so the copy made below has one reference inside the
    // hierarchy and one that leaves it.
    kid->target = RefTo(outside);  // points outside the copied hierarchy
    GameObject& copy = engine->Instantiate(pair, {0, 0, 9}, Quat::Identity());
    Marker* copyRoot = copy.GetComponent<Marker>();
    Marker* copyKid = copy.transform().GetChild(0)->gameObject().GetComponent<Marker>();
    EXPECT_NE(copyRoot, root);
    EXPECT_EQ(copyRoot->value, 42);
    EXPECT_EQ(copyRoot->numbers, (std::vector<int>{9}));
    // References inside the hierarchy move to the copy's own objects, while the one to the outside
    // object stays as it was.
    EXPECT_EQ(copyRoot->peer.get(), copyKid);
    EXPECT_EQ(copyRoot->target.get(), &copyKid->gameObject());
    EXPECT_EQ(copyKid->target.get(), &outside);
    // A copy of a live object gets "(Clone)" added to its name.
    EXPECT_EQ(copy.name(), "Pair(Clone)");
    // A template is named, not addressed by path: "../scenes/first" would reach an existing file
    // but is still refused.
    EXPECT_THROW(engine->InstantiateTemplate("../scenes/first"), ContentError);
}

}  // namespace

namespace {

TEST_F(Scenes, TemplateCopiesInASceneKeepTheirOwnInternalReferences) {
    LogCapture log(engine->log());
    engine->scenes().LoadScene(5);
    engine->Tick(0.1);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    std::vector<Marker*> roots;
    // Searching by name finds the roots alone, as the children are called "Kid". They are
    // collected in the engine's object order, and the last check counts on p2 being second.
    for (auto& o : engine->objects())
        if (o->name() == "Pair") roots.push_back(o->GetComponent<Marker>());
    ASSERT_EQ(roots.size(), 2u);
    for (Marker* root : roots) {
        Marker* kid = root->transform().GetChild(0)->gameObject().GetComponent<Marker>();
        EXPECT_EQ(root->peer.get(), kid) << "each copy points at its own child";
    }
    Marker* outer = MarkerOn("Outer");
    // The outside reference "p2/kid" must reach the second copy's child, not the first one with
    // that id.
    EXPECT_EQ(outer->target.get(), &roots[1]->transform().GetChild(0)->gameObject());
}

}  // namespace

namespace {

TEST_F(Scenes, TemplateFieldsAreCheckedOnLoadCopiedAndInstantiated) {
    engine->scenes().LoadBuildIndex();
    auto issues = engine->scenes().CheckSceneFile(*engine->scenes().FindBuildEntry(6));
    std::vector<std::string> lines;
    for (const auto& i : issues)
        lines.push_back(i.ToString());
    const std::vector<std::string> expected{
        dir.path().string() +
            "/scenes/spawners.json: object 'bad', field Spawner.single: "
            "unknown template 'NoSuchTemplate'",
        dir.path().string() +
            "/scenes/spawners.json: object 'bad', field Spawner.several[0]: "
            "expected null or a template {\"template\": \"<name>\"}",
        dir.path().string() +
            "/scenes/spawners.json: object 'bad', field Spawner.several[1]: "
            "unknown template '../scenes/first'"};
    // The comparison is exact, order included. The null entry in "good" must not appear, since
    // null is a valid template value.
    EXPECT_EQ(lines, expected);

    engine->scenes().LoadScene(6);
    engine->Tick(0.1);
    auto* good = engine->Find("Good")->GetComponent<Spawner>();
    EXPECT_EQ(good->single.name, "Pair");
    // The null still takes a slot, so the list has two entries: a template and an empty one.
    ASSERT_EQ(good->several.size(), 2u);
    EXPECT_TRUE(good->several[0]);
    EXPECT_FALSE(good->several[1]);
    // The scene loads despite the problems found above, and only the bad fields are dropped.
    EXPECT_FALSE(engine->Find("Bad")->GetComponent<Spawner>()->single) << "left at its default";

    GameObject& copy = engine->Instantiate(good->gameObject());
    EXPECT_EQ(copy.GetComponent<Spawner>()->single, good->single);
    EXPECT_EQ(copy.GetComponent<Spawner>()->several, good->several);

    GameObject& made = engine->Instantiate(good->single, {0, 4, 0});
    // An object made from a template keeps the plain name, unlike a copy of a live object.
    EXPECT_EQ(made.name(), "Pair");
    EXPECT_EQ(made.transform().position(), (Vec3{0, 4, 0}));
    EXPECT_THROW(engine->Instantiate(good->several[1]), ContentError) << "names no template";
}

}  // namespace
