#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_event.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/float_field.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Stands in for a UI image: the animation must find `fillAmount` through Fields() alone.
struct FakeImage : Component {
    // Starts at neither end of the "ring" curve, so a write of 0 or of 1 both show as a change.
    float fillAmount = 0.5f;
    Color color;
    int frame = 0;
    bool raycastTarget = false;
    // A nested struct with its own Fields(), which makes the two-part path "border.left" reachable
    // while "border" alone is no number.
    struct Border {
        float left = 0;
        void Fields(FieldVisitor& v) { v("left", left); }
    } border;
    void Fields(FieldVisitor& v) override {
        v("fillAmount", fillAmount);
        v("color", color);
        v("frame", frame);
        v("raycastTarget", raycastTarget);
        v("border", border);
    }
};

// Takes events in two ways: StartTimeOutTimerEvent by name through the method table, and
// MultiplierEvent through OnAnimationEvent, which also gets the integer argument.
struct Countdown : Component, AnimationEventReceiver {
    int started = 0;
    std::vector<int> zones;
    void StartTimeOutTimerEvent() { ++started; }
    const MethodTable& Methods() const override {
        static const MethodTable table{
            {Method<&Countdown::StartTimeOutTimerEvent>("StartTimeOutTimerEvent")}};
        return table;
    }
    bool OnAnimationEvent(const AnimationEvent& e) override {
        // False means the event was not handled here, so StartTimeOutTimerEvent still gets to the
        // method table.
        if (e.function != "MultiplierEvent") return false;
        zones.push_back(e.intParameter);
        return true;
    }
};

// Parses a clip from text. Each content issue is reported as a test failure, but the clip is still
// returned, so one run shows all the issues.
AnimationClipData ClipFrom(const char* name, const char* text) {
    std::vector<ContentIssue> issues;
    auto clip = ParseAnimationClip(nlohmann::json::parse(text), name, issues);
    for (auto& i : issues)
        ADD_FAILURE() << i.ToString();
    clip.name = name;
    return clip;
}

class AnimationPlayerTest : public ::testing::Test {
protected:
    AnimationPlayerTest() {
        auto& lib = engine.Module<AnimationLibrary>();
        // The fill is time / 5, so 2.5 s gives 0.5. The event at 0 fires once for each time the
        // clip is played.
        lib.DefineClip(ClipFrom("ring", R"({"length": 5, "curves": [
            {"path": "Ring", "component": "FakeImage", "field": "fillAmount", "keys": [[0, 0], [5, 1]]}],
            "events": [{"time": 0, "function": "StartTimeOutTimerEvent"}]})"));
        lib.DefineClip(ClipFrom("sweep", R"({"length": 1, "wrapMode": "Loop",
            "events": [{"time": 0.2, "function": "MultiplierEvent", "int": 2},
                       {"time": 0.6, "function": "MultiplierEvent", "int": 3}]})"));
        // Gives no length, so the clip lasts until its last key at 0.5 s. Without a path, the
        // curve moves the player's own object.
        lib.DefineClip(ClipFrom("bob", R"({"wrapMode": "PingPong", "curves": [
            {"component": "Transform", "field": "localPosition.y", "keys": [[0, 0], [0.5, 0.1]]}]})"));
        lib.DefineClip(ClipFrom("hold", R"({"wrapMode": "ClampForever", "curves": [
            {"path": "Ring", "component": "FakeImage", "field": "color.a", "keys": [[0, 1], [0.5, 0]]}]})"));
        // The "Ring" path in the clips is looked up below the object that holds the player, so the
        // child must be attached before anything plays.
        ring.transform().SetParent(&panel.transform());
        image = &ring.AddComponent<FakeImage>();
        countdown = &panel.AddComponent<Countdown>();
    }
    // "ring" is not in the clips list; it is known to the player only as its default clip, and can
    // still be asked for by name.
    AnimationPlayer& MakePlayer(const char* defaultClip) {
        auto& p = panel.AddComponent<AnimationPlayer>();
        p.clips = {AnimationClip{"sweep"}, AnimationClip{"bob"}, AnimationClip{"hold"}};
        p.clip = AnimationClip{defaultClip};
        return p;
    }
    // Steps at 100 frames a second, so key and event times fall on or close to frame ends.
    void Run(double seconds) { engine.RunFor(seconds, 100.0); }

    // Declared first because the objects below are created from it in their initializers, before
    // the constructor body runs.
    Engine engine;
    GameObject& panel = engine.CreateObject("ChancePanal");
    GameObject& ring = engine.CreateObject("Ring");
    FakeImage* image = nullptr;
    Countdown* countdown = nullptr;
};

TEST_F(AnimationPlayerTest, ClipDrivesAnImageFillOverItsLength) {
    auto& player = MakePlayer("ring");
    player.Play();
    EXPECT_EQ(image->fillAmount, 0.f) << "the first value is set at once";
    Run(2.5);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.01f);
    EXPECT_TRUE(player.IsPlaying("ring"));
    EXPECT_EQ(countdown->started, 1);
    // 5.5 s in all, past the 5 s length. The clip stops on exactly its last value, and its start
    // event has not fired again.
    Run(3.0);
    EXPECT_EQ(image->fillAmount, 1.f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(countdown->started, 1);
    EXPECT_EQ(player.ClipLength("ring"), 5.f);
}

TEST_F(AnimationPlayerTest, PlaysAutomaticallyEachTimeItIsEnabled) {
    // Kept inactive while the player is added and set up, so that playback starts with the
    // activation and with playAutomatically already true.
    panel.SetActive(false);
    auto& player = MakePlayer("ring");
    player.playAutomatically = true;
    EXPECT_FALSE(player.isPlaying());
    panel.SetActive(true);
    Run(1.0);
    EXPECT_NEAR(image->fillAmount, 0.2f, 0.01f);
    panel.SetActive(false);
    // Enabling again restarts the clip, and its first value is written at once. The event at time
    // 0 fires only when time next advances, hence the short run before the count is read.
    panel.SetActive(true);
    EXPECT_EQ(image->fillAmount, 0.f);
    Run(0.1);
    EXPECT_EQ(countdown->started, 2);
}

TEST_F(AnimationPlayerTest, LoopingClipFiresEventsWithArgumentsEveryLoop) {
    auto& player = MakePlayer("ring");
    player.playAutomatically = false;
    ASSERT_TRUE(player.Play("sweep"));
    // Events fall at 0.2, 0.6, 1.2, 1.6 and 2.2 s; the next would be at 2.6 s. Had Stop() not
    // worked, the extra second would have added two more.
    Run(2.5);
    EXPECT_EQ(countdown->zones, (std::vector<int>{2, 3, 2, 3, 2}));
    EXPECT_TRUE(player.isPlaying());
    player.Stop();
    Run(1.0);
    EXPECT_EQ(countdown->zones.size(), 5u);
}

// Makes animated objects from an event, many at once, so the system's list of players grows
// while it steps through it.
struct Spawner : Component, AnimationEventReceiver {
    std::vector<Countdown*> made;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.function != "MultiplierEvent") return false;
        for (int i = 0; i < 64; ++i) {
            GameObject& o = engine().CreateObject("Spawned");
            made.push_back(&o.AddComponent<Countdown>());
            auto& player = o.AddComponent<AnimationPlayer>();
            player.clips = {AnimationClip{"ring"}};
            player.clip = AnimationClip{"ring"};
            player.Play();
        }
        return true;
    }
};

TEST_F(AnimationPlayerTest, PlayersMadeByAnEventStepFromTheNextFrame) {
    GameObject& host = engine.CreateObject("Host");
    auto& spawner = host.AddComponent<Spawner>();
    auto& player = host.AddComponent<AnimationPlayer>();
    player.clips = {AnimationClip{"sweep"}};
    ASSERT_TRUE(player.Play("sweep"));
    while (spawner.made.empty() && engine.time().time() < 1)
        engine.RunFrames(1, 100.0);
    ASSERT_EQ(spawner.made.size(), 64u);
    for (Countdown* c : spawner.made)
        EXPECT_EQ(c->started, 0) << "stepped in the frame that made it";
    engine.RunFrames(1, 100.0);
    for (Countdown* c : spawner.made)
        EXPECT_EQ(c->started, 1) << "its first step fires the event at 0";
    EXPECT_EQ(spawner.made.size(), 64u) << "the sweep's next zone is later";
}

TEST_F(AnimationPlayerTest, WrapModesShapeTime) {
    auto& player = MakePlayer("bob");
    player.Play("bob");
    // The clip is 0.5 s long, so 0.75 s is 0.25 s into the way back: y has gone from 0 to 0.1 and
    // down again to 0.05.
    Run(0.75);  // ping-pong: half-way back down
    EXPECT_NEAR(panel.transform().localPosition().y, 0.05f, 0.003f);
    player.Play("hold");
    Run(2.0);
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_TRUE(player.isPlaying()) << "ClampForever keeps playing";
}

TEST_F(AnimationPlayerTest, UnknownClipIsRefused) {
    auto& player = MakePlayer("ring");
    // A refused name starts nothing, not even the default clip.
    EXPECT_FALSE(player.Play("not_mine"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.ClipLength("not_mine"), 0.f);
}

TEST_F(AnimationPlayerTest, ScaledTimeUnlessUnscaled) {
    auto& player = MakePlayer("ring");
    player.Play();
    engine.time().SetTimeScale(0.5f);
    // 2 s at half speed is 1 s of clip time, so the fill is 1 / 5. The next second counts in full
    // although the scale is still 0.5, which makes 2 / 5; switching the mode keeps the position.
    Run(2.0);
    EXPECT_NEAR(image->fillAmount, 0.2f, 0.01f);
    player.useUnscaledTime = true;
    Run(1.0);
    EXPECT_NEAR(image->fillAmount, 0.4f, 0.01f);
}

TEST(FloatField, ReachesNumericFieldsByPath) {
    Engine engine;
    auto& img = engine.CreateObject("img").AddComponent<FakeImage>();
    // Values are converted to the field's type and back: 2.6 rounds to 3 in an int, and 0.7
    // becomes true in a bool, which reads as 1.
    struct Case {
        const char* path;
        float value;
        float readBack;
    } cases[] = {
        {"fillAmount", 0.25f, 0.25f}, {"color.g", 0.5f, 0.5f},   {"frame", 2.6f, 3.f},
        {"raycastTarget", 0.7f, 1.f}, {"border.left", 4.f, 4.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(SetFloatField(img, c.path, c.value));
        EXPECT_EQ(GetFloatField(img, c.path), c.readBack);
    }
    EXPECT_EQ(img.color.g, 0.5f);
    // Writing one channel must leave its neighbours at their defaults.
    EXPECT_EQ(img.color.r, 1.f);
    // In turn: no such field, no such channel, a path going on past a number, a path ending at a
    // struct, and a struct without that member. Setting and getting must refuse the same paths.
    for (const char* bad : {"missing", "color.q", "fillAmount.x", "border", "border.right"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SetFloatField(img, bad, 1));
        EXPECT_FALSE(GetFloatField(img, bad).has_value());
    }
}

// --- loading from content ----------------------------------------------------------------------

TEST(AnimationContent, BrokenFilesNameTheFileAndField) {
    // The name is both the file's stem and the key it is loaded by, and `field` is the exact path
    // the error must report.
    struct Case {
        const char* name;
        const char* folder;
        const char* text;
        const char* field;
    } cases[] = {
        {"no_layers", "animators", R"({"parameters": []})", "layers"},
        {"bad_target", "animators",
         R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
         "layers[0].transitions[0].to"},
        {"bad_mode", "animators",
         R"({"parameters": [{"name": "Move", "type": "Float"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Move", "mode": "If"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode"},
        {"unknown_param", "animators",
         R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
             "conditions": [{"parameter": "Nope", "mode": "If"}]}]}]})",
         "layers[0].transitions[0].conditions[0].parameter"},
        {"typo", "animators", R"({"layers": [{"states": [{"name": "A", "lenght": 2}]}]})",
         "layers[0].states[0].lenght"},
        {"missing_clip", "animators",
         R"({"layers": [{"states": [{"name": "A", "clip": "gone"}]}]})",
         "layers[0].states[0].clip"},
        {"bad_key", "animations",
         R"({"curves": [{"component": "X", "field": "f", "keys": [[0]]}]})", "curves[0].keys[0]"},
        {"bad_wrap", "animations", R"({"wrapMode": "Forever"})", "wrapMode"},
        {"event_without_function", "animations", R"({"events": [{"time": 1}]})",
         "events[0].function"},
    };
    testing_support::TempDir dir("anim");
    for (auto& c : cases)
        dir.Write(std::string(c.folder) + "/" + c.name + ".json", c.text);
    EngineConfig config;
    config.contentDir = dir.path();
    Engine engine(config);
    auto& lib = engine.Module<AnimationLibrary>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files are parsed when they are asked for, so each broken one throws here and does not
        // disturb the engine or the other cases.
        try {
            if (std::string(c.folder) == "animators")
                lib.Controller(c.name);
            else
                lib.Clip(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(e.issue().file.find(c.name), std::string::npos) << e.what();
            EXPECT_EQ(e.issue().field, c.field) << e.what();
        }
    }
    // The Find form answers with null for an unknown name, where Controller() and Clip() throw.
    EXPECT_EQ(lib.FindController("no_such_controller"), nullptr);
}

TEST(AnimationContent, ShippedControllersAndClipsLoad) {
    Engine engine;
    auto& lib = engine.Module<AnimationLibrary>();
    for (const char* folder : {"animators", "animations"}) {
        auto dir = engine.config().contentDir / folder;
        // A folder that does not exist is skipped, so the test checks whatever content is there
        // and does not demand any.
        if (!std::filesystem::exists(dir)) continue;
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().stem().string();
            SCOPED_TRACE(name);
            // Both branches are cast to void because the two calls return different types, which a
            // conditional expression could not combine.
            EXPECT_NO_THROW(std::string(folder) == "animators" ? (void)lib.Controller(name)
                                                               : (void)lib.Clip(name));
        }
    }
}

}  // namespace

namespace {

TEST(AnimationEvents, CollectedOncePerPassInOrder) {
    std::vector<AnimationEvent> events(3);
    events[0].time = 0;
    events[1].time = 0.5f;
    events[2].time = 1;
    struct Case {
        double from, to;
        bool wraps;
        std::vector<float> times;
    } cases[] = {
        {-1, 0, false, {0}},                         // the first step fires events at 0
        {0, 0.5, false, {0.5f}},                     // (from, to]: the start is excluded
        {0.5, 3, false, {1}},                        // a clip that does not wrap passes each once
        {-1, 0, true, {0}},                          //
        {0.9, 2.6, true, {1, 0, 0.5f, 1, 0, 0.5f}},  // loop ends and starts are both passed
        {0.2, 0.2, true, {}},                        // no time, no events
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << (c.wraps ? " loop" : ""));
        std::vector<const AnimationEvent*> out;
        // The clip is 1 s long. From 0.9 to 2.6 with wrapping, 1.0 gives the end and start events,
        // 1.5 the middle one, 2.0 the end and start again and 2.5 the middle one: six in all.
        CollectEvents(events, c.from, c.to, 1.0, c.wraps, out);
        std::vector<float> times;
        for (auto* e : out)
            times.push_back(e->time);
        EXPECT_EQ(times, c.times);
    }
}

}  // namespace
