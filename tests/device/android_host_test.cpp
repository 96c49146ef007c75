// The Android host stand-ins: UI thread, dialogues, toasts, screens, advertising id, failures.
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/host/android_host.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The members initialise in declaration order and each needs the one before: the host comes from
// the engine and the activity from the host. The activity is fetched while nothing is set to fail,
// so it stays usable after a test makes currentActivity fail.
struct HostFixture : ::testing::Test {
    Engine engine;
    AndroidHost& host = engine.Module<AndroidHost>();
    Activity& activity = *host.currentActivity();
    const std::thread::id mainThread = std::this_thread::get_id();

    // The task writes to a local by reference, so the drain must finish before the return; it is
    // also what makes the value safe to read here.
    std::thread::id UiThreadId() {
        std::thread::id id;
        activity.RunOnUiThread([&] { id = std::this_thread::get_id(); });
        host.DrainForTests();
        return id;
    }
    /// Runs `task` on the UI thread and waits for it; rethrows what it threw.
    void OnUi(std::function<void()> task) { host.uiThread().PostWithCompletion(task).get(); }
};

// Keeps the whole sequence of calls, so a doubled or missing pause shows up and not just the last
// state.
struct PauseRecorder : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// ---- dialogues --------------------------------------------------------------------------------

TEST_F(HostFixture, DialogueButtonListenerRunsOnTheUiThread) {
    const std::thread::id ui = UiThreadId();
    // Without two distinct threads, the later check that the listener ran on the UI thread would
    // prove nothing.
    ASSERT_NE(ui, mainThread);
    std::thread::id listenerThread;
    int presses = 0;
    activity.RunOnUiThread([&] {
        AlertDialogBuilder(activity)
            .SetTitle("No Internet Connection")
            .SetMessage("No Internet Connection, Please Connect To Internet To Proceed")
            .SetPositiveButton("OK",
                               [&] {
                                   listenerThread = std::this_thread::get_id();
                                   ++presses;
                               })
            .SetCancelable(false)
            .Show();
    });
    // Showing the dialogue was only posted; the drain waits until it has run before the test
    // looks.
    host.DrainForTests();

    auto visible = host.visibleDialog();
    ASSERT_TRUE(visible.has_value());
    EXPECT_EQ(visible->title, "No Internet Connection");
    EXPECT_EQ(visible->buttonText(DialogButton::Positive), "OK");
    // A button that was not set gives no value at all, which differs from a button with empty
    // text.
    EXPECT_FALSE(visible->buttonText(DialogButton::Negative).has_value());
    EXPECT_FALSE(visible->cancelable);
    EXPECT_EQ(presses, 0);

    // Waiting on the future means the listener has finished, so the count and thread id it wrote
    // can be read here without a race.
    host.PressButton(DialogButton::Positive).get();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(listenerThread, ui);
    EXPECT_FALSE(host.visibleDialog().has_value());
    // The visible dialogue is gone after the press, but the list of shown dialogues keeps its
    // history.
    EXPECT_EQ(host.shownDialogs().size(), 1u);
}

// The whole offline-dialogue round as the kit drives it: pause the screen and show the dialogue
// on the UI thread; OK opens the Wi-Fi settings and resumes. The game hears pause and resume on
// the main thread at the next frames.
TEST_F(HostFixture, OfflineDialogueRoundPausesTheGameAndOpensWifiSettings) {
    auto& game = engine.CreateObject("game").AddComponent<PauseRecorder>();
    Device& device = engine.Module<Device>();
    activity.RunOnUiThread([&] {
        activity.Pause();
        AlertDialogBuilder(activity)
            .SetTitle("No Internet Connection")
            .SetPositiveButton("OK",
                               [&] {
                                   activity.StartActivity(kWifiSettingsAction);
                                   // The listener already runs on the UI thread, but the resume is
                                   // posted as a task of its own. It may still be queued when the
                                   // press completes, hence the second drain below.
                                   activity.RunOnUiThread([&] { activity.Resume(); });
                               })
            .SetCancelable(false)
            .Show();
    });
    host.DrainForTests();
    // The pause took effect on the UI thread; the device and the components on the main thread
    // hear of it only when a frame runs.
    engine.RunFrames(1);
    EXPECT_TRUE(device.paused());
    EXPECT_THAT(game.calls, ElementsAre(true));

    host.PressButton(DialogButton::Positive).get();
    host.DrainForTests();  // the resume the listener posted
    EXPECT_EQ(host.wifiSettingsOpened(), 1);
    // The activity has resumed already, before the frame that passes this on to the device and the
    // game.
    EXPECT_FALSE(activity.paused());
    engine.RunFrames(1);
    EXPECT_FALSE(device.paused());
    EXPECT_THAT(game.calls, ElementsAre(true, false));
}

// These mistakes throw from the call itself, not through the returned future, so a test that
// forgets to wait on the future still fails.
TEST_F(HostFixture, PressingWhatIsNotThereIsAMistakeOfTheTest) {
    EXPECT_THROW(host.PressButton(DialogButton::Positive), std::logic_error);
    EXPECT_THROW(host.PressBack(), std::logic_error);
    OnUi([&] { AlertDialogBuilder(activity).SetTitle("t").SetPositiveButton("OK", {}).Show(); });
    // The refused press leaves the dialogue open, which is why the positive button can still be
    // pressed next.
    EXPECT_THROW(host.PressButton(DialogButton::Neutral), std::logic_error);
    host.PressButton(DialogButton::Positive).get();  // a button without a listener just closes
    EXPECT_FALSE(host.visibleDialog().has_value());
}

// The second dialogue does not call SetCancelable, so it also checks that dialogues are
// cancellable by default.
TEST_F(HostFixture, BackClosesOnlyCancellableDialoguesAndRunsNoListener) {
    int ran = 0;
    OnUi([&] {
        AlertDialogBuilder(activity).SetTitle("blocking").SetCancelable(false).Show();
        AlertDialogBuilder(activity)
            .SetTitle("optional")
            .SetNegativeButton("Later", [&] { ++ran; })
            .Show();
    });
    EXPECT_EQ(host.visibleDialog()->title, "optional");
    host.PressBack().get();
    EXPECT_EQ(host.visibleDialog()->title, "blocking");
    // Back on a blocking dialogue is accepted and does nothing, unlike back with no dialogue,
    // which throws.
    host.PressBack().get();
    EXPECT_EQ(host.visibleDialog()->title, "blocking");
    // Back is not treated as a press of the negative button: "Later" was closed without its
    // listener running.
    EXPECT_EQ(ran, 0);
}

TEST_F(HostFixture, ButtonsOfTheTopDialogueAnswerAndTheOneBelowStays) {
    std::vector<std::string> pressed;
    OnUi([&] {
        AlertDialogBuilder(activity)
            .SetTitle("below")
            .SetPositiveButton("Yes", [&] { pressed.push_back("below:yes"); })
            .Show();
        AlertDialogBuilder(activity)
            .SetTitle("top")
            .SetPositiveButton("Yes", [&] { pressed.push_back("top:yes"); })
            .SetNegativeButton("No", [&] { pressed.push_back("top:no"); })
            .SetNeutralButton("Ask", [&] { pressed.push_back("top:ask"); })
            .Show();
    });
    // Closes only the top dialogue and runs only the "Ask" listener. The next press then reaches
    // the dialogue below, although both have a positive button.
    host.PressButton(DialogButton::Neutral).get();
    EXPECT_EQ(host.visibleDialog()->title, "below");
    host.PressButton(DialogButton::Positive).get();
    EXPECT_THAT(pressed, ElementsAre("top:ask", "below:yes"));
}

TEST_F(HostFixture, AThrowingListenerReachesTheFutureAndTheDialogueStillCloses) {
    LogCapture log(engine.log());
    OnUi([&] {
        AlertDialogBuilder(activity)
            .SetTitle("t")
            .SetPositiveButton("OK", [] { throw std::runtime_error("listener broke"); })
            .Show();
    });
    // The press is kept apart from the wait to show that PressButton itself returns normally and
    // the listener's exception comes out only at get().
    auto done = host.PressButton(DialogButton::Positive);
    EXPECT_THROW(done.get(), std::runtime_error);
    EXPECT_FALSE(host.visibleDialog().has_value());
    // The exception is logged as well as passed on, so it leaves a trace even where nobody waits
    // on the future.
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_NE(UiThreadId(), std::thread::id{});  // the UI thread goes on
}

// ---- the UI-thread rule -----------------------------------------------------------------------

TEST_F(HostFixture, ToastsAndDialoguesOffTheUiThreadThrow) {
    EXPECT_THROW(host.ShowToast("No Video Available"), HostError);
    EXPECT_THROW(AlertDialogBuilder(activity).SetTitle("t").Show(), HostError);
    // The calls above ran on the main thread; this one shows that other background threads are
    // refused as well.
    std::thread service([&] { EXPECT_THROW(host.ShowToast("x"), HostError); });
    service.join();
    // A refused call must leave no record behind, or tests that count toasts would see ones that
    // were not shown.
    EXPECT_THAT(host.toasts(), IsEmpty());
    EXPECT_THAT(host.shownDialogs(), IsEmpty());
}

// ---- failure switches -------------------------------------------------------------------------

struct FailureCase {
    const char* label;
    HostFeature feature;
    // Runs twice on the same host, first with the feature failing and then with it restored, so it
    // must not depend on being the first call.
    std::function<void(HostFixture&)> use;  // throws HostError when the feature fails
};

class HostFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HostFailureTest, FailsWhenToldAndWorksAgainAfter) {
    // GoogleTest's Test class has a pure virtual TestBody, so the fixture needs this empty
    // override before it can be created as a plain object and handed to the case.
    struct Fixture : HostFixture {
        void TestBody() override {}
    } f;
    const FailureCase& c = GetParam();
    f.host.SetFailing(c.feature, true);
    EXPECT_THROW(c.use(f), HostError);
    // The same host is used again, which proves that the switch leaves no lasting damage.
    f.host.SetFailing(c.feature, false);
    EXPECT_NO_THROW(c.use(f));
}

INSTANTIATE_TEST_SUITE_P(
    Features, HostFailureTest,
    ::testing::Values(
        FailureCase{"CurrentActivity", HostFeature::CurrentActivity,
                    [](HostFixture& f) {
                        // A missing activity is reported as null, not by an exception, so the case
                        // turns it into the HostError the test expects.
                        if (!f.host.currentActivity()) throw HostError("no activity");
                    }},
        FailureCase{"UiThread", HostFeature::UiThread,
                    [](HostFixture& f) { f.activity.RunOnUiThread([] {}); }},
        FailureCase{"Toast", HostFeature::Toast,
                    [](HostFixture& f) { f.OnUi([&] { f.host.ShowToast("hello"); }); }},
        FailureCase{"AlertDialog", HostFeature::AlertDialog,
                    [](HostFixture& f) {
                        // The error is raised on the UI thread and reaches the test through the
                        // future that OnUi waits on.
                        f.OnUi([&] { AlertDialogBuilder(f.activity).SetTitle("t").Show(); });
                    }},
        FailureCase{"StartActivity", HostFeature::StartActivity,
                    [](HostFixture& f) { f.activity.StartActivity(kWifiSettingsAction); }},
        FailureCase{"AdvertisingId", HostFeature::AdvertisingId,
                    [](HostFixture& f) { f.host.GetAdvertisingIdInfo(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostFixture, AScreenNoOneHandlesCannotBeOpened) {
    // One letter short of the real Wi-Fi action: a misspelt name has to fail and must not be
    // recorded as started.
    EXPECT_THROW(activity.StartActivity("android.settings.WIFI_SETTING"), HostError);
    EXPECT_THAT(host.startedIntents(), IsEmpty());
    activity.StartActivity(kWifiSettingsAction);
    EXPECT_THAT(host.startedIntents(), ElementsAre("android.settings.WIFI_SETTINGS"));
}

// ---- toasts -----------------------------------------------------------------------------------

TEST_F(HostFixture, ToastIsRecordedWithTheFrameTimeAndShownForItsDuration) {
    engine.RunFor(1.0);
    OnUi([&] { host.ShowToast("No Video Available"); });
    ASSERT_EQ(host.toasts().size(), 1u);
    // The stamp is engine time, not wall-clock time, so it is exactly the 1 s that was run.
    EXPECT_NEAR(host.toasts()[0].postedAt, 1.0, 1e-9);
    EXPECT_EQ(host.ToastOnScreen()->text, "No Video Available");
    // A short toast lasts 2 s. Posted at 1.0, it is still up at 2.9 and gone at 3.1.
    engine.RunFor(1.9);
    EXPECT_TRUE(host.ToastOnScreen().has_value());
    engine.RunFor(0.2);
    EXPECT_FALSE(host.ToastOnScreen().has_value());
}

struct ToastCase {
    double now;
    const char* visible;  // nullptr: none
};

// Needs no engine: which toast is visible is worked out from the records and a time alone.
class ToastQueue : public ::testing::TestWithParam<ToastCase> {};

// "a" (short) and "b" (long) posted together at 1 s, "c" (short) alone at 10 s.
TEST_P(ToastQueue, ToastsQueueOneAfterAnother) {
    const std::vector<ToastRecord> toasts = {{"a", ToastDuration::Short, 1.0},
                                             {"b", ToastDuration::Long, 1.0},
                                             {"c", ToastDuration::Short, 10.0}};
    auto shown = ToastOnScreen(toasts, GetParam().now);
    if (!GetParam().visible) {
        EXPECT_FALSE(shown.has_value());
    } else {
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->text, GetParam().visible);
    }
}

// The times sit on and around each edge. "a" is up from 1.0 to 3.0; "b" was posted at 1.0 too but
// waits for it, then lasts 3.5 s, to 6.5. "c" finds the queue empty and starts at its own time,
// 10.0. A start belongs to its toast and an end does not, so 3.0 already shows "b" and 12.0 shows
// nothing.
INSTANTIATE_TEST_SUITE_P(Times, ToastQueue,
                         ::testing::Values(ToastCase{0.5, nullptr}, ToastCase{1.0, "a"},
                                           ToastCase{2.9, "a"}, ToastCase{3.0, "b"},
                                           ToastCase{6.4, "b"}, ToastCase{6.5, nullptr},
                                           ToastCase{10.0, "c"}, ToastCase{12.0, nullptr}));

// ---- advertising identifier -------------------------------------------------------------------

TEST_F(HostFixture, AdvertisingIdIsAGuidAndZerosWhenTrackingIsLimited) {
    const AdvertisingIdInfo info = host.GetAdvertisingIdInfo();
    EXPECT_FALSE(info.limitAdTracking);
    EXPECT_THAT(info.id, ::testing::MatchesRegex("[0-9a-f]{8}-([0-9a-f]{4}-){3}[0-9a-f]{12}"));
    host.SetLimitAdTracking(true);
    const AdvertisingIdInfo limited = host.GetAdvertisingIdInfo();
    EXPECT_TRUE(limited.limitAdTracking);
    EXPECT_EQ(limited.id, kZeroAdvertisingId);
    // Both requests count, including the one answered with zeros.
    EXPECT_EQ(host.advertisingIdRequests(), 2);
}

TEST_F(HostFixture, AdvertisingIdNeverReachesTheLogInClear) {
    LogCapture log(engine.log());
    host.SetAdvertisingId("1b2c3d4e-aaaa-bbbb-cccc-0123456789ab");
    // Requests the identifier from a thread other than the main one. The join ensures its log
    // lines are complete before they are read.
    std::thread network([&] { host.GetAdvertisingIdInfo(); });
    network.join();
    // Without a logged line the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const std::string& line : log.Lines()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("1b2c3d4e"))) << line;
        // Looks for the start of the last group only, because redaction may leave the final four
        // characters, "89ab", in view.
        EXPECT_THAT(line, ::testing::Not(HasSubstr("0123456789"))) << line;
    }
}

struct RedactCase {
    const char* id;
    const char* redacted;
};

class Redaction : public ::testing::TestWithParam<RedactCase> {};

TEST_P(Redaction, KeepsOnlyTheLastFourOfALongId) {
    EXPECT_EQ(RedactIdentifier(GetParam().id), GetParam().redacted);
}

// Hyphens stay in place and do not use up the four visible characters. An eight-character
// identifier is masked whole, since four visible characters would give half of it away.
INSTANTIATE_TEST_SUITE_P(Ids, Redaction,
                         ::testing::Values(RedactCase{"d2c7a1e4-5b3f-4e8a-9c61-0f7b2a9e4d13",
                                                      "********-****-****-****-********4d13"},
                                           RedactCase{"a3f1c0d2e4b6978812ab34cd56ef7890",
                                                      "****************************7890"},
                                           RedactCase{"abcd1234", "********"}, RedactCase{"", ""}));

// ---- UI thread --------------------------------------------------------------------------------

TEST(HostShutdown, EngineShutsDownWithWorkStillQueued) {
    // Held by pointer so that the test decides when the engine is destroyed. The host reference
    // dies with it and must not be used after the reset.
    auto engine = std::make_unique<Engine>();
    AndroidHost& host = engine->Module<AndroidHost>();
    // Queues far more tasks than the UI thread is likely to finish before the reset, so shutdown
    // meets a queue that still has work in it.
    for (int i = 0; i < 100; ++i)
        host.RunOnUiThread([] {});
    engine.reset();  // must join the UI thread, not hang or crash
    SUCCEED();
}

}  // namespace
}  // namespace platform
