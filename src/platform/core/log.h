// log.h: the engine log. Levels, any number of sinks (stderr, a file, a test's capture).
//
// Thread-safe: service threads log too. The game's own plain lines ("LoadingControllerScene")
// go through Info; the kit's verbose lines through its own gate before reaching here.
//
// The default log is the engine's own output (the stderr and file sinks). Its switch silences
// the ordinary lines (debug, info) there, as a release build does; warnings and errors always
// pass, and sinks that a tool or a test adds (AddSink, LogCapture) see every line.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    /// Adds a sink; returns its id for RemoveSink.
    int AddSink(Sink sink, LogLevel minLevel = LogLevel::Debug);
    void RemoveSink(int id);
    /// Sink that writes "[level] line" to stderr.
    int AddStderrSink(LogLevel minLevel = LogLevel::Warning);
    /// Sink that appends to a file (never through a symbolic link); returns -1, and reports the
    /// lost lines (ReportLostWrites), when the file cannot be opened.
    int AddFileSink(const std::string& path, LogLevel minLevel = LogLevel::Debug);
    /// Turns the default log's ordinary lines on or off (on at start).
    void SetDefaultLogEnabled(bool enabled);
    bool defaultLogEnabled() const;

    /// Lines meant for `file` are being dropped (`reason`): said once per file on stderr, so a
    /// run that goes on without its log or outbox cannot look complete. Thread-safe.
    void ReportLostWrites(const std::string& file, const std::string& reason);
    /// True once any write was reported lost (`sim` exits 1 at the end then).
    bool LostWrites() const;

    void Write(LogLevel level, std::string_view line);
    void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... Args>
    void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

private:
    struct Entry {
        int id;
        LogLevel minLevel;
        Sink sink;
        /// Part of the default log (follows its switch).
        bool isDefault = false;
    };
    int AddSinkEntry(Sink sink, LogLevel minLevel, bool isDefault);

    mutable std::mutex mutex_;
    bool defaultEnabled_ = true;
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    mutable std::mutex lostMutex_;  // apart from mutex_: sinks report while a line is written
    std::vector<std::string> lostFiles_;
};

/// Collects log lines in memory; for tests.
class LogCapture {
public:
    explicit LogCapture(Log& log, LogLevel minLevel = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    Log& log_;
    int id_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace platform
