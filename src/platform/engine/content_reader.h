// content_reader.h: the one way content files are read: the file itself (missing, a folder, not
// JSON, nested too deep, a key given twice) and the typed values in it (kind, range, known keys).
//
// Design: one reader per kind of file (scene, template, scenario, device profile, settings, ...)
// is built on this and serves both `sniper content check` and the runtime, so the check can never
// pass what the run refuses. Reads never throw and never stop at the first problem: each problem
// becomes a ContentIssue naming the file, the object and the field, worded the same for every
// kind of file ("unknown field", "missing", "expected a string", ...); the output is left as it
// was. The runtime refuses a file with any problem (ContentError lists them all); the check lists
// every problem of every file.
//
//   std::vector<ContentIssue> issues;
//   if (auto doc = ReadJsonFile(path, issues)) {
//       ContentNode root(*doc, path.string(), issues);
//       if (root.Object({"name", "speed"})) {
//           root.Require({"name"});
//           root.String("name", profile.name, /*allowEmpty=*/false);
//           root.Number("speed", profile.speed, 0.0, 100.0);
//       }
//   }
//   if (!issues.empty()) throw ContentError(issues);
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"

namespace platform {

/// Deepest nesting of lists and objects a content file may have.
inline constexpr int kContentMaxDepth = 64;
/// Most objects one scene or template may produce, its template copies included.
inline constexpr size_t kContentMaxObjects = 20000;
/// Largest content file read, bytes.
inline constexpr std::uintmax_t kContentMaxFileBytes = 64u << 20;

/// How a file is opened.
struct JsonReadOptions {
    int maxDepth = kContentMaxDepth;
    /// Refuse the file when it is a symbolic link (files of the data folder).
    bool noFollow = false;
    /// A missing file is no problem: nullopt with no issue.
    bool optional = false;
};

/// Parses JSON text. Syntax errors, nesting deeper than `maxDepth` and keys given twice in one
/// object go to `issues`, naming `file`; nullopt when the text is unusable (a repeated key is
/// reported but the document kept, the last value winning).
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file,
                                        std::vector<ContentIssue>& issues,
                                        int maxDepth = kContentMaxDepth);
/// ParseJson keeping the order of keys (outbox lines).
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text,
                                                       const std::string& file,
                                                       std::vector<ContentIssue>& issues,
                                                       int maxDepth = kContentMaxDepth);

/// Reads and parses a JSON file: a missing file, a folder, an unreadable or oversized file and
/// the problems of ParseJson go to `issues`; nullopt when there is no document.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                           std::vector<ContentIssue>& issues,
                                           const JsonReadOptions& options = {});
/// ReadJsonFile for a file content needs to go on; throws ContentError with every problem.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);

/// The JSON files of a folder, sorted by path (the order content is read in on every machine);
/// none when the folder does not exist.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& dir);

/// Reads a whole file as text (same checks as ReadJsonFile, no parsing).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        std::vector<ContentIssue>& issues,
                                        const JsonReadOptions& options = {});

/// Checks of one JSON value, for readers that walk the document themselves (component fields).
/// Each sets `out` and returns "" when the value fits, else returns the problem text.
std::string CheckContentValue(const nlohmann::json& v, bool& out);
std::string CheckContentValue(const nlohmann::json& v, std::string& out, bool allowEmpty = true);
std::string CheckContentValue(const nlohmann::json& v, std::int64_t& out, std::int64_t min,
                              std::int64_t max);
std::string CheckContentValue(const nlohmann::json& v, int& out,
                              int min = std::numeric_limits<int>::min(),
                              int max = std::numeric_limits<int>::max());
/// Finite numbers only; a value beyond what a float holds is out of range.
std::string CheckContentValue(const nlohmann::json& v, double& out,
                              double min = -std::numeric_limits<double>::max(),
                              double max = std::numeric_limits<double>::max());
std::string CheckContentValue(const nlohmann::json& v, float& out,
                              float min = -std::numeric_limits<float>::max(),
                              float max = std::numeric_limits<float>::max());

/// One name of an enumeration in a content file.
template <class E>
struct ContentName {
    std::string_view name;
    E value;
};

/// One value of a content document and the path that names it in problems
/// ("formats.banner.fill", "layers[0].states[2]"). Cheap to copy; the document and the issue list
/// must outlive it. Typed reads take an optional key: absent leaves `out` unchanged and reports
/// nothing (use Require for keys that must be there); a value of the wrong kind or range is
/// reported and leaves `out` unchanged. They return whether `out` was set.
class ContentNode {
public:
    /// The document's root; problems name `file` and, when given, `object`.
    ContentNode(const nlohmann::json& value, std::string file, std::vector<ContentIssue>& issues,
                std::string object = {});

    const nlohmann::json& value() const { return *value_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return *file_; }
    /// "path.key", or "key" at the root.
    std::string PathOf(std::string_view key) const;

    /// Reports a problem of this value, or of its `key`.
    void Issue(std::string message) const;
    void Issue(std::string_view key, std::string message) const;

    /// True when the value is an object; else reports "expected an object".
    bool ExpectObject() const;
    /// ExpectObject, and "unknown field" for every key not in `known`.
    bool Object(std::initializer_list<std::string_view> known) const;
    bool Object(const std::vector<std::string_view>& known) const;
    /// Reports "missing" for each of `keys` not there; true when all are.
    bool Require(std::initializer_list<std::string_view> keys) const;
    bool Has(std::string_view key) const;

    /// The value at `key`, or nullopt when absent (or this is no object).
    std::optional<ContentNode> Child(std::string_view key) const;
    /// The value at `key` when it is an object (else reports "expected an object").
    std::optional<ContentNode> ChildObject(std::string_view key) const;
    /// The items of the list at `key` (absent: none; not a list: reports "expected a list").
    std::vector<ContentNode> List(std::string_view key) const;
    /// The items when this value is a list (else reports "expected a list").
    std::vector<ContentNode> Items() const;
    /// Each key and value when this is an object (else reports "expected an object").
    std::vector<std::pair<std::string, ContentNode>> Entries() const;

    bool Bool(std::string_view key, bool& out) const;
    bool String(std::string_view key, std::string& out, bool allowEmpty = true) const;
    bool Int(std::string_view key, int& out, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max()) const;
    bool Int(std::string_view key, std::int64_t& out, std::int64_t min, std::int64_t max) const;
    bool Number(std::string_view key, double& out, double min = -std::numeric_limits<double>::max(),
                double max = std::numeric_limits<double>::max()) const;
    bool Number(std::string_view key, float& out, float min = -std::numeric_limits<float>::max(),
                float max = std::numeric_limits<float>::max()) const;
    /// A name from `names`; else "expected one of "a", "b"".
    template <class E>
    bool Enum(std::string_view key, E& out, std::initializer_list<ContentName<E>> names) const {
        auto c = Child(key);
        return c && c->AsEnum(out, names);
    }
    /// A name `parse(text, out)` accepts; `choices` lists them in the problem.
    template <class E, class Parse>
    bool Enum(std::string_view key, E& out, Parse parse, std::string_view choices) const {
        auto c = Child(key);
        return c && c->AsEnum(out, parse, choices);
    }

    /// The same reads of this value itself (list items, map values).
    bool AsBool(bool& out) const { return Take(CheckContentValue(*value_, out)); }
    bool AsString(std::string& out, bool allowEmpty = true) const {
        return Take(CheckContentValue(*value_, out, allowEmpty));
    }
    bool AsInt(int& out, int min = std::numeric_limits<int>::min(),
               int max = std::numeric_limits<int>::max()) const {
        return Take(CheckContentValue(*value_, out, min, max));
    }
    bool AsNumber(double& out, double min = -std::numeric_limits<double>::max(),
                  double max = std::numeric_limits<double>::max()) const {
        return Take(CheckContentValue(*value_, out, min, max));
    }
    bool AsNumber(float& out, float min = -std::numeric_limits<float>::max(),
                  float max = std::numeric_limits<float>::max()) const {
        return Take(CheckContentValue(*value_, out, min, max));
    }
    template <class E>
    bool AsEnum(E& out, std::initializer_list<ContentName<E>> names) const {
        std::string choices;
        for (auto& n : names) {
            if (value_->is_string() && value_->get_ref<const std::string&>() == n.name) {
                out = n.value;
                return true;
            }
            choices += (choices.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
        }
        Issue("expected one of " + choices);
        return false;
    }
    template <class E, class Parse>
    bool AsEnum(E& out, Parse parse, std::string_view choices) const {
        E parsed{};
        if (value_->is_string() && parse(value_->get_ref<const std::string&>(), parsed)) {
            out = parsed;
            return true;
        }
        Issue("expected one of " + std::string(choices));
        return false;
    }

private:
    ContentNode(const nlohmann::json& value, const ContentNode& parent, std::string path)
        : value_(&value),
          file_(parent.file_),
          object_(parent.object_),
          issues_(parent.issues_),
          path_(std::move(path)) {}
    bool Take(const std::string& problem) const;

    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;
    std::shared_ptr<const std::string> object_;
    std::vector<ContentIssue>* issues_;
    std::string path_;
};

/// The problem texts every reader shares.
namespace content_words {
inline constexpr std::string_view kUnknownField = "unknown field";
inline constexpr std::string_view kMissing = "missing";
inline constexpr std::string_view kExpectString = "expected a string";
inline constexpr std::string_view kExpectBool = "expected true or false";
inline constexpr std::string_view kExpectWhole = "expected a whole number";
inline constexpr std::string_view kExpectNumber = "expected a number";
inline constexpr std::string_view kExpectList = "expected a list";
inline constexpr std::string_view kExpectObject = "expected an object";
inline constexpr std::string_view kNotEmpty = "must not be empty";
}  // namespace content_words

}  // namespace platform
