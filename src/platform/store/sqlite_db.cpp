/*
 * Wraps a SQLite connection and its prepared statements so that a failed open, prepare, bind or
 * step becomes an exception. A statement is compiled on a connection, bound, stepped row by row
 * and reset before its next use; the one-shot calls on the connection go through that cycle
 * themselves. Error text is read from the connection, so it has to be fetched before another call
 * replaces it.
 */
#include "platform/store/sqlite_db.h"

#include <sqlite3.h>

#include <cstring>

#include <fmt/format.h>

namespace platform::sqlite {

void Throw(sqlite3* db, int code, std::string_view what) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // The system's reason says more than "disk I/O error" ("No space left on device").
    int sys = db ? sqlite3_system_errno(db) : 0;
    // With code 13 and a full disk the message ends in "(code 13; No space left on device)";
    // without a system error nothing follows the number.
    std::string detail = sys != 0 ? fmt::format("; {}", std::strerror(sys)) : "";
    throw Error(code,
                fmt::format("{}: {} (code {}{})", what, message ? message : "?", code, detail));
}

Statement::Statement(Database& db, std::string_view sql) : db_(db.Handle()) {
    // The explicit length means the view needs no terminator. The null tail argument means that
    // only the first statement in the text is compiled.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Throw(db_, rc, fmt::format("cannot prepare \"{}\"", sql));
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        db_ = other.db_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void Statement::BindInt(int index, int64_t value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) Throw(db_, rc, "cannot bind an integer");
}

void Statement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the view need not outlive the step.
    int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    if (rc != SQLITE_OK) Throw(db_, rc, "cannot bind a text");
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string sql = sqlite3_sql(stmt_) ? sqlite3_sql(stmt_) : "?";
    // The reason first: the reset clears what the database remembers of the failure.
    try {
        Throw(db_, rc, fmt::format("\"{}\" failed", sql));
    } catch (...) {
        sqlite3_reset(stmt_);
        throw;
    }
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // Bindings survive sqlite3_reset; without this call a parameter left unbound next time would
    // keep its old value instead of being NULL.
    sqlite3_clear_bindings(stmt_);
}

void Statement::Run() {
    try {
        while (Step()) {
        }
    } catch (...) {
        // Step has already reset the statement when it throws; this also drops the bindings.
        Reset();
        throw;
    }
    Reset();
}

int Statement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string_view Statement::ColumnText(int column) const {
    // The text call comes first because it may convert the value, and the byte count must be that
    // of the converted form. The view is good only until the next step, reset or finalize.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int bytes = sqlite3_column_bytes(stmt_, column);
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
}

Database::Database(const std::string& path, const char* vfs) {
    int rc = sqlite3_open_v2(
        path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, vfs);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle to close. The message belongs to that handle, so
        // it is copied first.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, fmt::format("cannot open {}: {}", path, message));
    }
    // Later failures carry detailed codes such as 2067, which Error::Code() masks to 19.
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
    // Statements are finalized by their owners first; close_v2 copes if one is still alive.
    sqlite3_close_v2(db_);
}

void Database::Run(std::string_view sql) {
    Statement statement(*this, sql);
    statement.Run();
}

std::string Database::QueryText(std::string_view sql) {
    Statement statement(*this, sql);
    std::string result;
    // The text is copied into a string because the reset below ends the life of the view.
    if (statement.Step()) result = statement.ColumnText(0);
    statement.Reset();
    return result;
}

int64_t Database::QueryInt(std::string_view sql) {
    Statement statement(*this, sql);
    int64_t result = 0;
    if (statement.Step()) result = statement.ColumnInt(0);
    statement.Reset();
    return result;
}

bool Database::InAutocommit() const {
    return sqlite3_get_autocommit(db_) != 0;
}

}  // namespace platform::sqlite
