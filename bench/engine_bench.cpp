// engine_bench.cpp: the cost of the engine's frame loop, routines, timed calls and scene loads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

using namespace platform;

namespace {

// Does next to nothing in Update, so the measured time is mostly the engine's own cost of visiting
// a component.
struct Trivial : Component {
    int counter = 0;
    void Update() override { ++counter; }
};

void BM_Frame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("o").AddComponent<Trivial>();
    // One frame outside the timed loop takes the first-frame work of the new components, leaving
    // steady frames to measure.
    engine.Tick(1.0 / 60);
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    // Counts one item per object per frame: 1000 objects over 50 frames make 50000 items, so the
    // rate reads as component updates.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Empty on purpose: routines are started through a component, and this one adds no work of its
// own.
struct Host : Component {};

// Never finishes, so the number of waiting routines stays constant. The co_await is what hands
// control back to the engine; without it the loop would never leave the first resume.
Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

// One frame with 1000 routines waiting a frame each: the per-resume cost is time / 1000.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    auto& host = engine.CreateObject("h").AddComponent<Host>();
    for (int i = 0; i < 1000; ++i)
        host.StartCoroutine(Forever());
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

struct Timed : Component {
    int calls = 0;
    void Ping() { ++calls; }
    // Invoke is given a string, and this table ties it to the member function. Being static, it is
    // built once and not charged to each call.
    const MethodTable& Methods() const override {
        static const MethodTable table{{Method<&Timed::Ping>("Ping")}};
        return table;
    }
};

// Schedules a timed call by name and runs the frame that fires it.
void BM_Invoke(benchmark::State& state) {
    Engine engine;
    auto& t = engine.CreateObject("t").AddComponent<Timed>();
    for (auto _ : state) {
        // Each pass queues one call and the Tick below runs it, so pending calls do not pile up
        // across iterations.
        t.Invoke("Ping", 0);
        engine.Tick(1.0 / 60);
    }
    benchmark::DoNotOptimize(t.calls);
}
BENCHMARK(BM_Invoke);

struct Payload : Component {
    int value = 0;
    Vec3 offset;
    Ref<GameObject> link;
    // These names must match the keys under "fields" in the JSON that BM_SceneLoad writes.
    void Fields(FieldVisitor& v) override {
        v("value", value);
        v("offset", offset);
        v("link", link);
    }
};

void BM_SceneLoad(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "sniper-bench-scene";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < state.range(0); ++i) {
        // Each link points to object i / 2, so object 7 links to o3 and object 0 to itself; the
        // target is in the scene for each i.
        objects.push_back({{"id", "o" + std::to_string(i)},
                           {"name", "Object"},
                           {"position", {i, 0, 0}},
                           {"components",
                            {{{"type", "Payload"},
                              {"fields",
                               {{"value", i},
                                {"offset", {1, 2, 3}},
                                {"link", {{"ref", "o" + std::to_string(i / 2)}}}}}}}}});
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the engine reads it.
    std::ofstream(dir / "scenes" / "big.json") << nlohmann::json{{"objects", objects}}.dump();
    std::ofstream(dir / "scenes" / "index.json")
        << R"({"scenes": [{"index": 0, "name": "Big", "file": "big.json"}]})";
    EngineConfig config;
    config.contentDir = dir;
    Engine engine(config);
    // The name has to equal the "type" written into the scene file above.
    engine.registry().Register<Payload>("Payload");
    for (auto _ : state) {
        engine.scenes().LoadScene(0);
        engine.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
