/*
 * Reads content files into JSON documents and checks the values in them, adding each problem to a
 * list the caller owns. Text comes from a size-limited file read, goes through nlohmann's SAX
 * parser into a builder that watches depth and repeated keys, and ends as a document or nullopt.
 * ContentNode then walks that document: child nodes point into the same JSON and share the issue
 * list, and their typed reads end in the CheckContentValue overloads, where an empty string means
 * the value fits. Only the one-argument ReadJsonFile throws; the other reads leave it to the
 * caller to look at the issue list.
 */
#include "platform/engine/content_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace platform {

using nlohmann::json;
namespace words = content_words;

// The first separator depends on whether an object is named. File "a.json", object "hero", field
// "Body.mass" and message "missing" give "a.json: object 'hero', field Body.mass: missing";
// without the object it is "a.json: field Body.mass: missing", and with neither, "a.json:
// missing".
std::string ContentIssue::ToString() const {
    std::string out = file;
    if (!object.empty()) out += fmt::format(": object '{}'", object);
    if (!field.empty()) out += fmt::format("{} field {}", object.empty() ? ":" : ",", field);
    out += ": " + message;
    return out;
}

namespace {

std::string JoinIssues(const std::vector<ContentIssue>& issues) {
    std::string text;
    for (auto& i : issues)
        text += (text.empty() ? "" : "\n") + i.ToString();
    return text;
}

// Builds the document while counting its depth and the keys of each open object, so a hostile
// file can neither exhaust the stack of whoever walks the result nor hide a repeated key.
template <class Json>
class CheckedDomBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    // Keeps references to `file` and `issues`, so both must outlive the builder; Parse uses it
    // only within its own call.
    CheckedDomBuilder(const std::string& file, std::vector<ContentIssue>& issues, int maxDepth)
        : file_(file), issues_(issues), maxDepth_(maxDepth) {}

    // The scalar events all end in Put, which never returns null, so a plain value cannot stop the
    // parse. Only parse_error and Open return false, which makes sax_parse give up.
    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)) != nullptr; }
    bool string(string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        Open_& top = stack_.back();
        // Earlier members are already stored, so a lookup finds the repeat. It is reported without
        // setting failed_, and Put then overwrites the same slot: {"a":1,"a":2} gives one issue
        // and a document where a is 2.
        if (top.value->contains(k))
            issues_.push_back(
                {file_, "", Join(top.path, k), fmt::format("the key \"{}\" is given twice", k)});
        // Held until the value event that follows; Put and ChildPath read it from here.
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the
        // library's tag.
        if (auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
            what.erase(0, end + 2);
        issues_.push_back({file_, "", "", "not valid JSON: " + what});
        failed_ = true;
        return false;
    }

    bool failed() const { return failed_; }
    Json& root() { return root_; }

private:
    // One container still being filled. `value` points into the document itself, which works
    // because a parent gains members only while it is on top of the stack, so its storage cannot
    // move while a child is open. `next` is the index the next list item will get.
    struct Open_ {
        Json* value;
        std::string path;
        std::size_t next = 0;
    };

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    /// The named field a deep value sits in: list indices dropped from the end, kept short.
    static std::string DeepPath(std::string path) {
        // Cuts one index per turn: "layers[0][2]" becomes "layers[0]", then "layers". A document
        // of nothing but nested lists ends with an empty path, so the issue names the file alone.
        while (!path.empty() && path.back() == ']') {
            size_t open = path.rfind('[');
            if (open == std::string::npos) break;  // a key that ends in "]"
            path.erase(open);
        }
        constexpr size_t kLongest = 120;
        if (path.size() > kLongest) path = path.substr(0, kLongest) + "...";
        return path;
    }

    // Path of the value about to be stored: "layers" with next at 2 gives "layers[2]". It must run
    // before Put, which moves `next` on.
    std::string ChildPath() {
        if (stack_.empty()) return {};
        Open_& top = stack_.back();
        if (top.value->is_array()) return fmt::format("{}[{}]", top.path, top.next);
        return Join(top.path, key_);
    }

    // Stores a value in the innermost open container, or as the root when none is open, and
    // returns where it now lives so that Open can keep filling it in place.
    Json* Put(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Open_& top = stack_.back();
        if (top.value->is_array()) {
            ++top.next;
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        Json& slot = (*top.value)[key_];
        slot = std::move(v);
        return &slot;
    }

    // The stack holds the containers already open, so with maxDepth 64 the 64th opens while 63 are
    // on it and the 65th is refused. Returning false ends the parse at once, before the document
    // can grow any deeper.
    bool Open(Json&& empty) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            issues_.push_back({file_, "", DeepPath(ChildPath()),
                               fmt::format("nested deeper than {} levels", maxDepth_)});
            failed_ = true;
            return false;
        }
        // Taken before Put, or the first item of a list would be named [1] instead of [0].
        std::string path = ChildPath();
        Json* v = Put(std::move(empty));
        stack_.push_back({v, std::move(path)});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    const std::string& file_;
    std::vector<ContentIssue>& issues_;
    int maxDepth_;
    Json root_;
    std::vector<Open_> stack_;
    // Last key seen. It goes stale when a nested object closes, which does no harm because JSON
    // gives a new key before every member's value.
    string_t key_;
    bool failed_ = false;
};

// Shared by both document types, which differ in whether objects keep their key order. Strict mode
// also refuses text left over after the document.
template <class Json>
std::optional<Json> Parse(std::string_view text, const std::string& file,
                          std::vector<ContentIssue>& issues, int maxDepth) {
    CheckedDomBuilder<Json> builder(file, issues, maxDepth);
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                              nlohmann::detail::input_format_t::json, /*strict=*/true);
    // A repeated key passes this test, so a returned document does not mean that `issues` is
    // empty.
    if (!ok || builder.failed()) return std::nullopt;
    return std::move(builder.root());
}

}  // namespace

// The base class is initialised before the members, so ToString reads the issue before it is moved
// from. The constructor below relies on the same order.
ContentError::ContentError(ContentIssue issue)
    : std::runtime_error(issue.ToString()), issues_{std::move(issue)} {}

ContentError::ContentError(std::vector<ContentIssue> issues)
    : std::runtime_error(JoinIssues(issues)), issues_(std::move(issues)) {
    // Keeps issues_ non-empty, since issue() calls front() without a check.
    if (issues_.empty()) issues_.push_back({"", "", "", "unknown content problem"});
}

std::optional<json> ParseJson(std::string_view text, const std::string& file,
                              std::vector<ContentIssue>& issues, int maxDepth) {
    return Parse<json>(text, file, issues, maxDepth);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text,
                                                       const std::string& file,
                                                       std::vector<ContentIssue>& issues,
                                                       int maxDepth) {
    return Parse<nlohmann::ordered_json>(text, file, issues, maxDepth);
}

// With the error_code overload a folder that cannot be opened gives an empty range instead of an
// exception. The extension test is case-sensitive and does not look at the kind of entry, so a
// folder called "x.json" is listed too; ReadTextFile is what reports it.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        std::vector<ContentIssue>& issues,
                                        const JsonReadOptions& options) {
    const std::string file = path.string();
    auto fail = [&](std::string message) -> std::optional<std::string> {
        issues.push_back({file, "", "", std::move(message)});
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the file
    // type could be checked. O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    // O_NOFOLLOW looks at the last part of the path only; links among the parent folders are still
    // followed.
    if (options.noFollow) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Saved at once, because later calls may change errno.
        int err = errno;
        if (err == ENOENT) {
            if (options.optional) return std::nullopt;
            return fail("file not found");
        }
        if (err == ELOOP && options.noFollow)
            return fail("is a symbolic link; refusing to follow it");
        return fail(fmt::format("cannot be read: {}", std::strerror(err)));
    }
    // Closes the descriptor on every return below, the failing ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(fmt::format("cannot be read: {}", std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) return fail("is a folder, expected a JSON file");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    // A file of exactly the limit, 64 << 20 = 67108864 bytes, is accepted. The message shifts back
    // by 20 bits to print 64.
    if (static_cast<std::uintmax_t>(st.st_size) > kContentMaxFileBytes)
        return fail(fmt::format("is larger than {} MB", kContentMaxFileBytes >> 20));
    // Back to blocking reads now that it is known to be a regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    // Only a size hint: the loop reads until end of file, whatever fstat said.
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before it got any data; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            return fail(fmt::format("cannot be read: {}", std::strerror(errno)));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Checked again because the file may have grown since fstat. At most one buffer is held
        // beyond the limit.
        if (text.size() > kContentMaxFileBytes)
            return fail(fmt::format("is larger than {} MB", kContentMaxFileBytes >> 20));
    }
    return text;
}

std::optional<json> ReadJsonFile(const std::filesystem::path& path,
                                 std::vector<ContentIssue>& issues,
                                 const JsonReadOptions& options) {
    auto text = ReadTextFile(path, issues, options);
    if (!text) return std::nullopt;
    return ParseJson(*text, path.string(), issues, options.maxDepth);
}

json ReadJsonFile(const std::filesystem::path& path) {
    std::vector<ContentIssue> issues;
    auto doc = ReadJsonFile(path, issues);
    // Any issue throws, even a repeated key for which a document exists. Conversely, with the
    // default options every nullopt comes with an issue, so past this line `doc` is set.
    if (!issues.empty()) throw ContentError(std::move(issues));
    return std::move(*doc);
}

// ---- single values ---------------------------------------------------------------------------

std::string CheckContentValue(const json& v, bool& out) {
    if (!v.is_boolean()) return std::string(words::kExpectBool);
    out = v.get<bool>();
    return {};
}

std::string CheckContentValue(const json& v, std::string& out, bool allowEmpty) {
    if (!v.is_string()) return std::string(words::kExpectString);
    if (!allowEmpty && v.get_ref<const std::string&>().empty())
        return std::string(words::kNotEmpty);
    out = v.get<std::string>();
    return {};
}

std::string CheckContentValue(const json& v, std::int64_t& out, std::int64_t min,
                              std::int64_t max) {
    auto range = [&] { return fmt::format("expected a whole number from {} to {}", min, max); };
    // A number written as 2.0 is stored as a float and refused here, although its value is whole.
    if (!v.is_number_integer()) return std::string(words::kExpectWhole);
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so the upper bound is compared in
        // that type. A negative max is ruled out first, since the cast would turn it into a huge
        // limit.
        if (max < 0 || u > static_cast<std::uint64_t>(max)) return range();
        out = static_cast<std::int64_t>(u);
    } else {
        auto s = v.get<std::int64_t>();
        if (s < min || s > max) return range();
        out = s;
    }
    if (out < min) return range();
    return {};
}

std::string CheckContentValue(const json& v, int& out, int min, int max) {
    // Reads into a local, so `out` changes only when the value fits. The cast below cannot lose
    // anything because both bounds are ints.
    std::int64_t wide = 0;
    std::string problem = CheckContentValue(v, wide, min, max);
    if (problem.empty()) out = static_cast<int>(wide);
    return problem;
}

std::string CheckContentValue(const json& v, double& out, double min, double max) {
    if (!v.is_number()) return std::string(words::kExpectNumber);
    double d = v.get<double>();
    // NaN would slip through both comparisons, hence the separate finite test.
    if (!std::isfinite(d) || d < min || d > max)
        return fmt::format("expected a number from {:g} to {:g}", min, max);
    out = d;
    return {};
}

std::string CheckContentValue(const json& v, float& out, float min, float max) {
    // The bounds widen to double exactly and the check is made before narrowing, so 1e39, above
    // the largest float of about 3.4e38, is reported instead of becoming infinity.
    double d = 0;
    std::string problem = CheckContentValue(v, d, min, max);
    if (problem.empty()) out = static_cast<float>(d);
    return problem;
}

// ---- nodes -----------------------------------------------------------------------------------

ContentNode::ContentNode(const json& value, std::string file, std::vector<ContentIssue>& issues,
                         std::string object)
    : value_(&value),
      file_(std::make_shared<const std::string>(std::move(file))),
      object_(std::make_shared<const std::string>(std::move(object))),
      issues_(&issues) {}

std::string ContentNode::PathOf(std::string_view key) const {
    if (key.empty()) return path_;
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void ContentNode::Issue(std::string message) const {
    issues_->push_back({*file_, *object_, path_, std::move(message)});
}

void ContentNode::Issue(std::string_view key, std::string message) const {
    issues_->push_back({*file_, *object_, PathOf(key), std::move(message)});
}

// Joins the string results of CheckContentValue to the bool results of the typed reads, filing any
// problem under this node's path.
bool ContentNode::Take(const std::string& problem) const {
    if (problem.empty()) return true;
    Issue(problem);
    return false;
}

bool ContentNode::ExpectObject() const {
    if (value_->is_object()) return true;
    Issue(std::string(words::kExpectObject));
    return false;
}

bool ContentNode::Object(std::initializer_list<std::string_view> known) const {
    return Object(std::vector<std::string_view>(known));
}

bool ContentNode::Object(const std::vector<std::string_view>& known) const {
    if (!ExpectObject()) return false;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (auto k : known)
            ok = ok || k == it.key();
        if (!ok) Issue(it.key(), std::string(words::kUnknownField));
    }
    // Unknown keys are reported but do not make this false, so the caller goes on to read the
    // known fields and finds their problems in the same pass.
    return true;
}

bool ContentNode::Require(std::initializer_list<std::string_view> keys) const {
    // Fails without an issue for a value that is no object; ExpectObject and Object are the calls
    // that report it.
    if (!value_->is_object()) return false;
    bool all = true;
    for (auto k : keys)
        if (!Has(k)) {
            Issue(k, std::string(words::kMissing));
            all = false;
        }
    return all;
}

bool ContentNode::Has(std::string_view key) const {
    // A key whose value is null counts as present: it satisfies Require and is then reported by
    // the typed read as the wrong kind.
    return value_->is_object() && value_->find(key) != value_->end();
}

std::optional<ContentNode> ContentNode::Child(std::string_view key) const {
    if (!value_->is_object()) return std::nullopt;
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return ContentNode(*it, *this, PathOf(key));
}

std::optional<ContentNode> ContentNode::ChildObject(std::string_view key) const {
    auto c = Child(key);
    // Nullopt covers two cases: an absent key, which adds no issue, and a value of another kind,
    // which does.
    if (c && !c->ExpectObject()) return std::nullopt;
    return c;
}

std::vector<ContentNode> ContentNode::List(std::string_view key) const {
    auto c = Child(key);
    if (!c) return {};
    return c->Items();
}

std::vector<ContentNode> ContentNode::Items() const {
    std::vector<ContentNode> out;
    if (!value_->is_array()) {
        Issue(std::string(words::kExpectList));
        return out;
    }
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i)
        out.push_back(ContentNode((*value_)[i], *this, fmt::format("{}[{}]", path_, i)));
    return out;
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::Entries() const {
    std::vector<std::pair<std::string, ContentNode>> out;
    if (!ExpectObject()) return out;
    // nlohmann::json keeps objects sorted by key, so entries come in that order and not as written
    // in the file.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.emplace_back(it.key(), ContentNode(it.value(), *this, PathOf(it.key())));
    return out;
}

bool ContentNode::Bool(std::string_view key, bool& out) const {
    auto c = Child(key);
    return c && c->AsBool(out);
}

bool ContentNode::String(std::string_view key, std::string& out, bool allowEmpty) const {
    auto c = Child(key);
    return c && c->AsString(out, allowEmpty);
}

bool ContentNode::Int(std::string_view key, int& out, int min, int max) const {
    auto c = Child(key);
    return c && c->AsInt(out, min, max);
}

bool ContentNode::Int(std::string_view key, std::int64_t& out, std::int64_t min,
                      std::int64_t max) const {
    auto c = Child(key);
    // Take is called on the child, not on this node, so the issue carries the key's path.
    return c && c->Take(CheckContentValue(c->value(), out, min, max));
}

bool ContentNode::Number(std::string_view key, double& out, double min, double max) const {
    auto c = Child(key);
    return c && c->AsNumber(out, min, max);
}

bool ContentNode::Number(std::string_view key, float& out, float min, float max) const {
    auto c = Child(key);
    return c && c->AsNumber(out, min, max);
}

}  // namespace platform
