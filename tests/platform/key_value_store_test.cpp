/*
 * Exercises a typed key-value store both in memory and on an SQLite file, from single reads and
 * writes up to a killed process and competing threads. One table of edge values feeds a writer and
 * a checker, so the same expectations run on a memory store, on an open file and on a reopened
 * one. Writes to a file store are visible through it at once but reach the disk with Save,
 * CommitIfDirty or the destructor; a second SQLite connection looks at the file to tell the two
 * apart. A data directory has one owner at a time, so a test must let go of a store before it
 * opens the same directory again.
 */
#include "platform/store/key_value_store.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The build can fix the root by defining SNIPER_TEST_TMP; otherwise the system's temporary
// directory is used.
fs::path TestTmpRoot() {
#ifdef SNIPER_TEST_TMP
    return fs::path(SNIPER_TEST_TMP);
#else
    return fs::temp_directory_path();
#endif
}

/// A fresh directory unique to the running test (and process), removed afterwards.
class TempDir {
public:
    // Must be constructed while a test runs, since the path is made from the test's name and the
    // process id, as in "store-KeyValueStoreTest.CreatesMissingDataDirectory-1234". A second one
    // in the same test would get the same path and empty the first. Slashes, which parameterised
    // tests have in their names, would otherwise turn into nested directories.
    TempDir() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = TestTmpRoot() / ("store-" + name + "-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left this directory behind.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a file system error, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Reads an int row straight from the file with a second SQLite connection (the store's view of
/// what reached the disk); nullopt when the key is not there.
std::optional<int64_t> IntOnDisk(const fs::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> result;
    // Opened read-only so that looking does not create a missing file. A failed open, a missing
    // table and a missing key all end as nullopt.
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_int64(stmt, 0);
        }
        // Finalizing a null statement does nothing, so this also serves when the prepare failed.
        // The handle below is closed even after a failed open, because SQLite can hand one back
        // then too.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Comparing bits tells -0 from 0, which == does not, and lets a NaN equal itself.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// ---- Types and defaults, as a table; run on a memory store and through a file round trip ----

struct Row {
    std::string key;
    KeyValueStore::Value value;
};

std::vector<Row> Table() {
    using namespace std::string_literals;
    // The keys must stay distinct, because CheckTable compares the number of rows with the length
    // of the store's list. The s suffix keeps the full length of a literal, so "a\0b"s has three
    // bytes instead of ending at the zero. The NaN is given by its bits so that a change to any of
    // them shows.
    return {
        {"int.zero", int32_t{0}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::bit_cast<float>(0x7fc01234u)},
        {"str.empty", ""s},
        {"str.utf8", "Schütze 狙撃手"s},
        {"str.nul", "a\0b"s},
        {"str.long", std::string(10000, 'x')},
        {"key with spaces ' \" ;--", "v"s},
    };
}

void WriteTable(KeyValueStore& store) {
    for (auto& row : Table()) {
        // A row's value holds one type, so one of the three pointers is set and one setter runs
        // per row.
        if (auto* i = std::get_if<int32_t>(&row.value)) store.SetInt(row.key, *i);
        if (auto* f = std::get_if<float>(&row.value)) store.SetFloat(row.key, *f);
        if (auto* s = std::get_if<std::string>(&row.value)) store.SetString(row.key, *s);
    }
}

// Reads each row through all three getters. For "int.max" GetInt must give the stored number,
// while GetFloat gives 7.5 and GetString "default", because a value of another type counts as
// absent and is not converted. The defaults are values that no row holds, so a default cannot pass
// for stored data.
void CheckTable(const KeyValueStore& store) {
    constexpr int32_t kIntDefault = -77;
    constexpr float kFloatDefault = 7.5f;
    const std::string kStringDefault = "default";
    for (auto& row : Table()) {
        SCOPED_TRACE(row.key);
        auto* i = std::get_if<int32_t>(&row.value);
        auto* f = std::get_if<float>(&row.value);
        auto* s = std::get_if<std::string>(&row.value);
        EXPECT_EQ(store.GetInt(row.key, kIntDefault), i ? *i : kIntDefault);
        EXPECT_EQ(Bits(store.GetFloat(row.key, kFloatDefault)), Bits(f ? *f : kFloatDefault));
        EXPECT_EQ(store.GetString(row.key, kStringDefault), s ? *s : kStringDefault);
    }
    EXPECT_EQ(store.GetInt("missing", kIntDefault), kIntDefault);
    EXPECT_EQ(store.GetFloat("missing", kFloatDefault), kFloatDefault);
    EXPECT_EQ(store.GetString("missing", kStringDefault), kStringDefault);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");

    auto list = store.List();
    ASSERT_EQ(list.size(), Table().size());
    // Strictly less, so this checks for repeated keys as well as for the order.
    for (size_t k = 1; k < list.size(); ++k)
        EXPECT_LT(list[k - 1].key, list[k].key);
}

TEST(KeyValueStoreTest, TypesAndDefaultsInMemory) {
    auto store = KeyValueStore::InMemory();
    WriteTable(*store);
    CheckTable(*store);
}

TEST(KeyValueStoreTest, TypesAndDefaultsSurviveReopen) {
    TempDir dir;
    Log log;
    {
        auto store = KeyValueStore::Open(dir.Path(), log);
        WriteTable(*store);
        CheckTable(*store);  // visible at once, before any commit
    }
    auto store = KeyValueStore::Open(dir.Path(), log);
    CheckTable(*store);
}

TEST(KeyValueStoreTest, TypeMismatchAndOverwriteWithAnotherType) {
    auto store = KeyValueStore::InMemory();
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    store->SetString("k", "five");  // the latest type wins
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 0.f);
    store->SetFloat("k", -0.f);  // same as 0 by ==, but another value for the store
    EXPECT_EQ(Bits(store->GetFloat("k", 1.f)), Bits(-0.f));
}

TEST(KeyValueStoreTest, RevisionMovesWithEveryChangeAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> write;
        bool changes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases run in this order on one store and build on each other: "i" goes 5, 5, 6, 6, 7 and
    // then becomes the float 7. Adding 0 to a missing key counts as a change because it creates
    // the key, and a commit does not count because no value moves.
    const std::vector<Case> cases = {
        {"new int key", [](KeyValueStore& s) { s.SetInt("i", 5); }, true},
        {"same int", [](KeyValueStore& s) { s.SetInt("i", 5); }, false},
        {"other int", [](KeyValueStore& s) { s.SetInt("i", 6); }, true},
        {"add zero", [](KeyValueStore& s) { s.AddInt("i", 0); }, false},
        {"add one", [](KeyValueStore& s) { s.AddInt("i", 1); }, true},
        {"int to equal float", [](KeyValueStore& s) { s.SetFloat("i", 7.f); }, true},
        {"same float", [](KeyValueStore& s) { s.SetFloat("i", 7.f); }, false},
        {"0 then -0",
         [](KeyValueStore& s) {
             s.SetFloat("f", 0.f);
             s.SetFloat("f", -0.f);
         },
         true},
        {"same -0", [](KeyValueStore& s) { s.SetFloat("f", -0.f); }, false},
        {"NaN", [&](KeyValueStore& s) { s.SetFloat("n", nan); }, true},
        {"same NaN bits", [&](KeyValueStore& s) { s.SetFloat("n", nan); }, false},
        {"new string", [](KeyValueStore& s) { s.SetString("s", "a"); }, true},
        {"same string", [](KeyValueStore& s) { s.SetString("s", "a"); }, false},
        {"string to int", [](KeyValueStore& s) { s.SetInt("s", 0); }, true},
        {"add to missing key", [](KeyValueStore& s) { s.AddInt("m", 0); }, true},
        {"commit",
         [](KeyValueStore& s) {
             // The memory store runs this case too, so Save must report success there as well.
             EXPECT_TRUE(s.Save());
             s.CommitIfDirty();
         },
         false},
    };
    TempDir dir;
    Log log;
    auto onDisk = KeyValueStore::Open(dir.Path(), log);
    auto inMemory = KeyValueStore::InMemory();
    for (KeyValueStore* store : {onDisk.get(), inMemory.get()}) {
        for (const Case& c : cases) {
            const uint64_t before = store->Revision();
            c.write(*store);
            EXPECT_EQ(store->Revision() != before, c.changes) << c.what;
            // Besides moving or staying as the case says, the revision must not go down.
            EXPECT_GE(store->Revision(), before) << c.what;
        }
    }
}

TEST(KeyValueStoreTest, KeysAreCaseSensitive) {
    auto store = KeyValueStore::InMemory();
    store->SetInt("Volume", 1);
    store->SetInt("volume", 2);
    EXPECT_EQ(store->GetInt("Volume"), 1);
    EXPECT_EQ(store->GetInt("volume"), 2);
    // This spelling was not written, so the default comes back.
    EXPECT_EQ(store->GetInt("VOLUME", -1), -1);
    EXPECT_EQ(store->List().size(), 2u);
}

TEST(KeyValueStoreTest, ReopenKeepsValuesWithAndWithoutSave) {
    TempDir dir;
    Log log;
    {
        auto store = KeyValueStore::Open(dir.Path(), log);
        store->SetInt("saved", 1);
        store->Save();
        EXPECT_EQ(IntOnDisk(dir.Path(), "saved"), 1);  // Save commits at once
        store->SetInt("framed", 2);
        // The write is still pending: the store would return 2, but the file has no such row yet.
        EXPECT_EQ(IntOnDisk(dir.Path(), "framed"), std::nullopt);
        store->CommitIfDirty();
        EXPECT_EQ(IntOnDisk(dir.Path(), "framed"), 2);
        store->SetInt("unsaved", 3);  // committed by the destructor
    }
    {
        auto store = KeyValueStore::Open(dir.Path(), log);
        EXPECT_EQ(store->GetInt("saved"), 1);
        EXPECT_EQ(store->GetInt("framed"), 2);
        EXPECT_EQ(store->GetInt("unsaved"), 3);
        // Changes a row that is already on disk, again leaving the commit to the destructor.
        store->SetInt("saved", 10);
    }
    auto store = KeyValueStore::Open(dir.Path(), log);
    EXPECT_EQ(store->GetInt("saved"), 10);
    // A file the store wrote itself must not be taken for a foreign one and moved aside.
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite.corrupt-1"));
}

TEST(KeyValueStoreTest, CreatesMissingDataDirectory) {
    TempDir dir;
    Log log;
    fs::path nested = dir.Path() / "a" / "b";
    // Neither "a" nor "b" exists yet. The store is a temporary that dies at the end of the
    // statement, which commits the value and lets the next line open the directory.
    KeyValueStore::Open(nested, log)->SetInt("k", 1);
    EXPECT_EQ(KeyValueStore::Open(nested, log)->GetInt("k"), 1);
}

// ---- Durability: SIGKILL during a write loop leaves the last committed values ----

TEST(KeyValueStoreTest, SurvivesKillDuringWrites) {
    TempDir dir;
    // The value found after the previous round. A later round may not find less, or committed work
    // was lost.
    int32_t floor = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Child: each commit sets n and n_copy (and s) to the same i in one transaction.
            ::close(fds[0]);
            // Nothing may escape from the child into its copy of the test runner, so exceptions
            // are swallowed and the child leaves through _exit.
            try {
                Log log;
                auto store = KeyValueStore::Open(dir.Path(), log);
                // Goes on from the value the last round left, so n keeps rising across the kills.
                int32_t i = store->GetInt("n");
                for (int commits = 0;; ++commits) {
                    ++i;
                    store->SetInt("n", i);
                    store->SetString("s", std::to_string(i));
                    store->SetInt("n_copy", i);
                    store->CommitIfDirty();
                    // Reports once, after the 21st commit, and then keeps writing so that the kill
                    // lands in a busy loop. In the first round, starting from 0, the number sent
                    // is 21.
                    if (commits == 20 && ::write(fds[1], &i, sizeof i) != sizeof i) break;
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(fds[1]);
        int32_t signalled = 0;
        pollfd pfd{fds[0], POLLIN, 0};
        ssize_t got = -1;
        // Waits at most 20 seconds; got stays -1 on a timeout. The parent has closed its own write
        // end, so a child that dies early gives an end of file and a read of 0 instead of a long
        // wait.
        if (::poll(&pfd, 1, 20000) == 1) got = ::read(fds[0], &signalled, sizeof signalled);
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(500 + 1500 * round));  // vary where the kill lands
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Checked after the child has been killed and reaped, so a failed round leaves no process
        // behind.
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof signalled)) << "child made no progress";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Log log;
        LogCapture problems(log, LogLevel::Warning);
        auto store = KeyValueStore::Open(dir.Path(), log);
        int32_t n = store->GetInt("n");
        // The three values were set before one commit, so a difference between them would mean
        // that a transaction was applied in part.
        EXPECT_EQ(store->GetInt("n_copy"), n);
        EXPECT_EQ(store->GetString("s"), std::to_string(n));
        // More than the signalled value is fine, since the child went on committing until it was
        // killed.
        EXPECT_GE(n, signalled);  // what was committed before the signal is there
        EXPECT_GE(n, floor);
        floor = n;
        EXPECT_TRUE(problems.Lines().empty());
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite.corrupt-1"));
    }
}

// ---- A file that is not a store is moved aside ----

TEST(KeyValueStoreTest, InvalidFilesAreMovedAside) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.sqlite";
    // A fixed pattern of 8192 bytes, starting with 13 and 151, which is not the text an SQLite
    // file begins with.
    std::string garbage;
    for (int k = 0; k < 8192; ++k)
        garbage += static_cast<char>((k * 7919 + 13) % 251);
    WriteFile(file, garbage);
    // The side file must move along with its database, or SQLite could find it beside the new one.
    WriteFile(dir.Path() / "prefs.sqlite-wal", "stale wal");
    {
        Log log;
        LogCapture capture(log, LogLevel::Warning);
        auto store = KeyValueStore::Open(dir.Path(), log);
        EXPECT_TRUE(store->List().empty());
        // One warning that names the new place, not one per moved file.
        EXPECT_EQ(capture.Count("prefs.sqlite.corrupt-1"), 1u);
        // Shows that the replacement store takes writes.
        store->SetInt("k", 5);
    }
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.sqlite.corrupt-1"), garbage);
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.sqlite.corrupt-1-wal"), "stale wal");

    // A valid SQLite file with someone else's schema.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // A sound database, but without the store's own table, so the schema must be looked at and not
    // just the file format.
    ASSERT_EQ(sqlite3_prepare_v2(db, "CREATE TABLE scores (name TEXT, score INTEGER)", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The bytes are taken before the store opens the file, to compare with the moved copy.
    std::string foreign = ReadFile(file);
    {
        Log log;
        LogCapture capture(log, LogLevel::Warning);
        auto store = KeyValueStore::Open(dir.Path(), log);
        EXPECT_EQ(store->GetInt("k", -1), -1);
        // The number goes up because corrupt-1 is taken; the earlier copy must not be overwritten.
        EXPECT_EQ(capture.Count("prefs.sqlite.corrupt-2"), 1u);
        store->SetInt("k", 6);
    }
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.sqlite.corrupt-2"), foreign);  // moved untouched

    // The fresh store is a good one: it reopens quietly.
    Log log;
    LogCapture capture(log, LogLevel::Warning);
    EXPECT_EQ(KeyValueStore::Open(dir.Path(), log)->GetInt("k"), 6);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite.corrupt-3"));
}

// ---- One owner per data directory ----

TEST(KeyValueStoreTest, SecondOpenerGetsStoreError) {
    TempDir dir;
    Log log;
    auto first = KeyValueStore::Open(dir.Path(), log);
    first->SetInt("k", 1);
    first->Save();

    // The same process, through a second open of the lock file.
    try {
        // The first store is still open, so this has to throw even though the owner is the calling
        // process itself.
        KeyValueStore::Open(dir.Path(), log);
        ADD_FAILURE() << "second Open in this process succeeded";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("is in use by another process"));
        EXPECT_THAT(e.what(), HasSubstr(dir.Path().string()));
    }

    // Another process.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child inherits a copy of the first store. It leaves through _exit, so that copy's
    // destructor does not run there.
    if (pid == 0) {
        // Stays 3 if something other than a StoreError is thrown; the exit code tells the parent
        // which outcome it was.
        int code = 3;
        try {
            Log childLog;
            KeyValueStore::Open(dir.Path(), childLog);
            code = 1;
        } catch (const StoreError& e) {
            code = std::string(e.what()).find("in use") != std::string::npos ? 0 : 2;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: other message, 3: other error";

    EXPECT_EQ(first->GetInt("k"), 1);  // the owner is unharmed
    // Destroying the owner releases the directory; without this the next Open would throw.
    first.reset();
    EXPECT_EQ(KeyValueStore::Open(dir.Path(), log)->GetInt("k"), 1);  // lock released
}

// ---- Threads ----

TEST(KeyValueStoreTest, ConcurrentReadersAndWriters) {
    TempDir dir;
    Log log;
    auto store = KeyValueStore::Open(dir.Path(), log);
    constexpr int kWriters = 4;
    constexpr int kSteps = 300;
    std::atomic<bool> done{false};
    std::atomic<int> errors{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kWriters; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            std::string counter = "counter." + std::to_string(t);
            for (int j = 1; j <= kSteps; ++j) {
                // These keys belong to one writer each, as does the counter; the float below is
                // written by all four.
                store->SetInt("key." + std::to_string(t) + "." + std::to_string(j), j);
                store->SetInt(counter, j);
                store->SetFloat("shared.float", static_cast<float>(j));
                if (j % 25 == 0) store->CommitIfDirty();
            }
        });
    }
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            std::vector<int32_t> last(kWriters, 0);
            while (!done.load()) {
                for (int t = 0; t < kWriters; ++t) {
                    int32_t v = store->GetInt("counter." + std::to_string(t));
                    // A counter has a single writer that counts from 1 to 300, and reads as 0
                    // before its first write. A smaller value than last time would be a stale
                    // read.
                    if (v < last[t] || v > kSteps) ++errors;  // counters only go up
                    last[t] = v;
                }
                float f = store->GetFloat("shared.float");
                // The writers store whole numbers from 1 to 300, so a fraction or a value out of
                // range would be one that nobody wrote.
                if (f < 0.f || f > kSteps || f != std::floor(f)) ++errors;
                // At most 4 * 301 + 1 = 1205 keys: 300 steps and a counter for each writer, plus
                // the shared float.
                if (store->List().size() > kWriters * (kSteps + 1) + 1) ++errors;
            }
        });
    }
    // Commits without pause, so commits overlap with the reads and writes and with the writers'
    // own commits.
    std::thread committer([&] {
        while (!done.load())
            store->CommitIfDirty();
    });
    for (auto& th : threads)
        th.join();
    // Set only after the writers are joined, so the readers and the committer run for as long as
    // there are writes. They loop until they see it, so it must come before their joins.
    done = true;
    for (auto& th : readers)
        th.join();
    committer.join();
    EXPECT_EQ(errors.load(), 0);

    auto check = [&](const KeyValueStore& s) {
        EXPECT_EQ(s.List().size(), static_cast<size_t>(kWriters * (kSteps + 1) + 1));
        for (int t = 0; t < kWriters; ++t) {
            EXPECT_EQ(s.GetInt("counter." + std::to_string(t)), kSteps);
            for (int j = 1; j <= kSteps; ++j)
                ASSERT_EQ(s.GetInt("key." + std::to_string(t) + "." + std::to_string(j)), j);
        }
        // Whichever writer comes last, its final write is 300, so the result does not depend on
        // the scheduling.
        EXPECT_EQ(s.GetFloat("shared.float"), static_cast<float>(kSteps));
    };
    check(*store);
    // Commits what is pending and frees the directory, so the second check sees what reached the
    // file.
    store.reset();
    check(*KeyValueStore::Open(dir.Path(), log));
}

}  // namespace
}  // namespace platform
