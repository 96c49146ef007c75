#include "platform/core/log.h"

#include <cstdio>
#include <fstream>

namespace platform {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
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
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) return -1;
    return AddSinkEntry(
        [file](LogLevel level, std::string_view line) {
            *file << '[' << LogLevelName(level) << "] " << line << '\n';
            file->flush();
        },
        minLevel, true);
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    const bool ordinary = level < LogLevel::Warning;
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
    log_.RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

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
