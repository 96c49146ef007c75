// Callback boundaries: whatever a callback throws (a standard exception or any other value) is
// reported once and the frame goes on, at every boundary of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/guarded_call.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/method_table.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/tween/tweens.h"
#include "support/temp_dir.h"

namespace {

using platform::Engine;

/// Throws whatever the test hands it, from each kind of callback.
class Thrower : public platform::Component {
public:
    // Must be set before Throw or FailingRoutine calls it: an empty std::function would throw
    // std::bad_function_call instead of the test's value.
    std::function<void()> toThrow;
    void Throw() { toThrow(); }
    platform::Routine FailingRoutine() {
        // The throw stands after the wait, so it leaves from the routine's resumed body.
        co_await platform::WaitForSeconds{0.f};
        toThrow();
    }
    // Invoke takes a method by name, so the timed-call case needs "Throw" listed here.
    const platform::MethodTable& Methods() const override {
        static const platform::MethodTable table{{platform::Method<&Thrower::Throw>("Throw")}};
        return table;
    }
};

// One place where the engine calls user code. arm only hooks the thrower up there; the throw
// itself comes later, while frames run.
struct Boundary {
    const char* name;
    std::function<void(Engine&, Thrower&)> arm;
};

const std::vector<Boundary>& Boundaries() {
    static const std::vector<Boundary> list = {
        {"end-of-frame action", [](Engine& e, Thrower& t) { e.AtEndOfFrame([&t] { t.Throw(); }); }},
        {"step routine", [](Engine&, Thrower& t) { t.StartCoroutine(t.FailingRoutine()); }},
        {"wait predicate",
         [](Engine&, Thrower& t) {
             // The thrower comes in as a parameter, which the coroutine frame keeps. A capture
             // would live in the lambda object, a temporary that is gone once this statement ends,
             // before a later resume.
             t.StartCoroutine([](Thrower& self) -> platform::Routine {
                 co_await platform::WaitUntil{[&self] {
                     self.Throw();
                     return true;
                 }};
             }(t));
         }},
        {"timed call", [](Engine&, Thrower& t) { t.Invoke("Throw", 0.f); }},
        {"tween completion",
         [](Engine& e, Thrower& t) {
             // The move takes 0.05 s, about three of the twelve frames run below, so it completes
             // within the test.
             e.Module<platform::Tweens>().Move(t.transform(), {1, 0, 0}, 0.05f).OnComplete([&t] {
                 t.Throw();
             });
         }},
        {"scene-loaded listener",
         [](Engine& e, Thrower& t) {
             // The single-mode load destroys the thrower; the listener keeps its own copy.
             e.scenes().AddSceneLoadedListener(
                 [raise = t.toThrow](const platform::Scene&, platform::LoadSceneMode) { raise(); });
             e.scenes().LoadScene(0);
         }},
    };
    return list;
}

/// A content folder with one empty scene, index 0.
platform::EngineConfig OneEmptyScene() {
    // Static, so the folder lasts through all 18 engines (six boundaries times three throws); each
    // call writes the same two files again.
    static const testing_support::TempDir content("guarded");
    content.Write("scenes/index.json",
                  R"({"scenes": [{"index": 0, "name": "Empty", "file": "empty.json"}]})");
    content.Write("scenes/empty.json", R"({"objects": []})");
    platform::EngineConfig config;
    config.contentDir = content.path();
    return config;
}

// text is what the log must hold: the what() of a standard exception, the string itself, or
// "unknown exception" for a value such as 42.
struct Thrown {
    const char* name;
    std::function<void()> raise;
    const char* text;
};

TEST(GuardedCall, EveryBoundaryReportsAnyThrowOnceAndTheFrameGoesOn) {
    const std::vector<Thrown> throws = {
        {"standard", [] { throw std::runtime_error("broke"); }, "broke"},
        {"int", [] { throw 42; }, "unknown exception"},
        {"string", [] { throw std::string("text thrown"); }, "text thrown"},
    };
    for (const Boundary& b : Boundaries()) {
        for (const Thrown& t : throws) {
            Engine engine(OneEmptyScene());
            engine.scenes().LoadBuildIndex();
            platform::LogCapture log(engine.log(), platform::LogLevel::Error);
            auto& thrower = engine.CreateObject("Thrower").AddComponent<Thrower>();
            // Set before arm, because the scene-loaded case copies toThrow while arming.
            thrower.toThrow = t.raise;
            b.arm(engine, thrower);
            int framesAfter = 0;
            engine.AtEndOfFrame([] {});
            // 0.2 s at 60 frames per second is 12 frames. The predicate counts its calls and first
            // returns true on the eleventh, which is the count the last check needs.
            ASSERT_NO_THROW(engine.RunFor(0.2, 60, [&] { return ++framesAfter > 10; }))
                << b.name << " / " << t.name;
            // Exactly one: a lost report and a repeated one both fail.
            EXPECT_EQ(log.Count(t.text), 1u) << b.name << " / " << t.name;
            EXPECT_GT(framesAfter, 10) << b.name << ": the frames went on";
        }
    }
}

TEST(GuardedCall, AReportThatThrowsIsDroppedAndTheCallerGoesOn) {
    bool reported = false;
    // The thrown 7 leads to the report callback, whose own exception must not come out of
    // GuardedCall either; the result is still false.
    const bool ran = platform::GuardedCall([] { throw 7; },
                                           [&](std::string_view) {
                                               reported = true;
                                               throw std::runtime_error("report broke");
                                           });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(platform::GuardedCall([] {}, [](std::string_view) {}));
}

}  // namespace
