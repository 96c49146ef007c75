/*
 * Runs the animator's state machine inside a real Engine stepped at fixed frame rates and checks
 * what it reports. A controller, parsed from JSON or built in code, is put into the engine's
 * AnimationLibrary under a name, and an Animator refers to it by that name alone. The tests then
 * write parameters or ask for a state directly, run some frames and read back the state's name,
 * its normalized time, events and IK values. Tests on the fixture share the soldier controller,
 * but each gets a fresh engine; the others build their own engine and controller.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

using namespace platform;

namespace {

// A soldier-like controller: an intro that runs once, idle, a death by bool, a trigger from any
// state, a float-driven walk with a cross-fade, and a second layer for a pose.
constexpr const char* kSoldier = R"({
  "parameters": [
    {"name": "IsDead", "type": "Bool"},
    {"name": "Burn", "type": "Trigger"},
    {"name": "Move", "type": "Float", "default": 0},
    {"name": "MoveType", "type": "Float"},
    {"name": "Mode", "type": "Int", "default": 2}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Intro",
     "states": [
       {"name": "Intro", "length": 0.5},
       {"name": "Idle", "length": 1, "loop": true,
        "events": [{"time": 0.25, "function": "Footstep"}]},
       {"name": "Walk", "length": 0.8, "loop": true},
       {"name": "Dead", "length": 2},
       {"name": "Burning", "length": 1.5},
       {"name": "Special", "length": 1}
     ],
     "transitions": [
       {"from": "Intro", "to": "Idle", "hasExitTime": true, "exitTime": 1},
       {"from": "Any", "to": "Burning", "conditions": [{"parameter": "Burn", "mode": "If"}]},
       {"from": "Idle", "to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "If"}]},
       {"from": "Idle", "to": "Walk", "duration": 0.25,
        "conditions": [{"parameter": "Move", "mode": "Greater", "threshold": 0.1}]},
       {"from": "Idle", "to": "Special", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 5}]}
     ]},
    {"name": "Shock", "ikPass": true, "states": [{"name": "Pose", "loop": true}]}
  ]
})";

// Counts the calls made by the event on the soldier's Idle state. The event finds its method by
// text, so the name given in the method table must match the "function" value in the JSON.
struct Footsteps : Component {
    int steps = 0;
    void Footstep() { ++steps; }
    const MethodTable& Methods() const override {
        static const MethodTable table{{Method<&Footsteps::Footstep>("Footstep")}};
        return table;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Leaves the animator bound to the soldier controller with no frame run yet, so each test
    // begins at the start of Intro.
    AnimatorTest() {
        std::vector<ContentIssue> issues;
        auto data = ParseAnimatorController(nlohmann::json::parse(kSoldier), "soldier", issues);
        // ADD_FAILURE is used because a fatal ASSERT returns from its function, which a
        // constructor does not allow. Set-up therefore goes on after a parse issue, and the test
        // is still marked as failed.
        for (auto& i : issues)
            ADD_FAILURE() << i.ToString();
        // This name has to equal the one in the RuntimeAnimatorController below, since that string
        // is the link between the animator and the definition.
        data.name = "soldier";
        engine.Module<AnimationLibrary>().DefineController(std::move(data));
        animator.controller = RuntimeAnimatorController{"soldier"};
    }
    std::string State(int layer = 0) { return animator.GetCurrentAnimatorStateInfo(layer).name; }
    // Frames of 1/100 s keep state times on round numbers.
    void Run(double seconds) { engine.RunFor(seconds, 100.0); }
    // Intro lasts 0.5 s and leaves at exit time 1, its full length, so after 0.6 s Idle is about
    // 0.1 s in. Call it only on a fresh or rebound animator. A failed ASSERT here returns from
    // this helper only; the calling test carries on.
    void ToIdle() {
        Run(0.6);
        ASSERT_EQ(State(), "Idle");
    }

    // Members are built in declaration order: the object comes from the engine and the animator
    // from the object, so these three lines cannot be reordered.
    Engine engine;
    GameObject& obj = engine.CreateObject("soldier");
    Animator& animator = obj.AddComponent<Animator>();
};

// 0.3 s into a 0.5 s state is a normalized time of 0.6. The tolerance of 0.03 equals 0.015 s, or
// one and a half frames. At 0.6 s the end at 0.5 s has passed and Idle has taken over.
TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
    Run(0.3);
    EXPECT_EQ(State(), "Intro");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6, 0.03);
    Run(0.3);
    EXPECT_EQ(State(), "Idle");
}

// Greater is strict: a Move of 0.1 against the threshold 0.1 stays in Idle, while 0.2 leaves it.
// Equals needs the exact integer, so Mode 4 does not pass for 5.
TEST_F(AnimatorTest, ConditionsPickTheTransition) {
    struct Case {
        const char* name;
        void (*set)(Animator&);
        const char* expected;
    } cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("IsDead", true); }, "Dead"},
        {"float over threshold", [](Animator& a) { a.SetFloat("Move", 0.2f); }, "Walk"},
        {"float at threshold", [](Animator& a) { a.SetFloat("Move", 0.1f); }, "Idle"},
        {"int equal", [](Animator& a) { a.SetInteger("Mode", 5); }, "Special"},
        {"int different", [](Animator& a) { a.SetInteger("Mode", 4); }, "Idle"},
        {"any-state trigger", [](Animator& a) { a.SetTrigger("Burn"); }, "Burning"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the machine back into Intro and the parameters back to their defaults. Without it,
        // IsDead from the first case would still be true and send the later ones to Dead.
        animator.Rebind();
        ToIdle();
        c.set(animator);
        Run(0.3);  // past the walk's cross-fade too
        EXPECT_EQ(State(), c.expected);
    }
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionConsumesIt) {
    // Intro has no trigger transition of its own, but the any-state one applies everywhere.
    animator.SetTrigger("Burn");
    // GetBool on a trigger tells whether it is still pending; taking the transition is what clears
    // it.
    EXPECT_TRUE(animator.GetBool("Burn"));
    Run(0.02);
    EXPECT_EQ(State(), "Burning");
    EXPECT_FALSE(animator.GetBool("Burn"));
    Run(0.5);
    EXPECT_EQ(State(), "Burning") << "a consumed trigger must not fire again";
    animator.SetTrigger("Burn");
    // The trigger is set and withdrawn before any frame runs, so the machine never sees it. Were
    // it still pending, the any-state transition would pull the animator out of Idle during the
    // next 0.1 s.
    animator.ResetTrigger("Burn");
    animator.Play("Idle");
    Run(0.1);
    EXPECT_EQ(State(), "Idle");
}

// The fade from Idle to Walk takes 0.25 s. At 0.1 s the source still counts as the current state
// and the target as the next one; at 0.35 s the fade is over and Walk is current.
TEST_F(AnimatorTest, CrossFadeShowsBothStatesUntilItEnds) {
    ToIdle();
    animator.SetFloat("Move", 1);
    Run(0.1);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "Walk");
    Run(0.25);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(State(), "Walk");
    // Walk's clock runs from the start of the fade: about 0.35 s of its 0.8 s is 0.44. Had it
    // started only when the fade ended, it would read about 0.1 / 0.8 = 0.125 and fail here.
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2);
}

TEST_F(AnimatorTest, ParametersReadBackExactlyAsWritten) {
    // The stance ramp writes values like old + t × (new − old) in steps of 0.06.
    for (int step = 0; step <= 17; ++step) {
        // The clamp matters at the last step, where 0.06 × 17 = 1.02 is cut to 1. The comparison
        // below is exact, so a round trip that altered the last bit would fail.
        float v = 0.3f + std::min(1.f, 0.06f * step) * (0.6f - 0.3f);
        animator.SetFloat("MoveType", v);
        ASSERT_EQ(animator.GetFloat("MoveType"), v);
    }
    animator.SetFloat("Move", 0.2f);
    EXPECT_EQ(animator.GetFloat("Move"), 0.2f);
    EXPECT_EQ(animator.GetInteger("Mode"), 2) << "default from the controller";
    animator.SetInteger("Mode", -7);
    EXPECT_EQ(animator.GetInteger("Mode"), -7);
    animator.SetBool("IsDead", true);
    EXPECT_TRUE(animator.GetBool("IsDead"));
    Run(1.0);  // running the machine changes no parameter but consumed triggers
    EXPECT_EQ(animator.GetFloat("Move"), 0.2f);
    EXPECT_EQ(animator.GetInteger("Mode"), -7);
}

// With no controller there is no state to report, hence the empty name, yet parameters are stored
// on first write and an unwritten one reads as false.
TEST(AnimatorParameters, WithoutAControllerValuesAreStillKept) {
    Engine engine;
    auto& a = engine.CreateObject("cam").AddComponent<Animator>();
    a.SetFloat("BCam", 2);
    a.SetBool("MidS", true);
    engine.RunFrames(3);
    EXPECT_EQ(a.GetFloat("BCam"), 2.f);
    EXPECT_TRUE(a.GetBool("MidS"));
    EXPECT_FALSE(a.GetBool("Unset"));
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "");
}

// Two separate ways to stop the machine: its own speed, and the engine's time scale. Speed is set
// back to 1 before the time scale goes to 0, so the second hold is due to the time scale alone.
// Unscaled mode then gets through the 0.5 s Intro while the scale is still 0.
TEST_F(AnimatorTest, SpeedZeroFreezesAndUnscaledModeIgnoresTheTimeScale) {
    animator.speed = 0;
    Run(1.0);
    EXPECT_EQ(State(), "Intro");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    animator.speed = 1;
    engine.time().SetTimeScale(0);
    Run(1.0);
    EXPECT_EQ(State(), "Intro");
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    Run(0.6);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
    ToIdle();
    animator.SetEnabled(false);
    // A disabled animator still accepts parameter writes; the condition is acted on only after it
    // is enabled again.
    animator.SetBool("IsDead", true);
    Run(0.5);
    EXPECT_EQ(State(), "Idle");
    animator.SetEnabled(true);
    Run(0.05);
    EXPECT_EQ(State(), "Dead");
}

TEST_F(AnimatorTest, LayerWeightsAndNames) {
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.GetLayerIndex("Shock"), 1);
    EXPECT_EQ(animator.GetLayerIndex("None"), -1);
    EXPECT_EQ(animator.GetLayerWeight(0), 1.f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.f) << "layers above the base start at 0";
    animator.SetLayerWeight(1, 1);
    EXPECT_EQ(animator.GetLayerWeight(1), 1.f);
    // Shock names no default state, so it starts in its only one. The state can be read before any
    // frame has run.
    EXPECT_EQ(State(1), "Pose");
}

TEST_F(AnimatorTest, StateEventsCallMethodsOnTheObjectOncePerLoop) {
    auto& feet = obj.AddComponent<Footsteps>();
    ToIdle();
    // Idle is only about 0.1 s in, short of its event at 0.25 s. After 0.5 s more it is at 0.6
    // with one step; after another 2 s it is at 2.6, having also passed 1.25 and 2.25, which makes
    // three.
    EXPECT_EQ(feet.steps, 0);
    Run(0.5);  // Idle passes 0.25 once
    EXPECT_EQ(feet.steps, 1);
    Run(2.0);  // two more loops
    EXPECT_EQ(feet.steps, 3);
}

// Records which layers asked for IK and sets right-hand targets from inside the callback. The
// animator pointer is not owned and is used without a null check, so it must be set before the
// first frame.
struct Hands : Component, AnimatorIKReceiver {
    Animator* animator = nullptr;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
        animator->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        animator->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
    }
};

TEST_F(AnimatorTest, IkPassRunsForLayersThatAskForIt) {
    auto& hands = obj.AddComponent<Hands>();
    hands.animator = &animator;
    engine.RunFrames(2);
    // Two frames give two calls, both for layer 1: Shock sets ikPass and Base does not. Shock's
    // weight is still its initial 0, which does not suppress the pass.
    EXPECT_EQ(hands.layers, (std::vector<int>{1, 1}));
    EXPECT_EQ(animator.ik().goal(AvatarIKGoal::RightHand).positionWeight, 1.f);
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 3}));
    EXPECT_EQ(animator.ik().hint(AvatarIKHint::RightElbow).weight, 1.f);
    EXPECT_EQ(animator.ik().goal(AvatarIKGoal::LeftHand).positionWeight, 0.f);
}

// Play and CrossFade act at once, before any frame, and need no transition declared between the
// states: the controller has none from Walk to Dead. An unknown state name leaves the current
// state alone.
TEST_F(AnimatorTest, PlayJumpsAndCrossFadeFades) {
    animator.Play("Walk", 0, 0.5f);
    EXPECT_EQ(State(), "Walk");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-6);
    animator.CrossFade("Dead", 0.2f);
    EXPECT_TRUE(animator.IsInTransition(0));
    Run(0.25);
    EXPECT_EQ(State(), "Dead");
    animator.Play("NoSuchState");
    EXPECT_EQ(State(), "Dead");
}

// A machine whose transition waits on a parameter its controller does not declare, and whose
// state plays a clip defined in code.
AnimatorControllerData Lift(const std::string& name, const std::string& clip) {
    AnimatorControllerData data;
    data.name = name;
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    idle.clip = clip;
    // Copied after loop and clip are set, so both states play the same clip and differ only in
    // name.
    AnimatorState up = idle;
    up.name = "Up";
    layer.states = {idle, up};
    AnimatorTransition t;
    // Transition ends are indices into layer.states, so 0 and 1 depend on the order idle, up
    // above.
    t.from = 0;
    t.to = 1;
    t.conditions = {{"Go", ConditionMode::If, 0}};
    layer.transitions = {t};
    data.layers = {layer};
    return data;
}

AnimationClipData Height(const std::string& name, float y) {
    AnimationClipData clip;
    clip.name = name;
    clip.length = 1;
    // Both keys hold the same y, so the object's height shows which clip is playing whatever the
    // playback time.
    clip.curves = {{"", "Transform", "localPosition.y", {{0.f, y}, {1.f, y}}}};
    return clip;
}

TEST(AnimatorLookups, ParametersClipsAndControllersChangedWhileRunning) {
    Engine engine;
    auto& library = engine.Module<AnimationLibrary>();
    library.DefineClip(Height("low", 1));
    library.DefineController(Lift("lift", "low"));
    auto& obj = engine.CreateObject("lift");
    auto& a = obj.AddComponent<Animator>();
    a.controller = RuntimeAnimatorController{"lift"};
    engine.RunFrames(2);
    EXPECT_EQ(obj.transform().localPosition().y, 1.f);
    // A parameter written after the machine started still drives its condition.
    a.SetBool("Go", true);
    engine.RunFrames(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Up");
    // A clip replaced in code plays from the next step.
    library.DefineClip(Height("low", 4));
    engine.RunFrames(1);
    EXPECT_EQ(obj.transform().localPosition().y, 4.f);
    // Another controller: its own states and clips, the parameters kept.
    library.DefineClip(Height("high", 9));
    // lift2 has the same state names as lift, so the height of 9 is what proves that the new
    // controller's clip is playing.
    library.DefineController(Lift("lift2", "high"));
    a.controller = RuntimeAnimatorController{"lift2"};
    engine.RunFrames(2);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Up");
    EXPECT_EQ(obj.transform().localPosition().y, 9.f);
    // Rebind forgets the undeclared parameter: the machine stays in its first state.
    a.Rebind();
    engine.RunFrames(2);
    // Go was still true after the controller switch and led to Up within two frames. Staying in
    // Idle for the same two frames shows that it was cleared.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_FALSE(a.GetBool("Go"));
}

}  // namespace

namespace {

// The shipped helicopter: hovers on a loop, and the death flag plays the crash clip, whose two
// rotation curves must land together.
TEST(ShippedControllers, HelicopterCrashesWhenDead) {
    Engine engine;
    auto& heli = engine.CreateObject("heli");
    auto& animator = heli.AddComponent<Animator>();
    animator.controller = RuntimeAnimatorController{"Helicopter"};
    animator.SetBool("IsDead", false);
    engine.RunFor(3.0, 100.0);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Fly");
    // The hover moves around height 0, so the absolute value bounds it both above and below.
    EXPECT_LT(std::fabs(heli.transform().localPosition().y), 0.31f);
    animator.SetBool("IsDead", true);
    engine.RunFor(2.0, 100.0);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Crash");
    EXPECT_NEAR(heli.transform().localPosition().y, -12.f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(heli.transform().localRotation(), Quat::Euler(20, 0, 35), 0.05f));
}

}  // namespace
