// The remote-configuration stand-in: defaults, fetch and activate, the fetch outcomes, typed
// readings of values, and continuations on the main thread.
#include "services/services_test_support.h"

namespace platform::testing {
namespace {

class RemoteConfigTest : public ServicesTest {
protected:
    RemoteConfigTest() {
        // A fetch answers after one frame and the helpers below step two, so the answer is in
        // before they return. With a longer latency FetchNow would hand back its placeholder
        // instead.
        RemoteConfigControls c;
        c.fetch.latency = Latency::Frames(1);
        c.values = {{"AdTime", "30"}, {"ShowVerbose", "true"}};
        stand.remoteConfig.SetControls(c);
    }

    RemoteConfigService& rc() { return services.remoteConfig(); }

    // Both shared keys get a default that differs from the remote value (20 against 30, false
    // against true), so a reading shows which side it came from. RateUsLevel has no remote value
    // and tests the fallback.
    void PublishDefaults() {
        rc().SetDefaults({{"AdTime", 20.0}, {"ShowVerbose", false}, {"RateUsLevel", int32_t{5}}},
                         [](const TaskOutcome&) {});
        Frames(2);
    }

    TaskOutcome FetchNow() {
        // Starts as not completed, so a fetch that stays silent reads as a failure. The callback
        // writes to this local by reference, so the answer has to arrive within the two frames
        // stepped here.
        TaskOutcome outcome{false, "no answer"};
        rc().Fetch(0, [&](const TaskOutcome& o) {
            outcome = o;
            heard.Add("fetched");
        });
        Frames(2);
        return outcome;
    }

    // Gives back the callback's second argument, whether new values became active, and not whether
    // the task completed. It is also false when no answer came within two frames.
    bool ActivateNow() {
        bool activated = false;
        rc().Activate([&](const TaskOutcome&, bool a) { activated = a; });
        Frames(2);
        return activated;
    }
};

TEST_F(RemoteConfigTest, DefaultsUntilFetchedAndActivated) {
    PublishDefaults();
    // The default was given as the double 20.0; its text has no decimal part.
    EXPECT_EQ(rc().GetValue("AdTime").StringValue(), "20");
    EXPECT_EQ(rc().GetValue("AdTime").source(), ValueSource::DefaultValue);
    // A key with neither a default nor a remote value is no error: it reads as empty text and its
    // source is StaticValue.
    EXPECT_EQ(rc().GetValue("Nope").source(), ValueSource::StaticValue);
    EXPECT_EQ(rc().GetValue("Nope").StringValue(), "");

    ASSERT_TRUE(FetchNow().completed);
    EXPECT_EQ(rc().GetValue("AdTime").StringValue(), "20") << "fetched but not yet active";
    EXPECT_TRUE(ActivateNow());
    EXPECT_EQ(rc().GetValue("AdTime").DoubleValue(), 30);
    EXPECT_EQ(rc().GetValue("AdTime").source(), ValueSource::RemoteValue);
    EXPECT_TRUE(rc().GetValue("ShowVerbose").BooleanValue());
    EXPECT_EQ(rc().GetValue("RateUsLevel").LongValue(), 5) << "no remote value: the default";
    EXPECT_FALSE(ActivateNow()) << "nothing new to activate";
    // A key that has both a default and a remote value is listed once, so three defaults and two
    // remote values give three names.
    EXPECT_EQ(rc().Keys(), (std::vector<std::string>{"AdTime", "ShowVerbose", "RateUsLevel"}));
}

// The task result and the reported status are separate columns because they can differ: in the
// pending row the task completes while the status stays Pending. The reason is compared only when
// the status is Failure, so Invalid in the other rows goes unchecked.
struct FetchCase {
    const char* name;
    FetchOutcome outcome;
    bool taskCompleted;
    LastFetchStatus status;
    FetchFailureReason reason;
};

class FetchOutcomeTest : public RemoteConfigTest,
                         public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchOutcomeTest, TheLastFetchReportsTheOutcome) {
    // Changing a copy of the current controls keeps the latency and values set by the fixture.
    RemoteConfigControls c = stand.remoteConfig.controls();
    c.fetchOutcome = GetParam().outcome;
    stand.remoteConfig.SetControls(c);
    PublishDefaults();
    TaskOutcome task = FetchNow();
    EXPECT_EQ(task.completed, GetParam().taskCompleted);
    if (!task.completed) EXPECT_FALSE(task.failureMessage.empty());
    ConfigInfo info = rc().info();
    EXPECT_EQ(info.lastFetchStatus, GetParam().status);
    if (info.lastFetchStatus == LastFetchStatus::Failure)
        EXPECT_EQ(info.lastFetchFailureReason, GetParam().reason);
    // Times are in milliseconds: 3000 * 1000 is 3000 seconds, so the throttling must end more than
    // 50 minutes after the fetch time.
    if (GetParam().outcome == FetchOutcome::Throttled)
        EXPECT_GT(info.throttledEndTimeMs, info.fetchTimeMs + 3000 * 1000);
    // Activation is tried after every outcome, to show that only a successful fetch leaves
    // something to activate. Otherwise AdTime keeps its default.
    ActivateNow();
    const bool remote = GetParam().outcome == FetchOutcome::Success;
    EXPECT_EQ(rc().GetValue("AdTime").source(),
              remote ? ValueSource::RemoteValue : ValueSource::DefaultValue);
}

// The lambda makes each row's name the test's suffix, so names must be unique and hold only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeTest,
    ::testing::Values(FetchCase{"success", FetchOutcome::Success, true, LastFetchStatus::Success,
                                FetchFailureReason::Invalid},
                      FetchCase{"throttled", FetchOutcome::Throttled, false,
                                LastFetchStatus::Failure, FetchFailureReason::Throttled},
                      FetchCase{"pending", FetchOutcome::Pending, true, LastFetchStatus::Pending,
                                FetchFailureReason::Invalid},
                      FetchCase{"failed", FetchOutcome::Failed, false, LastFetchStatus::Failure,
                                FetchFailureReason::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, OfflineTheFetchFailsWithAnError) {
    // One change at time 0 means there is no network from the start. The fetch controls are
    // untouched, so the failure comes from reachability alone.
    services.SetReachability(ReachabilityTimeline({{0, NetworkReachability::NotReachable}}));
    EXPECT_FALSE(FetchNow().completed);
    EXPECT_EQ(rc().info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc().info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(RemoteConfigTest, ContinuationsRunOnTheMainThreadAtALaterFrame) {
    RemoteConfigControls c = stand.remoteConfig.controls();
    c.dependencies = DependencyStatus::UnavailableMissing;
    stand.remoteConfig.SetControls(c);
    std::optional<DependencyStatus> status;
    rc().CheckAndFixDependencies([&](DependencyStatus s) {
        status = s;
        heard.Add("dependencies");
    });
    EXPECT_FALSE(status) << "answered inside the call";
    // Adds a second kind of continuation to the heard list, so the thread check below covers a
    // fetch as well as the dependency check.
    FetchNow();
    Seconds(1);
    ASSERT_EQ(status, DependencyStatus::UnavailableMissing);
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, ThreadKind::Main) << h.what;
}

TEST_F(RemoteConfigTest, AFetchThatNeverAnswersLeavesTheFetchPending) {
    RemoteConfigControls c = stand.remoteConfig.controls();
    // This is the outcome of the call itself, not the fetchOutcome field used above: the callback
    // stays silent even after five seconds, far beyond the one frame of latency.
    c.fetch.outcome = Outcome::NeverAnswer;
    stand.remoteConfig.SetControls(c);
    bool answered = false;
    rc().Fetch(0, [&](const TaskOutcome&) { answered = true; });
    Seconds(5);
    EXPECT_FALSE(answered);
    EXPECT_EQ(rc().info().lastFetchStatus, LastFetchStatus::Pending);
}

TEST_F(RemoteConfigTest, LaterDefaultsReplaceEarlierOnesOfTheSameKey) {
    rc().SetDefaults({{"A", std::string("one")}, {"B", true}}, {});
    // Defaults are merged key by key: A takes the new text, while B, absent from this second call,
    // is still listed.
    rc().SetDefaults({{"A", std::string("two")}}, {});
    Frames(2);
    EXPECT_EQ(rc().GetValue("A").StringValue(), "two");
    EXPECT_EQ(rc().Keys(), (std::vector<std::string>{"A", "B"}));
}

struct ReadingCase {
    const char* text;
    bool boolean;
    int64_t whole;
    double number;
};

// Text that is no number reads as 0 instead of throwing, and so does 1e400, which is beyond the
// range of a double. Whole readings cut off the fraction (2.75 gives 2) and are 64 bits wide
// (9000000000 survives). A nonzero number is not enough for true: "1" is true but "30" is false.
// Spaces around a number are ignored.
TEST(ConfigValueReadings, Table) {
    for (const ReadingCase& c :
         {ReadingCase{"true", true, 0, 0}, ReadingCase{"TRUE", true, 0, 0},
          ReadingCase{"1", true, 1, 1}, ReadingCase{"yes", true, 0, 0},
          ReadingCase{"false", false, 0, 0}, ReadingCase{"0", false, 0, 0},
          ReadingCase{"30", false, 30, 30}, ReadingCase{"-7", false, -7, -7},
          ReadingCase{"2.75", false, 2, 2.75}, ReadingCase{" 12 ", false, 12, 12},
          ReadingCase{"9000000000", false, 9000000000, 9e9}, ReadingCase{"", false, 0, 0},
          ReadingCase{"abc", false, 0, 0}, ReadingCase{"1e400", false, 0, 0}}) {
        ConfigValue v(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(v.BooleanValue(), c.boolean) << '"' << c.text << '"';
        EXPECT_EQ(v.LongValue(), c.whole) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.number) << '"' << c.text << '"';
    }
}

// Whole doubles lose their decimal part while 0.1 stays short. The value -9000000000 does not fit
// 32 bits, so it checks the 64-bit path.
TEST(RemoteDefaultTexts, Table) {
    EXPECT_EQ(RemoteDefaultText(true), "true");
    EXPECT_EQ(RemoteDefaultText(false), "false");
    EXPECT_EQ(RemoteDefaultText(int32_t{17}), "17");
    EXPECT_EQ(RemoteDefaultText(int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(RemoteDefaultText(20.0), "20");
    EXPECT_EQ(RemoteDefaultText(-1.0), "-1");
    EXPECT_EQ(RemoteDefaultText(0.1), "0.1");
    EXPECT_EQ(RemoteDefaultText(std::string("x")), "x");
}

}  // namespace
}  // namespace platform::testing
