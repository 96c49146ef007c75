// Scene and template files are decoded once per process and the components' field readings
// replayed: every build of a file must make the same objects and report the same problems as a
// reading of its JSON, in every engine, whatever its components' Fields() do.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/layer_mask.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// A plain struct rather than a Component, so its Fields is not virtual. Everything reaches it as a
// single value and as the elements of a list, and the element {"label": "two"} leaves count at its
// default of 0.
struct Part {
    int count = 0;
    std::string label;
    void Fields(FieldVisitor& v) {
        v("count", count);
        v("label", label);
    }
};

// Every kind of field a component can have.
struct Everything : Component {
    bool flag = false;
    int whole = 0;
    float number = 0;
    double wide = 0;
    std::string text;
    Vec2 v2;
    Vec3 v3;
    Quat q;
    Color colour;
    // The scene writes references in three forms: an id alone, an id with the "index" of a
    // component, and an id with a "component" type name. The id may also be a path into a template
    // instance, as "copy/kid" is.
    Ref<GameObject> object;
    Ref<Everything> peer;
    Ref<Everything> spot;
    TemplateRef copy;
    LayerMask mask;
    std::vector<float> numbers;
    std::vector<Part> parts;
    Part single;
    void Fields(FieldVisitor& v) override {
        v("flag", flag);
        v("whole", whole);
        v("number", number);
        v("wide", wide);
        v("text", text);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("colour", colour);
        v("object", object);
        v("peer", peer);
        v("spot", spot);
        v("copy", copy);
        v("mask", mask);
        v("numbers", numbers);
        v("parts", parts);
        v("single", single);
    }
};

// Visits "b" only when told to: its visits depend on more than the file.
struct Moody : Component {
    // Static, so the switch is shared by the Moody components of every engine in the process. The
    // fixture clears it before and after a test so that one test's setting cannot reach the next.
    static inline bool withB = false;
    int a = 0;
    int b = 0;
    // The scene gives Moody both "a" and "b". While withB is off, "b" is not visited and its value
    // in the file is reported as an unknown field.
    void Fields(FieldVisitor& v) override {
        v("a", a);
        if (withB) v("b", b);
    }
};

// The first Everything holds good values. The second has a wrong type, length or target for nearly
// every field, and the entries after it break the rules for components and objects: an unknown
// type, a repeated id, a parent that is a number or does not exist, a bare 7. The edit test
// searches this text for "whole": 7, so that must stay its first match.
constexpr const char* kScene = R"({"objects": [
  {"id": "all", "name": "All", "tag": "Enemy", "layer": 3, "position": [1, 2, 3],
   "rotation": [0, 0.6, 0, 0.8], "scale": [2, 2, 2], "extra": 1,
   "components": [
     {"type": "Everything", "fields": {
        "flag": true, "whole": 7, "number": 0.1, "wide": 0.1, "text": "hi", "v2": [1, 2],
        "v3": [1, 2, 3], "q": [10, 20, 30], "colour": [0.5, 0.25, 1],
        "object": {"ref": "other"}, "peer": {"ref": "other", "index": 0},
        "spot": {"ref": "copy/kid", "component": "Everything"}, "copy": {"template": "Pair"},
        "mask": {"value": 5}, "numbers": [1, 2.5, 3], "single": {"count": 2, "odd": 0},
        "parts": [{"count": 1, "label": "one"}, {"label": "two"}]}},
     {"type": "Everything", "enabled": false, "note": 1, "fields": {
        "flag": 1, "whole": 1.5, "number": 1e300, "text": 3, "v2": [1], "v3": "x",
        "q": [1, 2], "colour": [1, 2, 3, 4, 5], "object": {"ref": "ghost"},
        "peer": {"ref": "other", "component": "Nothing"}, "spot": {"ref": "other", "index": 9},
        "copy": {"template": "NoSuch"}, "mask": {"layers": ["NoLayer", 3]},
        "numbers": {"a": 1}, "parts": [{"count": "x"}, 2], "single": [], "unknown": 1}},
     {"type": "NoSuchType"}, {"nothing": 1}, {"type": "Everything", "enabled": 2, "fields": 3},
     {"type": "Moody", "fields": {"a": 1, "b": 2}}]},
  {"id": "other", "name": 5, "layer": "NoLayer", "active": 2, "tag": 1, "position": "x",
   "components": [{"type": "Everything", "fields": {"peer": null, "object": null,
                                                    "copy": null, "mask": {"value": "x"}}}]},
  {"id": "copy", "template": "Pair", "name": 3, "active": false, "tag": "Hostage",
   "position": [5, 0, 0], "layer": 2},
  {"id": "copy2", "template": "Pair", "name": "Second", "parent": "all"},
  {"id": "nothing", "template": "NoSuch"},
  {"id": "all", "name": "Twice"},
  {"id": "lost", "parent": 4},
  {"id": "orphan", "parent": "nobody"},
  7
]})";

// The root's three references name "kid", which is listed after it, so they can be resolved only
// once both objects exist. The scene instantiates this template twice, which gives two separate
// kids.
constexpr const char* kPair = R"({"objects": [
  {"id": "root", "name": "Pair", "components": [{"type": "Everything",
     "fields": {"object": {"ref": "kid"}, "peer": {"ref": "kid"}, "spot": {"ref": "kid"}}}]},
  {"id": "kid", "name": "Kid", "parent": "root", "components": [{"type": "Everything",
     "fields": {"whole": 3}}]}]})";

// Both members are plain text, so builds made in different engines can be compared without
// comparing pointers.
struct Built {
    std::vector<std::string> problems;
    std::string objects;  // every root's dump, in creation order
};

class CompiledScenes : public ::testing::Test {
protected:
    // The files are written before a test makes its first engine, and the index maps scene 0, the
    // one the tests load, to s.json. GoogleTest constructs the fixture anew for each test, so the
    // files start unedited.
    CompiledScenes() {
        dir.Write("scenes/index.json",
                  R"({"scenes": [{"index": 0, "name": "S", "file": "s.json"}]})");
        dir.Write("scenes/s.json", kScene);
        dir.Write("templates/Pair.json", kPair);
        Moody::withB = false;
    }
    // Runs even when an ASSERT ends the test early with the switch still on.
    ~CompiledScenes() override { Moody::withB = false; }

    // Each call gives an engine with its own registry, so whatever carries over between two calls
    // belongs to the process and not to the engine. The types must be registered before a load,
    // since the files refer to them by these names.
    std::unique_ptr<Engine> NewEngine() {
        EngineConfig config;
        config.contentDir = dir.path();
        config.stderrLevel = LogLevel::Error;
        auto engine = std::make_unique<Engine>(config);
        engine->registry().Register<Everything>("Everything");
        engine->registry().Register<Moody>("Moody");
        return engine;
    }

    // Skips dead objects, and skips children because the dump of their root already contains them.
    // The order of the engine's list is kept, so two builds match only if they also create their
    // roots in the same order.
    static std::string Dump(Engine& engine) {
        std::string out;
        for (auto& o : engine.objects())
            if (o->alive() && !o->transform().parent()) out += DumpHierarchy(*o).dump() + "\n";
        return out;
    }

    /// Loads the scene as a run does.
    Built Load() {
        // The capture is attached before the load, or the load's own errors would be missed. It is
        // declared after the engine, so it is destroyed first, while the engine's log still
        // exists.
        auto engine = NewEngine();
        LogCapture log(engine->log(), LogLevel::Error);
        engine->scenes().LoadScene(0);
        engine->Tick(0.1);
        return {log.Lines(), Dump(*engine)};
    }

    /// Builds the scene's JSON directly, as a copy of live objects is built.
    Built FromJson() {
        // The text parsed is kScene itself; the path is passed along without being read here. The
        // log lines of a real load must contain these issues word for word, so both routes have to
        // name the same file.
        auto engine = NewEngine();
        const std::string file = (dir.path() / "scenes" / "s.json").string();
        nlohmann::json doc = nlohmann::json::parse(kScene);
        BuildOptions options;
        options.scene = engine->activeScene();
        Built out;
        for (auto& i : BuildObjects(*engine, doc["objects"], file, options).issues)
            out.problems.push_back(i.ToString());
        // One tick, as in Load(), so that both dumps are taken at the same point of the objects'
        // lives.
        engine->Tick(0.1);
        out.objects = Dump(*engine);
        return out;
    }

    // A fixture member, so the directory outlives the engines that a test body holds as locals.
    TempDir dir{"compiled"};
};

// Takes the reading of the JSON as the reference, then loads the file twice in two engines. A log
// line may hold more than the issue's text, so the first load is compared by substring, while the
// replay must repeat the first load's lines exactly.
TEST_F(CompiledScenes, EveryBuildOfAFileMakesTheSameObjectsAndProblems) {
    const Built json = FromJson();
    const Built first = Load();   // reads the fields and records them
    const Built second = Load();  // replays them
    ASSERT_FALSE(json.problems.empty());
    // Checked apart from the loop, which stops at the shorter list and would not notice extra or
    // absent problems.
    EXPECT_EQ(first.problems.size(), json.problems.size());
    for (size_t i = 0; i < json.problems.size() && i < first.problems.size(); ++i)
        EXPECT_NE(first.problems[i].find(json.problems[i]), std::string::npos)
            << first.problems[i] << "\n"
            << json.problems[i];
    EXPECT_EQ(second.problems, first.problems);
    EXPECT_EQ(first.objects, json.objects);
    EXPECT_EQ(second.objects, first.objects);
    // A few of the values, to know the dumps hold what they should.
    auto engine = NewEngine();
    engine->scenes().LoadScene(0);
    engine->Tick(0.1);
    // The object "All" has several Everything components; the expected values are those of the
    // first one in the file.
    auto* all = engine->Find("All")->GetComponent<Everything>();
    EXPECT_EQ(all->whole, 7);
    // The file says 0.1 for both fields. The float must equal 0.1f and the double 0.1, which
    // differ, so a double that had passed through a float on its way would fail the next check.
    EXPECT_EQ(all->number, 0.1f);
    EXPECT_EQ(all->wide, 0.1);
    EXPECT_EQ(all->parts.size(), 2u);
    EXPECT_EQ(all->parts[1].label, "two");
    // This object's "name" in the file is the number 5, so it is looked up by its id instead.
    EXPECT_EQ(all->object.get(), engine->Find("other"));
    EXPECT_EQ(all->copy.name, "Pair");
    EXPECT_EQ(all->mask.value, 5);
    // An ASSERT, because the lines below dereference the reference.
    ASSERT_TRUE(all->spot);
    EXPECT_EQ(all->spot->gameObject().name(), "Kid");
    // The kid's parent is the instance "copy", whose entry in the scene sets the tag "Hostage".
    // This tells it from the kid of "copy2".
    EXPECT_EQ(all->spot->gameObject().transform().parent()->gameObject().tag(), "Hostage");
}

TEST_F(CompiledScenes, ComponentWhoseVisitsChangeIsReadFromTheJson) {
    // The scene contains "b", so this load reports it as unknown; that line is the one difference
    // expected between the two settings.
    const Built without = Load();  // records the visits of "a" alone
    bool bUnknown = false;
    for (auto& line : without.problems)
        bUnknown = bUnknown || line.find("field Moody.b: unknown field") != std::string::npos;
    EXPECT_TRUE(bUnknown);

    // The file is unchanged, but the component now asks for a field that the recorded visits lack.
    // Replaying them would leave b at 0 instead of 2.
    Moody::withB = true;
    auto engine = NewEngine();
    LogCapture log(engine->log(), LogLevel::Error);
    engine->scenes().LoadScene(0);
    engine->Tick(0.1);
    auto* moody = engine->Find("All")->GetComponent<Moody>();
    EXPECT_EQ(moody->a, 1);
    EXPECT_EQ(moody->b, 2);
    EXPECT_FALSE(log.Contains("Moody.b")) << "read, so not unknown";
    // One fewer: the Moody.b line is gone and the other problems are still reported.
    EXPECT_EQ(log.Lines().size(), without.problems.size() - 1);

    Moody::withB = false;
    EXPECT_EQ(Load().problems, without.problems) << "the recorded visits still serve";
}

TEST_F(CompiledScenes, AnEditedFileIsReadAgain) {
    auto whole = [](Engine& e, const char* name) {
        return e.Find(name)->GetComponent<Everything>()->whole;
    };
    // The template's root has one child, the kid, whose "whole" is 3 until the file is edited.
    auto kidWhole = [](Engine& e) {
        GameObject& pair = e.InstantiateTemplate("Pair");
        return pair.transform().GetChild(0)->gameObject().GetComponent<Everything>()->whole;
    };
    {
        // This engine is gone before the files change, so the test covers a later engine noticing
        // the edit, not a running one.
        auto engine = NewEngine();
        engine->scenes().LoadScene(0);
        engine->Tick(0.1);
        EXPECT_EQ(whole(*engine, "All"), 7);
        EXPECT_EQ(kidWhole(*engine), 3);
    }
    std::string scene = kScene;
    // Replaces 10 characters with 10, so the file keeps its size and a check of the size alone
    // would miss the edit. The template below is changed in the same way.
    scene.replace(scene.find("\"whole\": 7"), 10, "\"whole\": 8");
    dir.Write("scenes/s.json", scene);
    std::string pair = kPair;
    pair.replace(pair.find("\"whole\": 3"), 10, "\"whole\": 4");
    dir.Write("templates/Pair.json", pair);
    auto engine = NewEngine();
    engine->scenes().LoadScene(0);
    engine->Tick(0.1);
    EXPECT_EQ(whole(*engine, "All"), 8);
    EXPECT_EQ(kidWhole(*engine), 4);
}

}  // namespace
}  // namespace platform
