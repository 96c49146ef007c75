// key_value_store.h: the persistent key-value store (integers, floats, strings by key).
//
// Design: every value lives in an in-memory map, so reads never touch the disk. Writes update the
// map at once and mark the key dirty; the engine commits all dirty keys in one SQLite transaction
// at the end of each frame that changed something (CommitIfDirty) and at exit. Save() commits at
// once. The file is SQLite in WAL mode, so a killed process leaves every key at its last committed
// value. A commit that fails (read-only or full disk) keeps its changes pending: the frame commit
// retries at the next frame and logs the failure once, Save() tells its caller, and a failure at
// exit is logged as lost changes; a failed write is never reported as success. The store's files
// are opened without following symbolic links. All methods are thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Log;

/// `a + b` clamped to the range of int32 (never wraps).
int32_t SaturatingAdd(int32_t a, int64_t b);

/// Opening failed for a reason the caller must report (e.g. another process holds the store).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    /// Opens (or creates) the store in `dataDir`. Throws StoreError when another process holds it.
    /// A file that is not a valid store is moved aside as `<file>.corrupt-N` and a fresh one
    /// starts. `log` (which must outlive the store) also receives later commit failures.
    /// `vfs` names a registered SQLite VFS to use instead of the default (tests inject write
    /// failures through one).
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, Log& log,
                                               const char* vfs = nullptr);
    /// A store that lives only in memory (tests, throwaway runs).
    static std::unique_ptr<KeyValueStore> InMemory();

    virtual ~KeyValueStore() = default;

    /// Reads; a missing key, or one stored under another type, gives `fallback`.
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// Raises (or lowers) a stored whole number by `delta`, saturating at the limits of int32
    /// instead of wrapping; returns the new value. Counters (sessions, coins, levels, wins,
    /// impressions) are raised through this.
    virtual int32_t AddInt(std::string_view key, int64_t delta) = 0;

    /// Commits every pending write now. False when they did not reach the disk: they stay
    /// pending and CommitError() says why; reporting it is the caller's part.
    virtual bool Save() = 0;
    /// Commits pending writes, if any; the engine calls this at the end of each frame. A failure
    /// is logged once (with "will retry") until a commit succeeds again.
    virtual void CommitIfDirty() = 0;
    /// Why the last commit failed, naming the file and the reason; "" after a success.
    virtual std::string CommitError() const = 0;
    /// Changes not yet on disk.
    virtual size_t PendingCount() const = 0;
    /// Every stored key with its value, sorted by key.
    virtual std::vector<Entry> List() const = 0;
    /// Goes up with every write that changes what List() gives (a new key, another value or
    /// type); a write of the value already stored leaves it. Readers that look over the whole
    /// store compare it to skip a store that has not changed.
    virtual uint64_t Revision() const = 0;
};

}  // namespace platform
