#include "platform/store/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/sqlite_db.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Value = KeyValueStore::Value;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kLockName = "prefs.lock";

// The `type` column. The value column has no declared type (no affinity), so SQLite keeps each
// value exactly as bound: INTEGER for ints, INTEGER holding the 32-bit pattern for floats (exact,
// keeps -0, NaN payloads; a REAL would turn NaN into NULL), TEXT for strings.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// PRAGMA application_id marks the file as ours ('SNKV'); user_version is the schema version.
// These statements are constants, never assembled from data.
constexpr int64_t kApplicationId = 0x534E4B56;
constexpr int64_t kSchemaVersion = 1;
constexpr const char* kSetApplicationId = "PRAGMA application_id = 1397640022";
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 1";
static_assert(kApplicationId == 1397640022);

constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};
using Map = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

/// Equal for the store's purposes: same type and, for floats, the same bits (so -0 replaces 0).
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

/// The file exists but is not a store of ours (foreign schema, failed integrity check).
class InvalidStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsCorruption(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

/// An flock on `prefs.lock` held for the store's lifetime. flock belongs to the open file
/// description, so a second open in this process conflicts just like another process does.
class DirLock {
public:
    explicit DirLock(const fs::path& dir) {
        fs::path path = dir / kLockName;
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd_ < 0 && errno == ELOOP)
            throw StoreError(fmt::format(
                "lock file {} is a symbolic link; refusing to write through it", path.string()));
        if (fd_ < 0)
            throw StoreError(
                fmt::format("cannot open lock file {}: {}", path.string(), std::strerror(errno)));
        int rc;
        do
            rc = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            int err = errno;
            std::string holder = ReadHolder();
            ::close(fd_);
            if (err == EWOULDBLOCK)
                throw StoreError(fmt::format(
                    "data directory {} is in use by another process (lock file {} is held{})",
                    dir.string(), path.string(), holder.empty() ? "" : " by pid " + holder));
            throw StoreError(fmt::format("cannot lock {}: {}", path.string(), std::strerror(err)));
        }
        // For the message above when someone else tries; best effort.
        std::string pid = std::to_string(::getpid());
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
    }
    ~DirLock() { ::close(fd_); }  // releases the lock
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    std::string ReadHolder() const {
        char buf[32];
        ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
        if (n <= 0) return {};
        std::string s(buf, static_cast<size_t>(n));
        if (s.find_first_not_of("0123456789") != std::string::npos) return {};
        return s;
    }
    int fd_ = -1;
};

/// The SQLite file: opened, validated, loaded, then written in one transaction per commit.
/// Not thread-safe; the store serializes calls.
class StoreFile {
public:
    /// Opens or creates `path` and loads every row into `rows`. Throws sqlite::Error or
    /// InvalidStore when the file cannot be used.
    StoreFile(const fs::path& path, Map& rows, Log& log, const char* vfs)
        : db_(CheckHeader(path), vfs), path_(path.string()) {
        sqlite3_busy_timeout(db_.Handle(), 2000);
        // Validate before changing anything, so a foreign file is moved aside untouched. The
        // first statement reads the header: a damaged one fails here with SQLITE_NOTADB.
        int64_t appId = db_.QueryInt("PRAGMA application_id");
        int64_t version = db_.QueryInt("PRAGMA user_version");
        int64_t objects = db_.QueryInt("SELECT count(*) FROM sqlite_schema");
        bool fresh = appId == 0 && version == 0 && objects == 0;
        if (!fresh) {
            if (appId != kApplicationId)
                throw InvalidStore(fmt::format("foreign SQLite file (application_id {})", appId));
            if (version != kSchemaVersion)
                throw InvalidStore(fmt::format("unknown schema version {}", version));
            CheckColumns();
            std::string check = db_.QueryText("PRAGMA quick_check");
            if (check != "ok") throw InvalidStore(fmt::format("integrity check failed: {}", check));
        }

        std::string mode = db_.QueryText("PRAGMA journal_mode = WAL");
        if (mode != "wal")
            throw sqlite::Error(SQLITE_ERROR, fmt::format("cannot switch {} to WAL (mode {})",
                                                          path.string(), mode));
        // NORMAL in WAL mode: a commit is in the OS once it returns, so it survives a killed
        // process; only a power loss can drop the last commits (never corrupting the file).
        db_.Run("PRAGMA synchronous = NORMAL");
        if (fresh) CreateSchema();
        Load(rows, log);

        begin_ = sqlite::Statement(db_, "BEGIN IMMEDIATE");
        upsert_ = sqlite::Statement(db_, kUpsert);
        commit_ = sqlite::Statement(db_, "COMMIT");
        rollback_ = sqlite::Statement(db_, "ROLLBACK");
    }

    /// Writes `batch` in one transaction; throws sqlite::Error when it does not reach the file.
    void Write(const Map& batch) {
        begin_.Run();
        try {
            for (auto& [key, value] : batch) {
                upsert_.BindText(1, key);
                if (auto* i = std::get_if<int32_t>(&value)) {
                    upsert_.BindInt(2, kTypeInt);
                    upsert_.BindInt(3, *i);
                } else if (auto* f = std::get_if<float>(&value)) {
                    upsert_.BindInt(2, kTypeFloat);
                    upsert_.BindInt(3, std::bit_cast<uint32_t>(*f));
                } else {
                    upsert_.BindInt(2, kTypeString);
                    upsert_.BindText(3, std::get<std::string>(value));
                }
                upsert_.Run();
            }
            commit_.Run();
        } catch (...) {
            if (!db_.InAutocommit()) {
                try {
                    rollback_.Run();
                } catch (...) {
                }
            }
            throw;
        }
    }

    const std::string& path() const { return path_; }

private:
    /// Rejects a file that is not SQLite at all before SQLite sees it (SQLite would reset a
    /// stale -wal next to it, which should be moved aside intact). Returns the path as a string.
    static std::string CheckHeader(const fs::path& path) {
        static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating NUL
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        if (ec || size == 0) {
            // Missing or empty: a new database, unless a log of committed pages lies beside it
            // (SQLite would drop that log and every value in it).
            std::error_code walEc;
            auto wal = fs::file_size(fs::path(path) += "-wal", walEc);
            if (!walEc && wal > 0)
                throw InvalidStore(
                    fmt::format("the store file is {} but its write-ahead log holds {} bytes",
                                ec ? "missing" : "empty", wal));
            return path.string();
        }
        char header[sizeof kMagic] = {};
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return path.string();  // let SQLite report why
        size_t got = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        if (got != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0)
            throw InvalidStore("not an SQLite file");
        return path.string();
    }

    void CreateSchema() {
        db_.Run("BEGIN IMMEDIATE");
        try {
            db_.Run(kCreateTable);
            db_.Run(kSetApplicationId);
            db_.Run(kSetSchemaVersion);
            db_.Run("COMMIT");
        } catch (...) {
            if (!db_.InAutocommit()) db_.Run("ROLLBACK");
            throw;
        }
    }

    void CheckColumns() {
        sqlite::Statement columns(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid");
        std::vector<std::string> names;
        while (columns.Step())
            names.emplace_back(columns.ColumnText(0));
        columns.Reset();
        if (names != std::vector<std::string>{"key", "type", "value"})
            throw InvalidStore("table kv is missing or has other columns");
    }

    void Load(Map& rows, Log& log) {
        sqlite::Statement select(db_, "SELECT key, type, value FROM kv");
        int skipped = 0;
        while (select.Step()) {
            std::string key(select.ColumnText(0));
            int64_t type = select.ColumnInt(1);
            int storage = select.ColumnType(2);
            if (type == kTypeInt && storage == SQLITE_INTEGER) {
                int64_t v = select.ColumnInt(2);
                if (v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max()) {
                    rows.insert_or_assign(std::move(key), Value(static_cast<int32_t>(v)));
                    continue;
                }
            } else if (type == kTypeFloat && storage == SQLITE_INTEGER) {
                int64_t bits = select.ColumnInt(2);
                if (bits >= 0 && bits <= std::numeric_limits<uint32_t>::max()) {
                    float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
                    rows.insert_or_assign(std::move(key), Value(f));
                    continue;
                }
            } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
                rows.insert_or_assign(std::move(key), Value(std::string(select.ColumnText(2))));
                continue;
            }
            ++skipped;
        }
        select.Reset();
        if (skipped > 0)
            log.Warningf("store: skipped {} malformed row(s) in {}", skipped,
                         sqlite3_db_filename(db_.Handle(), "main"));
    }

    // Destroyed in reverse: statements are finalized before the database closes.
    sqlite::Database db_;
    std::string path_;
    sqlite::Statement begin_, upsert_, commit_, rollback_;
};

/// Renames `file` (and its -wal, -shm, -journal companions) to `<file>.corrupt-N`, N the first
/// number free for all of them. Returns the new name of the main file.
fs::path MoveAside(const fs::path& file) {
    static constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};
    for (int n = 1;; ++n) {
        fs::path target = file;
        target += ".corrupt-" + std::to_string(n);
        bool free = true;
        for (const char* suffix : kCompanions)
            free = free && !Exists(fs::path(target) += suffix);
        if (!free) continue;
        for (const char* suffix : kCompanions) {
            fs::path from = fs::path(file) += suffix;
            if (!Exists(from)) continue;
            std::error_code ec;
            fs::rename(from, fs::path(target) += suffix, ec);
            if (ec)
                throw StoreError(fmt::format("cannot move invalid store {} aside: {}",
                                             from.string(), ec.message()));
        }
        return target;
    }
}

/// Refuses a data directory holding symbolic links: the store, its lock, the log and the outbox
/// are written there, and a planted link would send those writes to another file of the owner.
void RefuseLinks(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_symlink(ec))
            throw StoreError(fmt::format(
                "data directory {} holds a symbolic link, {}; refusing to write through it "
                "(remove the link or choose another --data-dir)",
                dir.string(), it->path().string()));
    }
}

class StoreImpl final : public KeyValueStore {
public:
    StoreImpl() = default;
    StoreImpl(const fs::path& dir, Log& log, const char* vfs) : log_(&log) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            throw StoreError(
                fmt::format("cannot create data directory {}: {}", dir.string(), ec.message()));
        lock_.emplace(dir);  // throws when someone else holds the directory
        RefuseLinks(dir);

        fs::path path = dir / kFileName;
        path_ = path.string();
        std::string reason;
        try {
            file_.emplace(path, cache_, log, vfs);
            return;
        } catch (const InvalidStore& e) {
            reason = e.what();
        } catch (const sqlite::Error& e) {
            if (!IsCorruption(e.Code()))
                throw StoreError(fmt::format("cannot open store {}: {}", path.string(), e.what()));
            reason = e.what();
        }
        cache_.clear();
        fs::path aside = MoveAside(path);
        log.Errorf("store: {} is not a valid store ({}); moved it aside as {} and starting afresh",
                   path.string(), reason, aside.string());
        try {
            file_.emplace(path, cache_, log, vfs);
        } catch (const std::exception& e) {
            throw StoreError(fmt::format("cannot create store {}: {}", path.string(), e.what()));
        }
    }

    ~StoreImpl() override {
        // The last chance: a failure here loses the changes, so it is said, unless the caller
        // of a failed Save() was already told about these very changes.
        std::string error;
        size_t lost = Commit(error);
        if (lost > 0 && !callerTold_)
            log_->Errorf("store: {} change(s) lost at exit: {}", lost, error);
        file_.reset();  // closes SQLite (checkpointing the WAL) before the lock goes
        lock_.reset();
    }

    int32_t GetInt(std::string_view key, int32_t fallback) const override {
        return Get<int32_t>(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return Get<float>(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end())
            if (auto* s = std::get_if<std::string>(&it->second)) return *s;
        return std::string(fallback);
    }

    void SetInt(std::string_view key, int32_t value) override { Set(key, Value(value)); }
    void SetFloat(std::string_view key, float value) override { Set(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value) override {
        Set(key, Value(std::string(value)));
    }

    int32_t AddInt(std::string_view key, int64_t delta) override {
        std::lock_guard lock(mutex_);
        int32_t now = 0;
        if (auto it = cache_.find(key); it != cache_.end())
            if (auto* i = std::get_if<int32_t>(&it->second)) now = *i;
        int32_t next = SaturatingAdd(now, delta);
        SetLocked(key, Value(next));
        return next;
    }

    bool Save() override {
        std::string error;
        bool ok = Commit(error) == 0;
        std::lock_guard lock(mutex_);
        if (!ok) callerTold_ = true;
        return ok;
    }

    void CommitIfDirty() override {
        std::string error;
        size_t failed = Commit(error);
        std::lock_guard commitLock(commitMutex_);
        if (failed > 0 && !frameFailureLogged_) {
            log_->Errorf("store: cannot commit {} change(s), will retry at the next frame: {}",
                         failed, error);
            frameFailureLogged_ = true;
        } else if (failed == 0 && frameFailureLogged_ && error.empty()) {
            log_->Infof("store: commits to {} succeed again", path_);
            frameFailureLogged_ = false;
        }
    }

    std::string CommitError() const override {
        std::lock_guard commitLock(commitMutex_);
        return lastError_;
    }

    size_t PendingCount() const override {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

    std::vector<Entry> List() const override {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(mutex_);
            entries.reserve(cache_.size());
            for (auto& [key, value] : cache_)
                entries.push_back({key, value});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        return entries;
    }

    uint64_t Revision() const override {
        std::lock_guard lock(mutex_);
        return revision_;
    }

private:
    /// Commits the pending writes; returns how many did not reach the file (0 when nothing was
    /// pending or all went), with the reason in `error`.
    size_t Commit(std::string& error) {
        if (!file_) return 0;
        std::lock_guard commitLock(commitMutex_);  // one commit at a time, in order
        Map batch;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return 0;
            batch.swap(pending_);
        }
        // Readers and writers go on while SQLite writes; only the swap above blocks them.
        try {
            file_->Write(batch);
            lastError_.clear();
            return 0;
        } catch (const std::exception& e) {
            // Keep the batch for the next commit, unless a newer write replaced a key.
            size_t failed = 0;
            {
                std::lock_guard lock(mutex_);
                for (auto& [key, value] : batch)
                    pending_.try_emplace(key, std::move(value));
                failed = pending_.size();
            }
            lastError_ = fmt::format("cannot write {}: {}", path_, e.what());
            error = lastError_;
            return failed;
        }
    }

    template <class T>
    T Get(std::string_view key, T fallback) const {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it == cache_.end()) return fallback;
        auto* v = std::get_if<T>(&it->second);
        return v ? *v : fallback;
    }

    void Set(std::string_view key, Value value) {
        std::lock_guard lock(mutex_);
        SetLocked(key, std::move(value));
    }

    void SetLocked(std::string_view key, Value value) {
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            cache_.emplace(std::string(key), value);
        } else {
            if (SameValue(it->second, value)) return;  // nothing to commit
            it->second = value;
        }
        ++revision_;
        if (!file_) return;
        callerTold_ = false;
        auto p = pending_.find(key);
        if (p == pending_.end())
            pending_.emplace(std::string(key), std::move(value));
        else
            p->second = std::move(value);
    }

    Log* log_ = nullptr;
    std::string path_;
    std::optional<DirLock> lock_;
    std::optional<StoreFile> file_;  // empty for InMemory(); used only under commitMutex_
    mutable std::mutex commitMutex_;
    std::string lastError_;            // guarded by commitMutex_
    bool frameFailureLogged_ = false;  // guarded by commitMutex_

    mutable std::mutex mutex_;  // guards cache_, pending_, callerTold_ and revision_
    Map cache_;                 // every key's current value
    Map pending_;               // written since the last commit
    bool callerTold_ = false;   // a failed Save() has reported the pending changes
    uint64_t revision_ = 0;     // changes of cache_
};

}  // namespace

int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // |b| may be near INT64_MAX: clamp it first so the sum cannot overflow.
    b = std::clamp<int64_t>(b, lo - hi, hi - lo);
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, lo, hi));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& dataDir, Log& log,
                                                   const char* vfs) {
    return std::make_unique<StoreImpl>(dataDir, log, vfs);
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::make_unique<StoreImpl>();
}

}  // namespace platform
