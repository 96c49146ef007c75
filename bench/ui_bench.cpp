// UI, tween and input costs on scenes of the size the game's screens reach.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/engine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace platform;

/// A canvas with panels of buttons: `elements` images in all, spread over the screen in a grid
/// of overlapping panels, three levels deep.
struct UiScene {
    // Must stay declared before `ui`: members initialise in declaration order, and `ui` is a
    // reference obtained from this engine.
    Engine engine;
    UiSystem& ui = engine.Module<UiSystem>();
    std::vector<Vec2> points;

    explicit UiScene(int elements) {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        const int perPanel = 25;
        // 500 elements give 20 panels of 25. Below 25 the division yields 0, so the maximum keeps
        // one panel and the inner loop's second condition stops it at `elements` buttons.
        int panels = std::max(1, elements / perPanel);
        // The fixed seed repeats the same panels and points on every run. Both come from this one
        // generator, so adding or reordering a draw shifts everything drawn after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-640, 640), y(-360, 360);
        for (int p = 0; p < panels; ++p) {
            GameObject& panel =
                engine.CreateObject("Panel" + std::to_string(p), &canvas.transform());
            auto& pr = panel.AddComponent<RectTransform>();
            pr.SetSizeDelta({400, 300});
            // Scaling by 0.7 keeps the offsets within 448 by 252, which crowds the panels together
            // so that they overlap.
            pr.SetAnchoredPosition({x(rng) * 0.7f, y(rng) * 0.7f});
            for (int b = 0; b < perPanel && p * perPanel + b < elements; ++b) {
                GameObject& btn =
                    engine.CreateObject("Btn" + std::to_string(b), &panel.transform());
                auto& br = btn.AddComponent<RectTransform>();
                br.SetSizeDelta({70, 50});
                // Five columns by five rows: button 0 sits at (-160, -120) and button 24 at (160,
                // 120). Steps of 80 and 60 against a size of 70 by 50 leave gaps of 10, so a point
                // inside a panel can still miss its buttons.
                br.SetAnchoredPosition(
                    {static_cast<float>(b % 5) * 80 - 160, static_cast<float>(b / 5) * 60 - 120});
                btn.AddComponent<Image>();
                btn.AddComponent<Button>();
            }
        }
        // The draws are centred on zero; adding half of 1280 by 720 moves them into screen
        // coordinates that start at 0.
        for (int i = 0; i < 64; ++i)
            points.push_back({x(rng) + 640, y(rng) + 360});
        // One frame runs here so that first-frame work stays out of the timed loops.
        engine.RunFrames(1);
    }
};

void BM_UiHitTest(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        UiHit hit = scene.ui.Raycast(scene.points[i++ % scene.points.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_UiHitTest)->Arg(500);

void BM_UiHitTestMiss(benchmark::State& state) {
    // A point nothing covers: the walk visits every element.
    UiScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.ui.Raycast({-10, -10}));
}
BENCHMARK(BM_UiHitTestMiss)->Arg(500);

void BM_UiDrawList(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.ui.DrawList());
}
BENCHMARK(BM_UiDrawList)->Arg(500);

void BM_UiPointerFrame(benchmark::State& state) {
    // One frame of a dragging finger: hover changes, drag events and the layout pass.
    UiScene scene(static_cast<int>(state.range(0)));
    size_t i = 0;
    // The finger goes down before timing starts, so the loop measures a held pointer moving
    // between points and not the initial press.
    scene.ui.PointerUpdate(0, scene.points[0], true);
    for (auto _ : state) {
        scene.ui.PointerUpdate(0, scene.points[i++ % scene.points.size()], true);
        scene.ui.UpdateLayout();
    }
}
BENCHMARK(BM_UiPointerFrame)->Arg(500);

void BM_TweenStep(benchmark::State& state) {
    Engine engine;
    Tweens& tweens = engine.Module<Tweens>();
    std::vector<GameObject*> coins;
    for (int i = 0; i < state.range(0); ++i)
        coins.push_back(&engine.CreateObject("Coin"));
    for (auto _ : state) {
        // Tweens are started with the clock paused, and only once none is active, so the figure
        // covers stepping alone. The long duration of 1000 keeps such restarts rare.
        state.PauseTiming();
        if (tweens.activeCount() == 0)
            for (GameObject* c : coins)
                tweens.Move(c->transform(), {1, 2, 3}, 1000, Ease::InOutFlash);
        state.ResumeTiming();
        tweens.Step(1.f / 60, 1.f / 60);
    }
}
BENCHMARK(BM_TweenStep)->Arg(100);

}  // namespace
