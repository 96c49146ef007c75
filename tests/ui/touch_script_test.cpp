// Recorded touch scripts: what the reader refuses, and how the replay hands fingers to the input.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/touch_script.h"

namespace ui_test {
namespace {

using namespace platform;

// Puts the text in a file under the test directory and returns its path. The stream is a temporary
// that closes at the end of its statement, so the file is complete before a reader opens it. A
// second call with the same name overwrites the first file, so tests use different names.
std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path dir = std::filesystem::path(SNIPER_TEST_TMP) / "touch_script";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name) << text;
    return dir / name;
}

TEST(TouchScript, EveryBrokenEntryIsListedWithItsField) {
    std::vector<ContentIssue> issues;
    // Entry 0 is good. Entry 1 goes back from 1 to 0.5, entry 2 has four faults at once, and entry
    // 3 lacks its id and has text for a coordinate. The reader has to go on after a fault to
    // report them all.
    TouchScript s = ReadTouchScript(Write("bad.json", R"({"touches": [
            {"time": 1, "id": 0, "phase": "began", "position": [10, 20]},
            {"time": 0.5, "id": 0, "phase": "moved", "position": [11, 20]},
            {"time": 2, "id": -1, "phase": "tapped", "position": [1], "size": 3},
            {"time": 3, "phase": "ended", "position": [1, "x"]}],
            "speed": 2})"),
                                    issues);
    std::vector<std::string> fields;
    for (const auto& i : issues)
        fields.push_back(i.field + ": " + i.message);
    // The order counts too: the unknown top-level field comes first although it is last in the
    // text, and an entry's unknown fields come before faults in its known ones.
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "speed: unknown field", "touches[1].time: events must be in time order",
                          "touches[2].size: unknown field",
                          "touches[2].id: expected a whole number from 0 to 2147483647",
                          "touches[2].phase: expected one of \"began\", \"moved\", "
                          "\"stationary\", \"ended\", \"canceled\"",
                          "touches[2].position: expected screen pixels [x, y]",
                          "touches[3].id: missing", "touches[3].position[1]: expected a number"}))
        << [&] {
               // Evaluated just when the comparison fails, to print the issues one to a line.
               std::string all;
               for (const auto& f : fields)
                   all += f + "\n";
               return all;
           }();
    // Entries with a fault are dropped, while the good one before them is kept.
    EXPECT_EQ(s.touches.size(), 1u);
}

TEST(TouchScript, AMissingFileIsOneProblem) {
    std::vector<ContentIssue> issues;
    ReadTouchScript("/no/such/script.json", issues);
    // Stops the test on a wrong count, since the next line indexes the first issue.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].file.find("script.json"), std::string::npos);
}

// An engine whose input replays a script that reads without a problem.
class Replay : public ::testing::Test {
protected:
    ::testing::AssertionResult Load(const std::string& name, const std::string& text) {
        // Callers wrap this in ASSERT_TRUE because a script with issues leaves replay_ null, and
        // Start and finished dereference it. The failure message carries the first issue alone.
        std::vector<ContentIssue> issues;
        TouchScript script = ReadTouchScript(Write(name, text), issues);
        if (!issues.empty()) return ::testing::AssertionFailure() << issues[0].ToString();
        auto source = std::make_unique<TouchScriptInput>(std::move(script));
        // The pointer is taken before ownership moves to the input, and stays usable as long as
        // the input keeps this source.
        replay_ = source.get();
        input().SetSource(std::move(source));
        return ::testing::AssertionSuccess();
    }
    // Hands over both clocks as they stand now, so script times count from this call rather than
    // from the engine's start. Needs a successful Load first.
    void Start() { replay_->Start(engine.time().time(), engine.time().unscaledTime()); }
    bool finished() const { return replay_->finished(); }
    Input& input() { return engine.Module<Input>(); }

    Engine engine;

private:
    // Not owned; the input holds the source.
    TouchScriptInput* replay_ = nullptr;
};

TEST_F(Replay, TheReplayHoldsEveryFingerFromItsStartAndKeepsAQuickTap) {
    ASSERT_TRUE(Load("two.json", R"({"touches": [
            {"time": 0.1, "id": 0, "phase": "began", "position": [100, 100]},
            {"time": 0.2, "id": 1, "phase": "began", "position": [500, 300]},
            {"time": 0.3, "id": 0, "phase": "moved", "position": [120, 100]},
            {"time": 0.4, "id": 1, "phase": "ended", "position": [500, 300]},
            {"time": 0.5, "id": 2, "phase": "began", "position": [9, 9]},
            {"time": 0.5, "id": 2, "phase": "ended", "position": [9, 9]}]})"));
    // One second is longer than the whole script, so a replay that counted from the engine's start
    // would already have shown touches here.
    engine.RunFor(1);
    EXPECT_EQ(input().touchCount(), 0) << "nothing before the replay starts";
    Start();
    std::vector<int> counts;
    bool sawTap = false;
    // Frame i ends at (i + 1) / 60 s after the start, so frame 9 is at 0.17 s, and 40 frames reach
    // 0.67 s, past the last event at 0.5 s.
    for (int i = 0; i < 40; ++i) {
        engine.RunFrames(1);
        counts.push_back(input().touchCount());
        // Sticky, because finger 2 is in its began phase for a single frame.
        if (const Touch* t = input().FindTouch(2)) sawTap = sawTap || t->phase == TouchPhase::Began;
    }
    EXPECT_EQ(counts[9], 1);   // t = 0.17: finger 0
    EXPECT_EQ(counts[15], 2);  // t = 0.27: fingers 0 and 1
    EXPECT_EQ(counts[27], 1);  // t = 0.47: finger 1 lifted
    EXPECT_TRUE(sawTap) << "a finger down and up at the same time is down for one frame";
    EXPECT_TRUE(finished());
    // Finger 0 has no ended event, so it is still down where it last moved. A replay counts as
    // finished once its events are used up, even with a finger held.
    EXPECT_EQ(input().pointerPosition().x, 120.f);
}

// While the game is paused its time stands still, so a recorded tap on Resume right after the
// tap on Pause shares its time: each must still press and release, one after the other.
TEST_F(Replay, TapsThatShareATimeEachPressAndRelease) {
    ASSERT_TRUE(Load("same_time.json", R"({"touches": [
            {"time": 0.1, "id": 0, "phase": "began", "position": [50, 650]},
            {"time": 0.2, "id": 0, "phase": "ended", "position": [50, 650]},
            {"time": 0.2, "id": 0, "phase": "began", "position": [700, 200]},
            {"time": 0.2, "id": 0, "phase": "ended", "position": [700, 200]}]})"));
    Start();
    std::vector<std::string> seen;  // finger 0's changes: "-" (none), "began 50", "ended 50", ...
    // Indexed by the numeric value of TouchPhase, so the order here must match the enum's.
    const char* kPhase[] = {"began", "moved", "stationary", "ended", "canceled"};
    for (int i = 0; i < 20; ++i) {
        engine.RunFrames(1);
        const Touch* t = input().FindTouch(0);
        std::string here = "-";
        // A resting or moving finger repeats the last entry, which the check below then drops, so
        // the list holds just presses, lifts and absences. The finger's first frame is a began, so
        // seen is not empty when back() is read.
        if (t && t->phase != TouchPhase::Stationary && t->phase != TouchPhase::Moved)
            here = std::string(kPhase[static_cast<int>(t->phase)]) + " " +
                   std::to_string(static_cast<int>(t->position.x));
        else if (t)
            here = seen.back();
        if (seen.empty() || seen.back() != here) seen.push_back(here);
    }
    // Three events share 0.2 s, yet each needs a frame of its own: merging the lift at 50 with the
    // press at 700 would lose an entry. The outer dashes are the frames before 0.1 s and after the
    // last lift.
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "began 50", "ended 50", "began 700", "ended 700",
                                              "-"}));
    EXPECT_TRUE(finished());
}

// A finger on a paused screen: its game time stands still, its real time says when it came.
TEST_F(Replay, AnEventWithARealTimeWaitsForBothTimes) {
    ASSERT_TRUE(Load("real.json", R"({"touches": [
            {"time": 0.1, "real": 0.1, "id": 0, "phase": "began", "position": [50, 650]},
            {"time": 0.1, "real": 1.0, "id": 0, "phase": "ended", "position": [50, 650]}]})"));
    // Starting late makes sure that real times, like game times, are measured from Start.
    engine.RunFor(0.5);
    Start();
    engine.RunFor(0.2);
    ASSERT_NE(input().FindTouch(0), nullptr);
    // Game time stops at 0.2 s after the start, already past the lift's 0.1, so from here its real
    // time of 1.0 alone holds it back.
    engine.time().SetTimeScale(0);
    // Real time is now 0.2 + 0.5 = 0.7 s after the start, and the next run takes it to 1.1 s.
    engine.RunFor(0.5);
    EXPECT_NE(input().FindTouch(0), nullptr) << "its real second has not come";
    engine.RunFor(0.4);
    EXPECT_EQ(input().FindTouch(0), nullptr) << "lifted at real second 1";
    EXPECT_TRUE(finished());

    // Real times out of order are refused like game times.
    std::vector<ContentIssue> issues;
    // The game times rise from 0.1 to 0.2, so the one issue can come just from the real times
    // falling from 2 to 1.
    ReadTouchScript(Write("real_order.json", R"({"touches": [
            {"time": 0.1, "real": 2, "id": 0, "phase": "began", "position": [1, 1]},
            {"time": 0.2, "real": 1, "id": 0, "phase": "ended", "position": [1, 1]}]})"),
                    issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].ToString().find("real"), std::string::npos) << issues[0].ToString();
}

// The phone's back key in a replay: each entry holds it for one frame, and entries that share a
// time (the game paused) hold it in frames one after the other, as long as the run held it.
TEST_F(Replay, KeysAreHeldOneFramePerEntry) {
    ASSERT_TRUE(Load("keys.json", R"({"touches": [],
            "keys": [{"time": 0.1, "key": "Escape"}, {"time": 0.3, "key": "Escape"},
                     {"time": 0.3, "key": "Escape"}]})"));
    Start();
    int held = 0, downs = 0;
    for (int i = 0; i < 40; ++i) {
        engine.RunFrames(1);
        // GetButton adds one for each frame the key is held, GetButtonDown one for each new press.
        // The entry at 0.1 s gives one of both; the pair at 0.3 s fills two adjoining frames with
        // no release between them, so it adds two to held but one to downs.
        held += input().GetButton("Escape");
        downs += input().GetButtonDown("Escape");
    }
    EXPECT_EQ(held, 3);
    EXPECT_EQ(downs, 2) << "the two entries at 0.3 s are one hold over two frames";
    EXPECT_TRUE(finished());
}

TEST(TouchScript, BrokenKeyEntriesAreListed) {
    std::vector<ContentIssue> issues;
    // Entry 1 goes back in time, entry 2 has an empty key name and entry 3 has no key, so entry 0
    // alone is kept.
    TouchScript s = ReadTouchScript(Write("bad_keys.json", R"({"touches": [],
            "keys": [{"time": 1, "key": "Escape"}, {"time": 0.5, "key": "Escape"},
                     {"time": 2, "key": ""}, {"time": 3}]})"),
                                    issues);
    std::vector<std::string> fields;
    for (const auto& i : issues)
        fields.push_back(i.field + ": " + i.message);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "keys[1].time: keys must be in time order");
    // Checks just the field's path, leaving the wording for an empty key name open.
    EXPECT_NE(fields[1].find("keys[2].key"), std::string::npos);
    EXPECT_EQ(fields[2], "keys[3].key: missing");
    EXPECT_EQ(s.keys.size(), 1u);
}

}  // namespace
}  // namespace ui_test
