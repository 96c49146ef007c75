// call_log.h: the record of every call a stand-in received, for tests and for `sim` output.
//
// One record per call: which service, which call, its parameters (secrets already masked), the
// engine's scaled and real time and frame when it came, and which thread made it. Thread-safe:
// calls arrive from the main thread, service threads and test threads. The log keeps the newest
// `capacity` records so a long simulation cannot grow without bound.
//
// The records of chosen services (the ad networks, for `sniper ads`) can also go to
// `<dataDir>/calls/<service>.jsonl`, one flushed JSON line each, as a history across runs: each
// run's part of a file starts with a "RunStarted" line.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/append_file.h"

namespace platform {

class Log;

/// Which thread a call came from or an answer ran on.
enum class ThreadKind {
    Main,     // the thread that created the engine
    Service,  // a stand-in's own worker thread
    Ui,       // the host's UI thread
    Other,    // any other thread (a test's own threads)
};

/// "main", "service", "ui", "other".
std::string_view ThreadKindName(ThreadKind kind);

struct CallRecord {
    /// The service's role name ("first-ad-network", "game-analytics", ...; see services.h).
    std::string service;
    /// The call's name as in the service interface ("LoadAd", "TrackEvent").
    std::string call;
    /// The parameters, secrets masked.
    nlohmann::json params = nlohmann::json::object();
    /// Engine scaled seconds when the call came.
    double gameTime = 0;
    /// Engine real (unscaled) seconds when the call came.
    double realTime = 0;
    /// Engine frame when the call came.
    int64_t frame = 0;
    ThreadKind thread = ThreadKind::Main;
};

class CallLog {
public:
    /// The call name of the line that starts a run's part of a call file.
    static constexpr std::string_view kRunStarted = "RunStarted";

    explicit CallLog(size_t capacity = 100000) : capacity_(capacity) {}

    /// Also appends the records of `services` to their files under `<dataDir>/calls/`; a line
    /// that does not reach its file is reported to `log`.
    void PersistTo(const std::filesystem::path& dataDir, std::vector<std::string> services,
                   Log* log);
    /// The call file of one service under `dataDir`.
    static std::filesystem::path FileFor(const std::filesystem::path& dataDir,
                                         std::string_view service);
    /// The JSON line of a record, as written.
    static nlohmann::ordered_json ToJson(const CallRecord& record);

    void Add(CallRecord record);
    /// A copy of every kept record, oldest first.
    std::vector<CallRecord> Records() const;
    /// The kept records of one service (and one call when `call` is not empty).
    std::vector<CallRecord> Find(std::string_view service, std::string_view call = {}) const;
    /// How many kept records match.
    size_t Count(std::string_view service, std::string_view call = {}) const;
    void Clear();
    /// Records added since the log was made (dropped ones included).
    uint64_t total() const;
    /// The kept records numbered `first` (counting from 0 since the log was made) and later.
    std::vector<CallRecord> RecordsSince(uint64_t first) const;

private:
    void Persist(const CallRecord& record);

    mutable std::mutex mutex_;
    std::deque<CallRecord> records_;
    size_t capacity_;
    uint64_t total_ = 0;
    std::filesystem::path dir_;
    std::vector<std::string> persisted_;
    std::map<std::string, std::unique_ptr<AppendFile>, std::less<>> files_;
    Log* log_ = nullptr;
};

}  // namespace platform
