// Scene and template files built to hurt: each is refused or trimmed with its file, object and
// field named, by the one reader the run and the content check share, and nothing crashes or
// grows without bound.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing_support::TempDir;

// A component with one field for each kind of bad value. The names passed to the visitor are the
// JSON keys, and problems with a value name them after the type, as in "Numbers.whole".
struct Numbers : Component {
    int whole = 0;
    float number = 0;
    std::vector<int> list;
    void Fields(FieldVisitor& v) override {
        v("whole", whole);
        v("number", number);
        v("list", list);
    }
};

struct HostileScene {
    const char* label;
    std::string scene;              // the text of scenes/s.json ("" for a folder)
    std::string field;              // of the expected problem
    std::string message;            // part of it
    std::string templateText = "";  // templates/T.json, when the scene needs it
    bool alsoRun = true;            // load it too (the fan-out's 20 000 objects once is enough)
};

// Deep(2) gives "[[]]". The text is balanced, so depth is the only thing wrong with it.
std::string Deep(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Wraps a fields object in an otherwise good scene: one object "o" with one Numbers component. A
// reported problem can then come only from the fields passed in.
std::string Object(const std::string& fields) {
    return R"({"objects": [{"id": "o", "components": [{"type": "Numbers", "fields": )" + fields +
           "}]}]}";
}

// A template that copies itself ten times under its root, at each level.
const std::string kFanOut = R"({"objects": [{"id": "root"})" + [] {
    // Each copy brings a root and ten more copies, so the totals grow as 1, 11, 111, 1111, 11111,
    // 111111. Five levels down is already past 20000 objects, before the nesting limit of 8 is
    // reached.
    std::string copies;
    for (int i = 0; i < 10; ++i)
        copies += R"(, {"id": "c)" + std::to_string(i) + R"(", "template": "T", "parent": "root"})";
    return copies;
}() + "]}";

TEST(HostileScenes, EachIsReportedWithFileObjectAndField) {
    // The field must match exactly, the message only in part. Problems in the JSON structure are
    // named by path, such as "objects[0].name", and bad component values by type and field.
    const HostileScene cases[] = {
        {"deep field value", Object(R"({"list": )" + Deep(100000) + "}"),
         "objects[0].components[0].fields.list", "nested deeper than 64 levels"},
        {"deep entry", R"({"objects": [)" + Deep(70) + "]}", "objects", "nested deeper"},
        {"template in itself", R"({"objects": [{"id": "t", "template": "T"}]})", "template",
         "templates nest more than 8 deep (copying the templates T > T",
         R"({"objects": [{"id": "root"}, {"id": "again", "template": "T", "parent": "root"}]})"},
        {"template fan-out", R"({"objects": [{"id": "t", "template": "T"}]})", "template",
         "more than 20000 objects (copying the templates T > T", kFanOut, false},
        {"layer 2^32", R"({"objects": [{"id": "o", "layer": 4294967296}]})", "layer",
         "expected a whole number from 0 to 31"},
        {"int field 2^64-1", Object(R"({"whole": 18446744073709551615})"), "Numbers.whole",
         "expected a whole number from -2147483648 to 2147483647"},
        {"float field 1e300", Object(R"({"number": 1e300})"), "Numbers.number",
         "expected a number from"},
        {"parent loop", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
         "parent", "would make a loop"},
        {"own parent", R"({"objects": [{"id": "a", "parent": "a"}]})", "parent",
         "would make a loop"},
        {"key given twice", R"({"objects": [{"id": "a", "name": "x", "name": "y"}]})",
         "objects[0].name", "given twice"},
        {"folder for a file", "", "", "is a folder, expected a JSON file"},
        {"not JSON", R"({"objects": [)", "", "not valid JSON"},
        {"unknown top key", R"({"objects": [], "extra": 1})", "extra", "unknown field"},
    };
    for (const HostileScene& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir("hostile");
        dir.Write("scenes/index.json",
                  R"({"scenes": [{"index": 0, "name": "S", "file": "s.json"}]})");
        // An empty scene text stands for a folder created under the scene file's own name, so the
        // path exists but cannot be read as a file.
        if (c.scene.empty())
            std::filesystem::create_directories(dir.path() / "scenes" / "s.json");
        else
            dir.Write("scenes/s.json", c.scene);
        if (!c.templateText.empty()) dir.Write("templates/T.json", c.templateText);
        EngineConfig config;
        config.contentDir = dir.path();
        config.stderrLevel = LogLevel::Error;
        // A new engine and folder for each case keep one case's templates and scenes from reaching
        // the next.
        Engine engine(config);
        engine.registry().Register<Numbers>("Numbers");
        // The index itself must load without problems, because the next step takes its first
        // entry.
        ASSERT_TRUE(engine.scenes().LoadBuildIndex().empty());

        // The check ...
        std::vector<ContentIssue> issues =
            engine.scenes().CheckSceneFile(engine.scenes().buildEntries().front());
        ASSERT_FALSE(issues.empty());
        bool found = false;
        for (auto& i : issues) {
            // Problems that arise inside a template are also reported against the scene file that
            // asked for the copy.
            EXPECT_EQ(i.file, (dir.path() / "scenes" / "s.json").string());
            // Field and message must match in the same issue; two issues that each match one half
            // do not count.
            found = found || (i.field == c.field && i.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << issues.front().ToString();

        // Counts by message alone, so the same problem repeated under another field name would
        // fail the check below.
        size_t problems = 0;
        for (auto& i : issues)
            problems += i.message.find(c.message) != std::string::npos;
        EXPECT_EQ(problems, 1u) << "said once";

        // ... and the run say the same.
        if (!c.alsoRun) continue;
        LogCapture log(engine.log(), LogLevel::Error);
        // The load only takes effect during a frame, so the log is read after the tick.
        engine.scenes().LoadScene(0);
        engine.Tick(1.0 / 60);
        bool logged = false;
        for (auto& line : log.Lines())
            logged = logged || line.find(c.message) != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

}  // namespace
}  // namespace platform
