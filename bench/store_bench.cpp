// Key-value store: a cached read, and one write with its end-of-frame commit.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace {

using platform::KeyValueStore;

// Writes 65 keys in all, 64 fillers plus the one both benchmarks use, so that key is not measured
// in a nearly empty store.
void FillSettings(KeyValueStore& store) {
    for (int i = 0; i < 64; ++i)
        store.SetInt("setting." + std::to_string(i), i);
    store.SetInt("audio.volume", 80);
}

void BM_StoreGetCached(benchmark::State& state) {
    auto store = KeyValueStore::InMemory();  // reads never touch SQLite, file-backed or not
    FillSettings(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("audio.volume"));
}
BENCHMARK(BM_StoreGetCached);

void BM_StoreSetAndCommit(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sniper-store-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        platform::Log log;
        auto store = KeyValueStore::Open(dir, log);
        FillSettings(*store);
        // Saved before the loop so that the first timed commit does not also carry the filler
        // writes.
        store->Save();
        int32_t i = 0;
        for (auto _ : state) {
            // The counter makes every write a real change: 1 replaces 80 at first, then each value
            // is one above the last.
            store->SetInt("audio.volume", ++i);
            store->CommitIfDirty();
        }
    }
    // Runs after the inner block has closed, so the store and then the log are destroyed before
    // their directory goes.
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreSetAndCommit);

}  // namespace
