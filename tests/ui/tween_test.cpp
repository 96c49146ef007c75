/*
 * Starts tweens on objects of a fresh engine, steps it with RunFrames and checks where values and
 * callbacks stand. Apart from the easing check, which calls Evaluate directly, the tests count
 * time in frames of 1/60 s, so 0.1 s is 6 frames. Setters such as SetDelay and OnComplete are
 * chained on the returned handle before the first frame runs. Callbacks capture locals by
 * reference, so those locals must outlive the frames that may fire them.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

namespace ui_test {
namespace {

using namespace platform;

// Members initialise in declaration order, so the engine must stay first: the other two are
// references obtained from it.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Tweens& tweens = engine.Module<Tweens>();
    GameObject& coin = engine.CreateObject("Coin");
};

// Tweens ignore the time scale unless told otherwise: 15 frames are half of the 0.5 s, so x is 5
// although game time stands still.
TEST_F(TweenTest, RunsInRealTimeEvenAtTimeScaleZero) {
    engine.time().SetTimeScale(0);
    int done = 0;
    tweens.Move(coin.transform(), {10, 0, 0}, 0.5f, Ease::Linear).OnComplete([&] { ++done; });
    engine.RunFrames(15);  // 0.25 s of real time
    EXPECT_NEAR(coin.transform().position().x, 5, 0.05);
    EXPECT_EQ(done, 0);
    engine.RunFrames(15);
    EXPECT_EQ(coin.transform().position(), (Vec3{10, 0, 0}));  // exact end value
    EXPECT_EQ(done, 1);
    engine.RunFrames(30);
    EXPECT_EQ(done, 1);  // once
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
    engine.time().SetTimeScale(0.5f);
    // Opting out of real time makes 30 frames count as 0.25 s of a 0.5 s tween, hence x near 5 and
    // not 10.
    tweens.Move(coin.transform(), {10, 0, 0}, 0.5f, Ease::Linear).SetIgnoreTimeScale(false);
    engine.RunFrames(30);  // 0.5 real seconds = 0.25 game seconds
    EXPECT_NEAR(coin.transform().position().x, 5, 0.05);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by value, so a new ease is covered only if it lies between Linear and
    // InOutFlash, and the values must have no gaps.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-3) << EaseName(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << EaseName(ease);
        // Progress past the end is held at 1, so a late frame cannot push a target beyond its
        // goal.
        EXPECT_FLOAT_EQ(Evaluate(ease, 2), 1) << EaseName(ease);
    }
    struct Mid {
        Ease ease;
        float at, value;
    };
    // Midpoints tell apart curves that share their ends: at 0.5 InQuad gives 0.5 * 0.5 = 0.25 and
    // OutQuad 1 - 0.25 = 0.75, while InOutQuad at 0.25 gives 2 * 0.0625 = 0.125.
    const Mid mids[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutFlash, 0.25f, 0.125f},
    };
    for (const auto& m : mids)
        EXPECT_NEAR(Evaluate(m.ease, m.at), m.value, 1e-5) << EaseName(m.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots before settling
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCallingBack) {
    int done = 0;
    tweens.Move(coin.transform(), {10, 0, 0}, 0.2f).OnComplete([&] { ++done; });
    // Three of the tween's 12 frames, so the target goes while it is still moving.
    engine.RunFrames(3);
    engine.Destroy(coin);
    engine.RunFrames(30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, LinkedOwnerDestroyedEndsTheTweenToo) {
    struct Owner : Component {};
    auto& owner = engine.CreateObject("Popup").AddComponent<Owner>();
    int done = 0;
    float value = 0;
    // The setter writes to a plain local, so the tween has no target object of its own; passing
    // the owner is what ties its life to the popup.
    tweens
        .Float(
            0, 1, 0.2f, [&](float v) { value = v; }, Ease::Linear, &owner)
        .OnComplete([&] { ++done; });
    engine.RunFrames(2);
    engine.Destroy(owner.gameObject());
    engine.RunFrames(30);
    EXPECT_EQ(done, 0);
    // Two of 12 linear frames bring the value to about 1/6; the 30 later frames would have reached
    // 1 had the tween gone on.
    EXPECT_LT(value, 1);
}

TEST_F(TweenTest, KillStopsItCompleteJumpsToTheEnd) {
    GameObject& other = engine.CreateObject("Key");
    int done = 0;
    TweenHandle a = tweens.Move(coin.transform(), {10, 0, 0}, 1);
    a.OnComplete([&] { ++done; });
    TweenHandle b = tweens.Move(other.transform(), {0, 10, 0}, 1);
    // Adding 10 here and 1 above shows in one number who called back: 10 is b alone, 11 would be
    // both.
    b.OnComplete([&] { done += 10; });
    engine.RunFrames(6);
    Vec3 stopped = coin.transform().position();
    // A plain Kill leaves the object where it is and skips the callback; Kill(true) sets the end
    // value and calls back before it returns.
    a.Kill();
    b.Kill(true);
    EXPECT_FALSE(a.active());
    EXPECT_EQ(other.transform().position(), (Vec3{0, 10, 0}));
    EXPECT_EQ(done, 10);
    engine.RunFrames(60);
    EXPECT_EQ(coin.transform().position(), stopped);
    EXPECT_EQ(done, 10);
}

TEST_F(TweenTest, SeveralAtOnceEachFinishOnTime) {
    std::vector<GameObject*> coins;
    std::vector<int> finishedAtFrame;
    for (int i = 0; i < 4; ++i) {
        GameObject& c = engine.CreateObject("Coin" + std::to_string(i));
        // Pointers are kept across later CreateObject calls, so objects must keep their address as
        // more are added.
        coins.push_back(&c);
        float seconds = 0.1f * static_cast<float>(i + 1);
        tweens.Move(c.transform(), {1, 1, 0}, seconds, Ease::InOutFlash).OnComplete([&, i] {
            finishedAtFrame.push_back(static_cast<int>(engine.time().frameCount()));
            (void)i;
        });
    }
    EXPECT_EQ(tweens.activeCount(), 4u);
    engine.RunFrames(30);
    // 0.1 s steps at 60 fps: done in frames 6, 12, 18 and 24.
    EXPECT_EQ(finishedAtFrame, (std::vector<int>{6, 12, 18, 24}));
    for (GameObject* c : coins)
        EXPECT_EQ(c->transform().position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, DelayLoopsAndChainingFromTheCallback) {
    // Lies outside the tween's 0 to 1 range, so an unchanged -1 proves the setter was not called
    // during the delay.
    float value = -1;
    int laps = 0;
    tweens
        .Float(
            0, 1, 0.1f, [&](float v) { value = v; }, Ease::Linear)
        .SetDelay(0.1f)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] {
            ++laps;
            // A tween made in a callback runs from the next step.
            tweens.Move(coin.transform(), {5, 0, 0}, 0.1f, Ease::Linear);
        });
    // Frames 1 to 6 are the delay, 7 to 12 the way up and 13 to 18 the way back. OnComplete fires
    // once, after both loops, and the chained move then fits in the last 12 frames.
    engine.RunFrames(3);
    EXPECT_EQ(value, -1);  // still in its delay
    engine.RunFrames(9);   // 0.2 s: delay done, first lap up
    EXPECT_NEAR(value, 1, 0.1);
    engine.RunFrames(6);  // back down
    EXPECT_EQ(value, 0);
    EXPECT_EQ(laps, 1);
    engine.RunFrames(12);
    EXPECT_EQ(coin.transform().position(), (Vec3{5, 0, 0}));
}

TEST_F(TweenTest, ScaleRotateAndFade) {
    GameObject& icon = engine.CreateObject("Icon");
    auto& image = icon.AddComponent<Image>();
    tweens.Scale(icon.transform(), {2, 2, 2}, 0.1f);
    tweens.Rotate(icon.transform(), Quat::Euler(0, 90, 0), 0.1f);
    tweens.Fade(image, 0, 0.1f);
    // The coin has no tweens, so nothing is killed and the three on the icon must still finish.
    EXPECT_EQ(tweens.KillTweensOf(coin), 0);
    engine.RunFrames(10);
    EXPECT_EQ(icon.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(ApproxEqual(icon.transform().rotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(image.color.a, 0);
    // Fade changes alpha only; the other channels keep their value.
    EXPECT_EQ(image.color.r, 1);
}

}  // namespace
}  // namespace ui_test
