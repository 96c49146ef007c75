// sqlite_db.h: small RAII wrappers over the SQLite C API, used by the key-value store.
//
// Every statement goes through Statement (prepared, with bound parameters); there is no exec of
// assembled SQL text. Errors throw sqlite::Error carrying the SQLite result code.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    /// The primary SQLite result code (SQLITE_NOTADB, SQLITE_CORRUPT, ...).
    int Code() const { return code_ & 0xff; }

private:
    int code_;
};

class Database;

class Statement {
public:
    Statement() = default;
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept : stmt_(other.stmt_), db_(other.db_) {
        other.stmt_ = nullptr;
    }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void BindInt(int index, int64_t value);
    void BindText(int index, std::string_view value);
    /// Steps once: true when a row is ready, false when done.
    bool Step();
    /// Resets the statement and clears its bindings, ready for the next use.
    void Reset();
    /// Steps to completion and resets (for statements that return no rows worth reading).
    void Run();

    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

class Database {
public:
    /// Opens (creating if missing) the database file, never through a symbolic link; `vfs` is
    /// a registered VFS name or nullptr for the default. Throws Error.
    explicit Database(const std::string& path, const char* vfs = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* Handle() const { return db_; }
    /// Runs one constant statement to completion.
    void Run(std::string_view sql);
    /// Runs one constant statement and returns the first column of its first row as text
    /// (empty when there is no row).
    std::string QueryText(std::string_view sql);
    int64_t QueryInt(std::string_view sql);
    /// True outside an explicit transaction.
    bool InAutocommit() const;

private:
    sqlite3* db_ = nullptr;
};

/// Throws Error for a failed result code of `db`.
[[noreturn]] void Throw(sqlite3* db, int code, std::string_view what);

}  // namespace platform::sqlite
