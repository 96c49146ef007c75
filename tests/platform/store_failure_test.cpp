// The store when the disk says no: a failed commit is never taken for success (Save() says so,
// the frame commit retries and reports once, nothing is lost while the process lives), a log of
// committed pages beside an empty store file is moved aside rather than dropped, the data folder
// refuses links, and counters saturate.
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::TempDir;

// A VFS over the default one whose writes fail like a full disk while `full` is set.
struct FullDiskVfs {
    // One switch for all files opened through this VFS, whichever store opened them. It outlives a
    // test, so the fixture clears it before and after each one.
    static inline std::atomic<bool> full{false};

    // SQLite allocates this block and passes it back as a sqlite3_file pointer; Real() casts it to
    // reach the wrapped file behind it.
    struct File {
        sqlite3_file base;  // must come first: SQLite sees this
        sqlite3_file* real;
    };

    // Finds the default VFS. This stays the wrapped one because Name() registers without making
    // itself the default; otherwise Open would call itself.
    static sqlite3_vfs* Base() { return sqlite3_vfs_find(nullptr); }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Close(sqlite3_file* f) {
        // A null method table means the wrapped file was never opened, so there is nothing to
        // close, but its memory was allocated in Open and is freed either way.
        int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
        sqlite3_free(Real(f));
        return rc;
    }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), p, n, o);
    }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        // Fails before any byte is written. The store file and its write-ahead log both come
        // through here, so a commit fails wherever it writes first.
        if (full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), p, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* s) {
        return Real(f)->pMethods->xFileSize(Real(f), s);
    }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReservedLock(sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    }
    static int FileControl(sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    // Write-ahead logging needs the shared-memory calls. They go straight through and keep working
    // while the disk counts as full.
    static int ShmMap(sqlite3_file* f, int i, int sz, int e, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, sz, e, p);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) {
        return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }

    // Version 2 of the method table includes the shared-memory calls. The two null entries at the
    // end belong to version 3 and are not used at version 2.
    static constexpr sqlite3_io_methods kMethods = {2,
                                                    Close,
                                                    Read,
                                                    Write,
                                                    Truncate,
                                                    Sync,
                                                    FileSize,
                                                    Lock,
                                                    Unlock,
                                                    CheckReservedLock,
                                                    FileControl,
                                                    SectorSize,
                                                    DeviceCharacteristics,
                                                    ShmMap,
                                                    ShmLock,
                                                    ShmBarrier,
                                                    ShmUnmap,
                                                    nullptr,
                                                    nullptr};

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        // SQLite calls xClose after a failed open only if the method table is set. It stays null
        // until the open succeeds, so the failure paths below must free the wrapped file
        // themselves.
        file->base.pMethods = nullptr;
        // The wrapped file needs as many bytes as the default VFS asks for, a size known only at
        // run time, so it cannot be a plain member.
        file->real = static_cast<sqlite3_file*>(sqlite3_malloc(Base()->szOsFile));
        if (!file->real) return SQLITE_NOMEM;
        std::memset(file->real, 0, Base()->szOsFile);
        int rc = Base()->xOpen(Base(), name, file->real, flags, out);
        if (rc != SQLITE_OK) {
            sqlite3_free(file->real);
            return rc;
        }
        file->base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    /// Registers the VFS as "full-disk" once.
    static const char* Name() {
        // SQLite keeps the pointer it is given at registration, so the object must be static.
        static sqlite3_vfs vfs = [] {
            // Starts from a copy of the default VFS, so deleting, path handling and the rest work
            // as usual and only opening is replaced.
            sqlite3_vfs v = *Base();
            // This is how much SQLite allocates for each open file; the default's size would not
            // describe the wrapper.
            v.szOsFile = sizeof(File);
            v.zName = "full-disk";
            v.pAppData = nullptr;
            v.pNext = nullptr;
            v.xOpen = Open;
            return v;
        }();
        // Initialised once, so later calls reuse the registration. The 0 keeps the normal VFS as
        // the default, which other stores and Base() rely on.
        static bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        return registered ? vfs.zName : nullptr;
    }
};

// Gives each test an empty data folder and a disk that works. Tests that need write failures go
// through the fixture's Open; the others open the store on the normal VFS.
class StoreFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(FullDiskVfs::Name(), nullptr);
        FullDiskVfs::full = false;
    }
    void TearDown() override { FullDiskVfs::full = false; }
    std::unique_ptr<KeyValueStore> Open(Log& log) {
        return KeyValueStore::Open(dir.path(), log, FullDiskVfs::Name());
    }
    TempDir dir{"store-failure"};
};

TEST_F(StoreFailureTest, AFrameCommitThatFailsKeepsItsChangesRetriesAndReportsOnce) {
    Log log;
    LogCapture capture(log, LogLevel::Info);
    auto store = Open(log);
    store->SetInt("coins", 10);
    // Commits 10 while the disk still works, so the later failures concern only the two changes
    // made after it.
    store->CommitIfDirty();
    FullDiskVfs::full = true;
    store->SetInt("coins", 11);
    store->SetString("name", "x");
    // Five failed commits in a row must produce one report, not five.
    for (int frame = 0; frame < 5; ++frame)
        store->CommitIfDirty();
    EXPECT_EQ(capture.Count("will retry at the next frame"), 1u);
    EXPECT_EQ(capture.Count("cannot write"), 1u);
    EXPECT_THAT(store->CommitError(), HasSubstr("prefs.sqlite"));
    EXPECT_THAT(store->CommitError(), HasSubstr("full"));
    // The changes still waiting are "coins" and "name". Failed tries neither drop them nor add to
    // them.
    EXPECT_EQ(store->PendingCount(), 2u);
    EXPECT_EQ(store->GetInt("coins"), 11);  // the game goes on with its values

    FullDiskVfs::full = false;
    store->CommitIfDirty();
    EXPECT_EQ(capture.Count("succeed again"), 1u);
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(store->CommitError(), "");
    // Closes the first store before the folder is opened again, so the values below come from disk
    // and not from memory.
    store.reset();
    Log again;
    auto reopened = Open(again);
    EXPECT_EQ(reopened->GetInt("coins"), 11);
    EXPECT_EQ(reopened->GetString("name"), "x");
}

TEST_F(StoreFailureTest, SaveTellsItsCallerAndAFailureAtExitIsSaidOnce) {
    Log log;
    LogCapture capture(log, LogLevel::Info);
    {
        auto store = Open(log);
        // Set after the open, so the store starts normally and the first write to fail is the one
        // made by Save().
        FullDiskVfs::full = true;
        store->SetInt("k", 2);
        EXPECT_FALSE(store->Save());
        EXPECT_THAT(store->CommitError(), HasSubstr("prefs.sqlite"));
        EXPECT_TRUE(capture.Lines().empty());  // the caller reports; the store does not retry
    }
    // The caller was told about exactly these changes: the store adds nothing at exit.
    EXPECT_EQ(capture.Count("lost at exit"), 0u);
    {
        auto store = Open(log);
        // Save() is not called for this change, so the closing brace is the last chance to write
        // it. The disk is still full, so the destructor must report the loss.
        store->SetInt("k", 3);  // nobody was told about this one
    }
    EXPECT_EQ(capture.Count("1 change(s) lost at exit"), 1u);
    FullDiskVfs::full = false;
    Log quiet;
    // The fallback of -1 comes back because neither 2 nor 3 ever reached the disk.
    EXPECT_EQ(Open(quiet)->GetInt("k", -1), -1);
}

TEST_F(StoreFailureTest, AReadOnlyStoreFileIsAFailureNotASuccess) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    Log log;
    // The temporary store is destroyed at the end of this statement, so the file exists and is
    // closed before its permissions change.
    KeyValueStore::Open(dir.path(), log)->SetInt("k", 1);
    fs::permissions(dir.path() / "prefs.sqlite", fs::perms::owner_read | fs::perms::group_read);
    // Two outcomes are accepted: the open succeeds and Save() fails, or the open itself throws.
    // Either way the error must name the file.
    try {
        auto store = KeyValueStore::Open(dir.path(), log);
        store->SetInt("k", 2);
        EXPECT_FALSE(store->Save());
        EXPECT_THAT(store->CommitError(), HasSubstr("prefs.sqlite"));
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("prefs.sqlite"));  // refused at open: also a failure
    }
}

TEST_F(StoreFailureTest, ALogOfCommittedPagesBesideAnEmptyStoreIsMovedAsideNotDropped) {
    const fs::path file = dir.path() / "prefs.sqlite";
    const fs::path wal = dir.path() / "prefs.sqlite-wal";
    const fs::path kept = dir.path() / "kept-wal";
    {
        Log log;
        auto store = KeyValueStore::Open(dir.path(), log);
        store->SetInt("level", 12);
        ASSERT_TRUE(store->Save());
        // The copy has to be made while the store is open, because closing it moves the pages into
        // the store file and the log goes away.
        fs::copy_file(wal, kept);  // the committed pages, before the close checkpoints them
    }
    // Empties the store file but leaves it in place. With the log put back beside it, the
    // committed value exists only in the log.
    std::ofstream(file, std::ios::trunc).flush();
    fs::rename(kept, wal);
    const auto walSize = fs::file_size(wal);
    ASSERT_GT(walSize, 0u);

    Log log;
    LogCapture capture(log, LogLevel::Warning);
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_EQ(capture.Count("write-ahead log holds"), 1u);
    EXPECT_EQ(capture.Count("prefs.sqlite.corrupt-1"), 1u);
    // The log is moved whole, under the new store name plus "-wal". SQLite looks for a log under
    // that name, so the pair stays together.
    EXPECT_EQ(fs::file_size(dir.path() / "prefs.sqlite.corrupt-1-wal"), walSize);
}

TEST_F(StoreFailureTest, ADataFolderHoldingLinksIsRefusedAndTheirTargetsUntouched) {
    TempDir elsewhere{"store-target"};
    // The target lies outside the data folder, so a write that followed the link would change a
    // file that is not the store's.
    const fs::path target = elsewhere.Write("precious.txt", "keep me");
    // Each name gets its own folder with a single link, so the refusal can only be about that one.
    for (const char* name : {"prefs.lock", "sniper.log", "outbox"}) {
        SCOPED_TRACE(name);
        TempDir data{"store-links"};
        fs::create_symlink(target, data.path() / name);
        Log log;
        try {
            KeyValueStore::Open(data.path(), log);
            // Reached only if the open did not throw; without it a silent success would pass the
            // test.
            ADD_FAILURE() << "opened a data folder holding a link";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr("symbolic link"));
            EXPECT_THAT(e.what(), HasSubstr(name));
        }
        // Reads the target by its own path to show that the refused open did not change it.
        std::ifstream in(target);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "keep me");
    }
}

TEST(StoreCounters, RaisedCountersSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t a;
        int64_t b;
        int32_t sum;
    };
    // Sums outside the 32-bit range stop at the nearer end: 2147483646 + 5 would be 2147483651 and
    // gives 2147483647. The 64-bit extremes show that the second operand is not cut to 32 bits
    // first, and -5 + 5 that ordinary sums are untouched.
    for (const Case& c : {Case{1, 2, 3}, Case{kMax, 1, kMax}, Case{kMax - 1, 5, kMax},
                          Case{kMin, -1, kMin}, Case{0, std::numeric_limits<int64_t>::max(), kMax},
                          Case{0, std::numeric_limits<int64_t>::min(), kMin},
                          Case{kMax, std::numeric_limits<int64_t>::min(), kMin}, Case{-5, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
    }
    auto store = KeyValueStore::InMemory();
    store->SetInt("Session Number", kMax);
    // AddInt returns the value it stored, so the result and the next read agree at the limit.
    EXPECT_EQ(store->AddInt("Session Number", 1), kMax);
    EXPECT_EQ(store->GetInt("Session Number"), kMax);
    store->SetString("text", "x");
    EXPECT_EQ(store->AddInt("text", 2), 2);  // a value of another type counts from 0
}

}  // namespace
}  // namespace platform
