// The one content reader: hostile files (deep nesting, repeated keys, a folder or a link in place
// of a file, not JSON) and values out of their field's range are reported with the file and field
// in one wording, never thrown past the reader and never crash.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/content_reader.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing_support::TempDir;

// Feeds text, files and single values to the JSON content reader and compares the problems it
// reports. Parsing and file reading return an optional document and append issues to the caller's
// list; value checks return a message, empty when the value fits, and nodes add the path of the
// field at fault. A document and an issue can come together, so the tests check both. The helper
// here makes nested arrays of a chosen depth, for example [[]] for 2, to probe the depth limit.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct TextCase {
    const char* label;
    std::string text;
    // Independent of message: a repeated key is reported and still gives a document, while a
    // syntax error gives none.
    bool usable;          // a document comes back
    std::string field;    // of the first problem ("" when none)
    std::string message;  // part of the first problem ("" when none)
};

TEST(ContentReader, HostileTextIsReportedWithTheFile) {
    // The limit itself passes and one level more fails. The very deep text has to end in an issue,
    // where unbounded recursion could exhaust the stack. For nesting inside an object, the field
    // stops at the last key, a.b, and does not list the array levels.
    const TextCase cases[] = {
        {"plain", R"({"a": [1, {"b": true}]})", true, "", ""},
        {"depth at the limit", Nested(kContentMaxDepth), true, "", ""},
        {"one level too deep", Nested(kContentMaxDepth + 1), false, "", "nested deeper than 64"},
        {"a hundred thousand levels", Nested(100000), false, "", "nested deeper than 64"},
        {"deep inside an object", "{\"a\": {\"b\": " + Nested(70) + "}}", false, "a.b",
         "nested deeper"},
        {"repeated key", R"({"a": 1, "b": {"c": 1, "c": 2}})", true, "b.c", "given twice"},
        {"repeated key in a list", R"({"l": [{}, {"k": 1, "k": 1}]})", true, "l[1].k",
         "given twice"},
        {"syntax", R"({"a": )", false, "", "not valid JSON: parse error at line 1"},
        {"empty", "", false, "", "not valid JSON"},
        {"trailing text", "{} {}", false, "", "not valid JSON"},
        {"bad UTF-8", "\"\xff\"", false, "", "not valid JSON"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ContentIssue> issues;
        auto doc = ParseJson(c.text, "f.json", issues);
        EXPECT_EQ(doc.has_value(), c.usable);
        if (c.message.empty()) {
            EXPECT_TRUE(issues.empty()) << issues.front().ToString();
            continue;
        }
        // Guards the front() calls that follow.
        ASSERT_FALSE(issues.empty());
        EXPECT_EQ(issues.front().file, "f.json");
        EXPECT_EQ(issues.front().field, c.field);
        EXPECT_THAT(issues.front().message, HasSubstr(c.message));
        // The JSON library's own exception prefix must not leak into the wording shown to users.
        EXPECT_THAT(issues.front().message, ::testing::Not(HasSubstr("[json.exception")));
    }
}

// Three uses of one key make two repeats, hence two issues, and the value kept is 3.
TEST(ContentReader, TheLastOfARepeatedKeyIsKeptAndEachRepeatIsReported) {
    std::vector<ContentIssue> issues;
    auto doc = ParseJson(R"({"k": 1, "k": 2, "k": 3})", "f", issues);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["k"], 3);
    EXPECT_EQ(issues.size(), 2u);
}

TEST(ContentReader, OrderedDocumentsHaveTheSameChecks) {
    std::vector<ContentIssue> issues;
    // The last argument replaces the default depth limit, so a nesting of 33 is refused here
    // although it would pass the usual 64.
    auto doc = ParseOrderedJson(R"({"z": 1, "a": {"x": 1, "x": 2}})", "line", issues, 32);
    ASSERT_TRUE(doc);
    // File order is kept: z comes first, although a sorted object would begin with a.
    EXPECT_EQ(doc->begin().key(), "z");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_FALSE(ParseOrderedJson(Nested(33), "line", issues, 32));
}

TEST(ContentReader, FilesThatAreNotPlainJsonFilesAreNamed) {
    TempDir dir;
    dir.Write("good.json", R"({"a": 1})");
    std::filesystem::create_directories(dir.path() / "folder.json");
    // The link points to a valid file, so its two cases differ only in the noFollow option.
    std::filesystem::create_symlink(dir.path() / "good.json", dir.path() / "link.json");
    struct FileCase {
        const char* name;
        JsonReadOptions options;
        // An optional file that is missing gives neither a document nor an issue, so callers must
        // check the result and not rely on the issue list.
        bool usable;
        const char* message;
    };
    JsonReadOptions noFollow;
    noFollow.noFollow = true;
    JsonReadOptions optional;
    optional.optional = true;
    const FileCase cases[] = {
        {"good.json", {}, true, ""},
        {"missing.json", {}, false, "file not found"},
        {"missing.json", optional, false, ""},
        {"folder.json", {}, false, "is a folder, expected a JSON file"},
        {"link.json", {}, true, ""},
        {"link.json", noFollow, false, "is a symbolic link"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ContentIssue> issues;
        auto doc = ReadJsonFile(dir.path() / c.name, issues, c.options);
        EXPECT_EQ(doc.has_value(), c.usable);
        // Looks at the first character because comparing the pointers would not compare the text.
        if (*c.message == '\0') {
            EXPECT_TRUE(issues.empty());
            continue;
        }
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, (dir.path() / c.name).string());
        EXPECT_THAT(issues[0].message, HasSubstr(c.message));
    }
    try {
        // Without an issue list, the same problem arrives as a thrown ContentError that still
        // names the file.
        ReadJsonFile(dir.path() / "folder.json");
        ADD_FAILURE() << "a folder was read";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("folder.json"));
    }
}

// A JSON literal and the exact message expected for it.
struct ValueCase {
    const char* json;
    const char* message;  // "" when the value fits
};

TEST(ContentReader, NumbersOutsideTheirFieldAreRefused) {
    const char* kInt = "expected a whole number from -2147483648 to 2147483647";
    // The range has to be checked before narrowing: 4294967296 is 2 to the power 32, and its low
    // 32 bits are 0, which would look like a valid int. 7.0 is refused because its JSON type is
    // floating point, even though the value is whole.
    for (const ValueCase& c : {
             ValueCase{"7", ""},
             ValueCase{"-2147483648", ""},
             ValueCase{"2147483648", kInt},
             ValueCase{"4294967296", kInt},
             ValueCase{"18446744073709551615", kInt},
             ValueCase{"-9223372036854775808", kInt},
             ValueCase{"7.0", "expected a whole number"},
             ValueCase{"\"7\"", "expected a whole number"},
             ValueCase{"null", "expected a whole number"},
         }) {
        SCOPED_TRACE(c.json);
        // Starts at a value none of the inputs spell out, so a write during a refusal shows up.
        int out = -1;
        EXPECT_EQ(CheckContentValue(nlohmann::json::parse(c.json), out), c.message);
        if (*c.message) EXPECT_EQ(out, -1);  // left as it was
    }
    // 1e300 is a valid double, so it fails here because of the float target and not because of the
    // JSON; the same number is accepted for a double further down.
    for (const ValueCase& c : {
             ValueCase{"1.5", ""},
             ValueCase{"-3e38", ""},
             ValueCase{"1e300", "expected a number from -3.40282e+38 to 3.40282e+38"},
             ValueCase{"-1e39", "expected a number from -3.40282e+38 to 3.40282e+38"},
             ValueCase{"true", "expected a number"},
         }) {
        SCOPED_TRACE(c.json);
        float out = -1;
        EXPECT_EQ(CheckContentValue(nlohmann::json::parse(c.json), out), c.message);
    }
    double d = 0;
    EXPECT_EQ(CheckContentValue(nlohmann::json(1e300), d), "");
    // Explicit bounds replace the type's range, both in the check and in the message.
    EXPECT_EQ(CheckContentValue(nlohmann::json(5.0), d, 0.0, 1.0), "expected a number from 0 to 1");
}

TEST(ContentReader, ANodeReportsEveryProblemWithItsPath) {
    auto doc = nlohmann::json::parse(R"({
        "name": 3, "count": -1, "speed": "fast", "kind": "square", "on": 1,
        "list": [1, "x", 3], "extra": {}, "inner": {"deep": {"typo": 1}}})");
    std::vector<ContentIssue> issues;
    // The node writes to the issue list passed in, and the object label is attached to every issue
    // reported below.
    ContentNode root(doc, "thing.json", issues, "obj");
    enum class Kind { Round, Flat };
    std::string name = "keep";
    int count = 5;
    double speed = 1;
    Kind kind = Kind::Round;
    bool on = false;
    // The result is true although extra is reported: an unknown field is an issue, but the value
    // is still an object. Listing absent merely allows it.
    EXPECT_TRUE(root.Object({"name", "count", "speed", "kind", "on", "list", "inner", "absent"}));
    // Presence is a separate check from the allowed names, so absent is reported here and not by
    // the call above.
    EXPECT_FALSE(root.Require({"name", "absent"}));
    EXPECT_FALSE(root.String("name", name));
    EXPECT_FALSE(root.Int("count", count, 0, 10));
    EXPECT_FALSE(root.Number("speed", speed));
    EXPECT_FALSE(root.Enum("kind", kind, {{"round", Kind::Round}, {"flat", Kind::Flat}}));
    EXPECT_FALSE(root.Bool("on", on));
    int item = 0;
    // The bad middle entry does not end the loop, and its index becomes part of the path as
    // list[1].
    for (const ContentNode& n : root.List("list"))
        n.AsInt(item);
    // Paths grow through nested children, so the innermost complaint reads inner.deep.typo.
    if (auto inner = root.ChildObject("inner"))
        if (auto deep = inner->ChildObject("deep")) deep->Object({"known"});
    EXPECT_FALSE(root.Bool("absent", on));  // absent: nothing reported
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(count, 5);

    std::vector<std::string> got;
    for (auto& i : issues) {
        EXPECT_EQ(i.file, "thing.json");
        EXPECT_EQ(i.object, "obj");
        got.push_back(i.field + ": " + i.message);
    }
    // ElementsAre also fixes the order, so issues must appear in the order of the calls above;
    // moving a call means moving its line here.
    EXPECT_THAT(got, ::testing::ElementsAre(
                         "extra: unknown field", "absent: missing", "name: expected a string",
                         "count: expected a whole number from 0 to 10", "speed: expected a number",
                         "kind: expected one of \"round\", \"flat\"", "on: expected true or false",
                         "list[1]: expected a whole number", "inner.deep.typo: unknown field"));
}

TEST(ContentReader, AnErrorCarriesEveryProblem) {
    ContentError e(std::vector<ContentIssue>{{"a.json", "", "x", "missing"},
                                             {"a.json", "", "y", "expected a string"}});
    // The single-issue accessor gives the first problem, while what() joins them all, one per
    // line. The empty object name is left out of the text entirely.
    EXPECT_EQ(e.issue().field, "x");
    EXPECT_EQ(e.issues().size(), 2u);
    EXPECT_EQ(std::string(e.what()),
              "a.json: field x: missing\na.json: field y: expected a string");
}

}  // namespace
}  // namespace platform
