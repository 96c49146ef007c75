/*
 * Runs calls scheduled by method name on simulated time and checks when, how often and in what
 * order they happen. Each called method appends its name to a log owned by the Fixture, so the log
 * after RunFor or Tick shows the outcome. Pending calls end by cancelling or with their object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

using namespace platform;

namespace {

struct Timed : Component {
    std::vector<std::string>* log = nullptr;
    void A() { log->push_back("A"); }
    void B() { log->push_back("B"); }
    void Again() {
        log->push_back("Again");
        Invoke("A", 0);  // scheduled while calls run: not in this pass
    }
    const MethodTable& Methods() const override {
        static const MethodTable table{
            {Method<&Timed::A>("A"), Method<&Timed::B>("B"), Method<&Timed::Again>("Again")}};
        return table;
    }
};

// Member order matters: t is initialized by Make, which needs log and engine already built.
struct Fixture {
    std::vector<std::string> log;
    Engine engine;
    Timed& t = Make();
    Timed& Make() {
        auto& c = engine.CreateObject("t").AddComponent<Timed>();
        c.log = &log;
        return c;
    }
};

TEST(TimedCalls, DueInTheSameFrameRunInSchedulingOrder) {
    Fixture f;
    f.t.Invoke("B", 0.5f);
    f.t.Invoke("A", 0.5f);
    // After 0.3 s only this call is due. After 0.6 s both 0.5 s calls are, and B comes before A as
    // it was scheduled first.
    f.t.Invoke("B", 0.2f);
    f.engine.RunFor(0.3, 10);
    EXPECT_EQ(f.log, (std::vector<std::string>{"B"}));
    f.engine.RunFor(0.3, 10);
    EXPECT_EQ(f.log, (std::vector<std::string>{"B", "B", "A"}));
}

TEST(TimedCalls, CancelByNameRemovesAllOfThatName) {
    Fixture f;
    f.t.Invoke("A", 0.1f);
    f.t.Invoke("A", 0.2f);
    f.t.Invoke("B", 0.2f);
    EXPECT_TRUE(f.t.IsInvoking("A"));
    f.t.CancelInvoke("A");
    EXPECT_FALSE(f.t.IsInvoking("A"));
    EXPECT_TRUE(f.t.IsInvoking());
    f.engine.RunFor(1, 10);
    EXPECT_EQ(f.log, (std::vector<std::string>{"B"}));
}

TEST(TimedCalls, NeverFireAtTimeScaleZeroEvenWithoutDelay) {
    Fixture f;
    f.engine.time().SetTimeScale(0);
    f.t.Invoke("A", 0);
    f.engine.RunFor(2, 10);
    EXPECT_TRUE(f.log.empty());
    f.engine.time().SetTimeScale(1);
    f.engine.Tick(0.1);
    EXPECT_EQ(f.log.size(), 1u);
}

TEST(TimedCalls, SurviveDisablingAndEndWithTheObject) {
    Fixture f;
    f.t.SetEnabled(false);
    f.t.Invoke("A", 0.1f);
    f.t.InvokeRepeating("B", 0.1f, 0.2f);
    // A is due at 0.1 s, B at 0.1, 0.3 and 0.5 s, hence three B entries by 0.55 s.
    f.engine.RunFor(0.55, 10);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A", "B", "B", "B"}))
        << ::testing::PrintToString(f.log);
    f.engine.Destroy(f.t.gameObject());
    f.engine.Tick(0.1);  // a call due in the destroying frame still runs: removal is at its end
    size_t afterDestroy = f.log.size();
    f.engine.RunFor(1, 10);
    EXPECT_EQ(f.log.size(), afterDestroy);
    EXPECT_EQ(f.engine.invokes().size(), 0u);
}

TEST(TimedCalls, ACallScheduledByACallWaitsForTheNextPassAndUnknownNamesAreReported) {
    Fixture f;
    LogCapture capture(f.engine.log());
    f.t.Invoke("Again", 0);
    f.t.Invoke("NoSuchMethod", 0);
    // This pass runs Again, whose new zero-delay call to A is left for the second Tick.
    f.engine.Tick(0.1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Again"}));
    f.engine.Tick(0.1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Again", "A"}));
    EXPECT_TRUE(capture.Contains("NoSuchMethod"));
}

}  // namespace
