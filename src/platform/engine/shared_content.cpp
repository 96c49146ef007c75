/*
 * Reads a JSON file and shares one parsed document among callers that read the same path.
 * ReadSharedJsonFile loads the text first, then looks in the process-wide table for an entry with
 * equal text and depth limit. Otherwise it parses, stores the result and returns it. The mutex
 * guards the map alone, since the stored entries are const.
 */
#include "platform/engine/shared_content.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

struct Parsed {
    std::string text;
    int maxDepth = 0;
    std::shared_ptr<const nlohmann::json> doc;
    std::vector<ContentIssue> issues;
};

/// Immutable documents only; a file's entry is replaced when its text changes.
struct SharedTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Parsed>, std::less<>> byPath;
};

SharedTable& Table() {
    static SharedTable table;
    return table;
}

// Bounds what tests with many content folders of their own leave behind.
constexpr size_t kMaxEntries = 512;

}  // namespace

std::shared_ptr<const nlohmann::json> ReadSharedJsonFile(const std::filesystem::path& path,
                                                         std::vector<ContentIssue>& issues,
                                                         const JsonReadOptions& options) {
    auto text = ReadTextFile(path, issues, options);
    if (!text) return nullptr;
    const std::string key = path.string();
    SharedTable& table = Table();
    {
        std::lock_guard lock(table.mutex);
        if (auto it = table.byPath.find(key); it != table.byPath.end()) {
            const Parsed& p = *it->second;
            // The limit is compared too, because the stored result came from a parse made with it.
            if (p.maxDepth == options.maxDepth && p.text == *text) {
                issues.insert(issues.end(), p.issues.begin(), p.issues.end());
                return p.doc;
            }
        }
    }
    // Parsing runs without the lock, so two threads may parse the same text; the later one
    // replaces the entry and both documents stay valid.
    auto parsed = std::make_shared<Parsed>();
    parsed->maxDepth = options.maxDepth;
    auto doc = ParseJson(*text, key, parsed->issues, options.maxDepth);
    issues.insert(issues.end(), parsed->issues.begin(), parsed->issues.end());
    // A failed parse is not stored, so the next call parses and reports again.
    if (!doc) return nullptr;
    parsed->doc = std::make_shared<const nlohmann::json>(std::move(*doc));
    parsed->text = std::move(*text);
    std::shared_ptr<const nlohmann::json> out = parsed->doc;
    std::lock_guard lock(table.mutex);
    // Documents already handed out outlive the clearing through their shared_ptr.
    if (table.byPath.size() >= kMaxEntries) table.byPath.clear();
    table.byPath[key] = std::move(parsed);
    return out;
}

}  // namespace platform
