/*
 * Keeps a bounded in-memory history of calls and, for chosen services, appends each one to a file.
 * Add is the single way in: under one mutex it first writes the record through Persist, then
 * stores it and trims the oldest. The readers take the same mutex and return copies, so callers
 * can use a result while other threads keep adding.
 */
#include "platform/services/call_log.h"

#include <algorithm>
#include "platform/core/enum_names.h"

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr EnumNames<ThreadKind, 4> kThreadKindNames = {{
    {ThreadKind::Main, "main"},
    {ThreadKind::Service, "service"},
    {ThreadKind::Ui, "ui"},
    {ThreadKind::Other, "other"},
}};

}  // namespace

std::string_view ThreadKindName(ThreadKind kind) {
    return NameIn(kThreadKindNames, kind);
}

namespace fs = std::filesystem;

// Records added before this call are not written to file, since Persist runs only from Add.
void CallLog::PersistTo(const fs::path& dataDir, std::vector<std::string> services, Log* log) {
    std::lock_guard lock(mutex_);
    dir_ = dataDir / "calls";
    persisted_ = std::move(services);
    log_ = log;
}

fs::path CallLog::FileFor(const fs::path& dataDir, std::string_view service) {
    return dataDir / "calls" / (std::string(service) + ".jsonl");
}

// ordered_json keeps insertion order, so each line's fields appear in the order set here; plain
// json would sort them by key.
nlohmann::ordered_json CallLog::ToJson(const CallRecord& r) {
    nlohmann::ordered_json line;
    line["service"] = r.service;
    line["call"] = r.call;
    line["params"] = r.params;
    line["game_time"] = r.gameTime;
    line["real_time"] = r.realTime;
    line["frame"] = r.frame;
    line["thread"] = ThreadKindName(r.thread);
    return line;
}

// Expects mutex_ to be held by the caller, and does nothing until PersistTo has set a directory
// and listed the service.
void CallLog::Persist(const CallRecord& record) {
    if (dir_.empty() ||
        std::find(persisted_.begin(), persisted_.end(), record.service) == persisted_.end())
        return;
    auto it = files_.find(record.service);
    std::string text;
    // The first record of a service opens its file and puts the start line in the same text, so
    // both lines go out in one Append.
    if (it == files_.end()) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        it = files_
                 .emplace(record.service,
                          std::make_unique<AppendFile>(dir_ / (record.service + ".jsonl")))
                 .first;
        CallRecord start;
        start.service = record.service;
        start.call = std::string(kRunStarted);
        text = ToJson(start).dump() + '\n';
    }
    // One write per record: a killed run keeps every call it made.
    text += ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    AppendFile& file = *it->second;
    if (!file.Append(text) && log_) log_->ReportLostWrites(file.path().string(), file.error());
}

void CallLog::Add(CallRecord record) {
    std::lock_guard lock(mutex_);
    // Must come before the push, which moves the record away.
    Persist(record);
    records_.push_back(std::move(record));
    ++total_;
    while (records_.size() > capacity_)
        records_.pop_front();
}

uint64_t CallLog::total() const {
    std::lock_guard lock(mutex_);
    return total_;
}

std::vector<CallRecord> CallLog::RecordsSince(uint64_t first) const {
    std::lock_guard lock(mutex_);
    // Number of the oldest kept record. With total_ 12 and 5 kept it is 7: asking from 9 skips 2
    // and returns 9 to 11, asking from 3 returns all five, and asking from 12 returns none.
    const uint64_t oldest = total_ - records_.size();
    size_t skip = first > oldest ? static_cast<size_t>(first - oldest) : 0;
    if (skip >= records_.size()) return {};
    return {records_.begin() + static_cast<std::ptrdiff_t>(skip), records_.end()};
}

std::vector<CallRecord> CallLog::Records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

std::vector<CallRecord> CallLog::Find(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<CallRecord> out;
    for (auto& r : records_)
        if (r.service == service && (call.empty() || r.call == call)) out.push_back(r);
    return out;
}

size_t CallLog::Count(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& r : records_)
        if (r.service == service && (call.empty() || r.call == call)) ++n;
    return n;
}

// total_ stays as it was, so record numbers held by RecordsSince callers remain valid.
void CallLog::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace platform
