// outbox.h: what the game would send to the analytics and attribution services.
//
// Each stand-in of those services appends every event it receives as one JSON line
//   {"service": ..., "kind": ..., "name": ..., "params": {...}, "game_time": ..., "thread": ...}
// to `<dataDir>/outbox/<service>.jsonl` (service names in service_names.h; "thread" is "main",
// "service", "ui" or "other": who called). Lines of later runs are appended, so the files read
// as a history. The lines of this run are also kept in memory (the only copy when the engine has
// no data directory), for tests. Secrets are masked before a line is written. Thread-safe.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/append_file.h"
#include "platform/core/log.h"
#include "platform/engine/content_error.h"
#include "platform/services/call_log.h"

namespace platform {

class Outbox {
public:
    /// Files under `<dataDir>/outbox/`; an empty `dataDir` keeps lines in memory only. Lines a
    /// file cannot take are reported to `log` (ReportLostWrites), once per file.
    explicit Outbox(std::filesystem::path dataDir = {}, Log* log = nullptr,
                    size_t memoryCapacity = 100000);

    struct Entry {
        std::string service;
        /// What sort of record: "event", "progression", "design", "ad", "error", "ad_revenue",
        /// "consent", "third_party_sharing", "user_property", "impression", "start".
        std::string kind;
        std::string name;
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        double gameTime = 0;
        ThreadKind thread = ThreadKind::Main;
    };

    /// Appends one line (to the file, if any, and to memory).
    void Append(const Entry& entry);
    /// This run's lines of one service (all services when empty), oldest first.
    std::vector<nlohmann::ordered_json> Lines(std::string_view service = {}) const;
    /// The file of one service under `dataDir`.
    static std::filesystem::path FileFor(const std::filesystem::path& dataDir,
                                         std::string_view service);
    /// The JSON line of an entry, as written.
    static nlohmann::ordered_json ToJson(const Entry& entry);

private:
    std::filesystem::path dir_;
    size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<nlohmann::ordered_json> memory_;
    Log* log_;
    std::map<std::string, std::unique_ptr<AppendFile>, std::less<>> files_;
};

/// Deepest nesting of an event's parameters; deeper ones are refused when read.
inline constexpr int kOutboxMaxDepth = 32;

/// One outbox line as `sniper events` prints it; nullopt when it is not a record (every problem in
/// `problems`, each named `where`, "file:line").
std::optional<std::string> FormatOutboxLine(std::string_view text, std::string_view service,
                                            const std::string& where,
                                            std::vector<ContentIssue>& problems);

/// Prints the recorded outbox lines of `dataDir` (one service, or every outbox service in a fixed
/// order), one readable line each. A line that is not a record is named on `err` (file, line and
/// what is wrong) and skipped, and the others still print. Returns 0; 1 when a line was skipped
/// or a file could not be read; 2 when `service` names no outbox service (the known names go to
/// `out`).
int PrintEvents(const std::filesystem::path& dataDir, const std::optional<std::string>& service,
                std::ostream& out, std::ostream& err);
/// PrintEvents with problems on `out`.
int PrintEvents(const std::filesystem::path& dataDir, const std::optional<std::string>& service,
                std::ostream& out);

}  // namespace platform
