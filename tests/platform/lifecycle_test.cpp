/*
 * Checks the order of component callbacks, the timing of destruction, object lookup, and the poses
 * of parented transforms. Probe components write each callback to a journal owned by the fixture;
 * a test runs some frames, then compares the journal or counts entries. Hooks on a probe let a
 * test act from inside Awake, Start or Update. Destruction happens at the end of a frame, so tests
 * tick after Destroy before they expect an object to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

using namespace platform;

namespace {

// Records every lifecycle call into a shared journal as "<name>.<call>".
struct Probe : Component {
    // Must be set before the first callback, as Note uses it without a check.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::function<void(Probe&)> onAwake, onUpdate, onStart;
    void Note(const char* what) { journal->push_back(name + "." + what); }
    void Awake() override {
        // Noted before the hook runs, so whatever the hook triggers comes later in the journal.
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    Probe& Make(const std::string& name, bool active = true, Transform* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.SetActive(false);  // so the probe is wired before its Awake
        auto& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.name = name;
        // With no inactive parent, Awake and OnEnable run inside this call and are in the journal
        // before Make returns.
        if (active) o.SetActive(true);
        return p;
    }
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    Engine engine;
};

using Journal = std::vector<std::string>;

TEST_F(Lifecycle, StartRunsBeforeFirstUpdateAndLateUpdateAfterAllUpdates) {
    Make("a");
    Make("b");
    engine.Tick(1.0 / 60);
    // Added to an active object: Awake+OnEnable at once; b added after a was.
    EXPECT_EQ(journal,
              (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                       "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, AwakeOfAnObjectActivatedInsideAnotherAwakeIsNested) {
    Probe& inner = Make("inner", false);
    Probe& outer = Make("outer", false);
    // The outer OnEnable has to wait until this Awake, with the whole inner activation inside it,
    // has returned.
    outer.onAwake = [&](Probe&) {
        journal.push_back("before");
        inner.gameObject().SetActive(true);
        journal.push_back("after");
    };
    journal.clear();
    outer.gameObject().SetActive(true);
    EXPECT_EQ(journal, (Journal{"outer.Awake", "before", "inner.Awake", "inner.OnEnable", "after",
                                "outer.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenFirstActivated) {
    Probe& p = Make("p", false);
    engine.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    p.gameObject().SetActive(true);
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    // The second activation adds only OnEnable, since Awake runs once. There is no Start because
    // no frame ran after the activation.
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateActsFromTheNextFrame) {
    Probe& spawner = Make("spawner");
    bool spawned = false;
    spawner.onUpdate = [&](Probe&) {
        // Update runs in both frames, but only the first may spawn a child.
        if (spawned) return;
        spawned = true;
        Make("child");
    };
    engine.Tick(1.0 / 60);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.Start"), 0);
    journal.clear();
    engine.Tick(1.0 / 60);
    // The new child's Start comes before all updates of the frame, even that of the older spawner,
    // which has already started.
    EXPECT_EQ(journal, (Journal{"child.Start", "spawner.Update", "child.Update",
                                "spawner.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndRefsReadNone) {
    Probe& a = Make("a");
    Probe& b = Make("b");
    Ref<Probe> refB = RefTo(b);
    Ref<GameObject> objB = RefTo(b.gameObject());
    a.onUpdate = [&](Probe&) {
        if (refB) engine.Destroy(refB->gameObject());
        // Still there until the end of the frame.
        EXPECT_TRUE(refB);
    };
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(objB);
    EXPECT_EQ(refB.get(), nullptr);
    // Member access through an empty Ref throws; it does not go through a null pointer.
    EXPECT_THROW(refB->name, MissingReference);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.OnDestroy"), 1);
    // a updates first and marks b, so b gets no Update in that frame although refB still finds it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 0);
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildren) {
    Probe& parent = Make("parent");
    Probe& child = Make("child", true, &parent.transform());
    Ref<Probe> c = RefTo(child);
    engine.Destroy(parent.gameObject());
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(c);
    // Only the parent was passed to Destroy, yet both objects are gone after one frame.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    Probe& p = Make("p");
    Ref<Probe> r = RefTo(p);
    // At 60 frames per second 0.5 s is 30 frames: still there after 29, gone after 31. The 120
    // frames at time scale 0 must not count.
    engine.Destroy(p.gameObject(), 0.5f);
    engine.time().SetTimeScale(0);
    engine.RunFrames(120);
    EXPECT_TRUE(r);
    engine.time().SetTimeScale(1);
    engine.RunFrames(29);
    EXPECT_TRUE(r);
    engine.RunFrames(2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DisablingComponentStopsUpdatesButNotItsRoutines) {
    Probe& p = Make("p");
    int steps = 0;
    // A static function taking steps as a parameter, so the coroutine does not rest on a lambda's
    // captures.
    struct Loop {
        static Routine Run(int& steps) {
            for (;;) {
                ++steps;
                co_await NextFrame{};
            }
        }
    };
    p.StartCoroutine(Loop::Run(steps));
    p.SetEnabled(false);
    journal.clear();
    engine.RunFrames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Update"), 0);
    // One step runs at once inside StartCoroutine, up to the first co_await, and one more in each
    // of the three frames.
    EXPECT_EQ(steps, 4);
    p.gameObject().SetActive(false);  // deactivating the object ends them
    engine.RunFrames(3);
    EXPECT_EQ(steps, 4);
}

TEST_F(Lifecycle, ExceptionInUpdateIsReportedAndTheFrameGoesOn) {
    Probe& bad = Make("bad");
    Make("good");
    bad.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    LogCapture log(engine.log());
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(log.Contains("boom"));
    // "good" was made after "bad", so its Update shows that the rest of the pass still ran.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.Update"), 1);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveAndDestroyed) {
    Probe& a = Make("a", false);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(true), &a);
    Probe& b = Make("b");
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), &b);
    engine.Destroy(b.gameObject());
    // A destroyed object is skipped as soon as Destroy is called, with no frame in between.
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 1u);
}

// The instance is static, so it is shared by all engines in the process. It reads as none once its
// object is destroyed and can then be claimed again.
struct Holder : Component {
    static inline Ref<Holder> instance;
    void Awake() override { InstanceHolder::ClaimFirst(instance, *this); }
};

TEST(InstanceHolders, FirstLiveObjectKeepsTheInstanceUntilDestroyed) {
    Engine engine;
    auto& first = engine.CreateObject("1").AddComponent<Holder>();
    engine.CreateObject("2").AddComponent<Holder>();
    EXPECT_EQ(Holder::instance.get(), &first);
    engine.Destroy(first.gameObject());
    engine.Tick(1.0 / 60);
    // The second object, though alive, does not move up: the claim is made in Awake, and its Awake
    // is over. The third, created later, gets the free place.
    EXPECT_FALSE(Holder::instance);
    auto& third = engine.CreateObject("3").AddComponent<Holder>();
    EXPECT_EQ(Holder::instance.get(), &third);
}

TEST(Transforms, WorldPoseFollowsParents) {
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    child.transform().SetLocalPosition({0, 0, 1});
    // The 90 degree turn about Y takes the child's local (0, 0, 1) to (1, 0, 0); adding the
    // parent's (10, 0, 0) gives (11, 0, 0).
    EXPECT_TRUE(ApproxEqual(child.transform().position(), Vec3{11, 0, 0}));
    // Detaching keeps the world position, so the local position must change from (0, 0, 1) to (11,
    // 0, 0).
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(ApproxEqual(child.transform().position(), Vec3{11, 0, 0}));
    Vec3 e = Quat::Euler(30, 45, 10).EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace
