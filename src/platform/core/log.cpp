/*
 * Passes each line to the sinks that accept its level, and keeps a separate list of files whose
 * lines were lost. Write runs the sinks while holding mutex_, so lines from several threads go out
 * one at a time, and a sink must not call Write, AddSink or RemoveSink on the same log: the mutex
 * is not recursive. ReportLostWrites takes its own lock, which lets a file sink call it from
 * inside Write. LogCapture is a sink with its own buffer and lock.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/append_file.h"
#include "platform/core/enum_names.h"

namespace platform {

namespace {

constexpr EnumNames<LogLevel, 4> kLogLevelNames = {{
    {LogLevel::Debug, "debug"},
    {LogLevel::Info, "info"},
    {LogLevel::Warning, "warning"},
    {LogLevel::Error, "error"},
}};

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    return NameIn(kLogLevelNames, level);
}

int Log::AddSink(Sink sink, LogLevel minLevel) {
    return AddSinkEntry(std::move(sink), minLevel, false);
}

int Log::AddSinkEntry(Sink sink, LogLevel minLevel, bool isDefault) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    sinks_.push_back({id, minLevel, std::move(sink), isDefault});
    return id;
}

void Log::SetDefaultLogEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    defaultEnabled_ = enabled;
}

bool Log::defaultLogEnabled() const {
    std::lock_guard lock(mutex_);
    return defaultEnabled_;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and count up, so the -1 of a failed AddFileSink removes nothing.
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

int Log::AddStderrSink(LogLevel minLevel) {
    return AddSinkEntry(
        [](LogLevel level, std::string_view line) {
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(),
                         static_cast<int>(line.size()), line.data());
        },
        minLevel, true);
}

int Log::AddFileSink(const std::string& path, LogLevel minLevel) {
    // Shared because std::function needs a copyable callable and AppendFile cannot be copied; the
    // file closes when the last copy of the sink goes.
    auto file = std::make_shared<AppendFile>(path);
    if (!file->ok()) {
        ReportLostWrites(path, file->error());
        return -1;
    }
    return AddSinkEntry(
        [this, file](LogLevel level, std::string_view line) {
            // One write per line: a killed run keeps every line it logged.
            std::string text = "[" + std::string(LogLevelName(level)) + "] ";
            text.append(line).push_back('\n');
            if (!file->Append(text)) ReportLostWrites(file->path().string(), file->error());
        },
        minLevel, true);
}

void Log::ReportLostWrites(const std::string& file, const std::string& reason) {
    std::lock_guard lock(lostMutex_);
    if (std::find(lostFiles_.begin(), lostFiles_.end(), file) != lostFiles_.end()) return;
    lostFiles_.push_back(file);
    std::fprintf(stderr, "sniper: cannot write %s: %s; its lines are dropped from here on\n",
                 file.c_str(), reason.c_str());
}

bool Log::LostWrites() const {
    std::lock_guard lock(lostMutex_);
    return !lostFiles_.empty();
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    const bool ordinary = level < LogLevel::Warning;
    // With the default log off, an info line skips the stderr and file sinks but still reaches
    // those from AddSink; a warning reaches both kinds if minLevel allows it.
    for (auto& e : sinks_)
        if (level >= e.minLevel && !(ordinary && e.isDefault && !defaultEnabled_))
            e.sink(level, line);
}

LogCapture::LogCapture(Log& log, LogLevel minLevel) : log_(log) {
    id_ = log_.AddSink(
        [this](LogLevel, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        },
        minLevel);
}

LogCapture::~LogCapture() {
    // RemoveSink waits for a Write in progress, so once it returns the sink can no longer touch
    // this object's lines_. The Log must outlive the capture.
    log_.RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1, and an empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
