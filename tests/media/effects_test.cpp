/*
 * Runs particle systems, trails and self-destruct timers frame by frame and checks their counts
 * and lifetimes against sums worked out by hand. Particle systems start by themselves once
 * attached, so a test sets the fields right after AddComponent and before the first frame. Objects
 * that destroy themselves are watched through a Ref, which turns false when the target is gone;
 * the component reference must not be used after that. Time comes from the engine, scaled or
 * unscaled as the component asks.
 */
#include <gtest/gtest.h>

#include "platform/effects/effects_components.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/self_destruct.h"
#include "platform/effects/trail.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class EffectsTest : public ::testing::Test {
protected:
    ParticleSystem& MakeSystem(float duration, bool loop, float lifetime, float rate) {
        auto& obj = engine.CreateObject("fx");
        auto& ps = obj.AddComponent<ParticleSystem>();
        ps.duration = duration;
        ps.loop = loop;
        ps.startLifetime = lifetime;
        ps.emissionRate = rate;
        return ps;
    }
    // Frames of 1/100 s.
    void Run(double seconds) { engine.RunFor(seconds, 100.0); }
    Engine engine;
};

TEST_F(EffectsTest, OneShotEffectPlaysItsCycleThenDestroysItself) {
    auto& ps = MakeSystem(1.0f, false, 0.5f, 20);
    ps.burstCount = 5;
    ps.stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> obj = RefTo(ps.gameObject());
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    Run(0.5);
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 5);
    // Emission ends at 1.0 s and particles live 0.5 s, so at 1.1 s some remain; at 1.7 s the last
    // one, due by 1.5 s, is gone.
    Run(0.6);  // cycle over, the last particles still live
    ASSERT_TRUE(obj);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 0);
    Run(0.6);
    EXPECT_FALSE(obj) << "destroyed once the last particle died";
}

TEST_F(EffectsTest, EmitsTheRateOverTheCycle) {
    auto& ps = MakeSystem(2.0f, false, 10.f, 30);
    ps.burstCount = 4;
    Run(3.0);
    // A burst of 4 plus 30 per second for the 2 s cycle; the 10 s lifetime keeps any from dying
    // before the count.
    EXPECT_EQ(ps.particleCount(), 4 + 60);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_TRUE(ps.IsAlive());
}

TEST_F(EffectsTest, StopLetsParticlesDieUnlessItClears) {
    struct Case {
        ParticleStopBehavior behavior;
        bool particlesRemain;
    } cases[] = {{ParticleStopBehavior::StopEmitting, true},
                 {ParticleStopBehavior::StopEmittingAndClear, false}};
    for (auto& c : cases) {
        auto& ps = MakeSystem(1.0f, true, 1.f, 50);
        // At 50 per second and a 1 s lifetime about 50 particles are alive by now, so StopEmitting
        // has something to leave behind.
        Run(2.0);
        EXPECT_TRUE(ps.isPlaying()) << "looping systems run past their duration";
        ps.Stop(true, c.behavior);
        EXPECT_FALSE(ps.isPlaying());
        EXPECT_EQ(ps.particleCount() > 0, c.particlesRemain);
        int before = ps.particleCount();
        Run(0.3);
        EXPECT_LE(ps.particleCount(), before) << "no emission after Stop";
        Run(1.0);
        EXPECT_EQ(ps.particleCount(), 0);
    }
}

TEST_F(EffectsTest, PlayStopAndClearReachChildren) {
    auto& parent = MakeSystem(1.f, true, 5.f, 10);
    parent.playOnAwake = false;
    auto& childObj = engine.CreateObject("sparks", &parent.transform());
    auto& child = childObj.AddComponent<ParticleSystem>();
    child.playOnAwake = false;
    parent.Stop();
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    Run(0.5);
    EXPECT_GT(child.particleCount(), 0);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    // False keeps the call to the parent; by default these calls take the children along, as Play
    // and Clear did above.
    parent.Stop(false);
    EXPECT_TRUE(child.isPlaying());
}

TEST_F(EffectsTest, PauseFreezesAndTimeScaleSlowsUnlessUnscaled) {
    auto& scaled = MakeSystem(1.f, false, 5.f, 100);
    auto& real = MakeSystem(1.f, false, 5.f, 100);
    real.useUnscaledTime = true;
    engine.time().SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_NEAR(real.particleCount(), 50, 1);
    real.Pause();
    int paused = real.particleCount();
    float pausedAt = real.time();
    Run(0.5);
    EXPECT_EQ(real.particleCount(), paused);
    EXPECT_EQ(real.time(), pausedAt);
    real.Play();
    Run(0.2);
    // Play after Pause goes on from where it was: 0.2 s at 100 per second adds 20 to the old count
    // instead of starting a new cycle.
    EXPECT_NEAR(real.particleCount(), paused + 20, 1);
}

TEST_F(EffectsTest, ParticlesUseTheirOwnRandomSequence) {
    // Runs a fresh engine with or without an effect, then draws one number from the game's
    // generator. An effect that had drawn from that generator would have shifted the number.
    auto positions = [](bool withEffect) {
        Engine e;
        if (withEffect) {
            auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>();
            ps.startSpeed = 3;
            ps.shapeAngle = 40;
            e.RunFrames(30);
            return std::make_pair(ps.particles().front().position, e.random().Range(0, 1000000));
        }
        e.RunFrames(30);
        return std::make_pair(Vec3{}, e.random().Range(0, 1000000));
    };
    auto a = positions(true), b = positions(true), none = positions(false);
    EXPECT_EQ(a.first, b.first) << "same seed, same particles";
    EXPECT_EQ(a.second, none.second) << "effects must not consume the game's random numbers";
    EXPECT_NE(a.first, Vec3{});
}

TEST_F(EffectsTest, EffectTemplateFromContentPlaysAndCleansUp) {
    testing_support::TempDir dir("fx");
    dir.Write("scenes/index.json", R"({"scenes": []})");
    dir.Write("templates/Blast.json", R"({"objects": [
        {"id": "root", "name": "Blast", "components": [
          {"type": "ParticleSystem", "fields": {"duration": 0.5, "loop": false,
            "startLifetime": 0.25, "emissionRate": 40, "burstCount": 10, "stopAction": 2}}]}]})");
    EngineConfig config;
    config.contentDir = dir.path();
    Engine e(config);
    RegisterEffectsComponents(e.registry());
    GameObject& blast = e.InstantiateTemplate("Blast", {1, 2, 3});
    Ref<GameObject> ref = RefTo(blast);
    auto* ps = blast.GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    e.RunFor(0.2, 100);
    // Particles carry world positions: the object was placed at y = 2, so a local position near 0
    // would fail.
    EXPECT_EQ(ps->particles().front().position.y > 1.9f, true);
    // A 0.5 s cycle plus a 0.25 s lifetime is over at 0.75 s, well before the 1.2 s reached here.
    e.RunFor(1.0, 100);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, TrailKeepsRecentPointsAndClears) {
    auto& obj = engine.CreateObject("tracer");
    auto& trail = obj.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 100; ++i) {  // 1 s at 1 m per frame
        obj.transform().SetPosition({float(i) * 0.25f, 0, 0});
        engine.Tick(0.01);
    }
    // A point every 2 frames (0.5 m), kept for 50 frames.
    EXPECT_EQ(trail.positionCount(), 25);
    // Points fall on even steps; step 98 gives 98 * 0.25 = 24.5, and the last step, 24.75, is too
    // near to add one.
    EXPECT_FLOAT_EQ(trail.GetPosition(trail.positionCount() - 1).x, 24.5f);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = false;
    obj.transform().SetPosition({100, 0, 0});
    engine.Tick(0.01);
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(EffectsTest, AutodestructTrailGoesWhenItsPointsFade) {
    auto& obj = engine.CreateObject("tracer");
    auto& trail = obj.AddComponent<TrailRenderer>();
    trail.time = 0.2f;
    trail.autodestruct = true;
    Ref<GameObject> ref = RefTo(obj);
    for (int i = 0; i < 10; ++i) {
        obj.transform().SetPosition({float(i), 0, 0});
        engine.Tick(0.01);
    }
    trail.emitting = false;
    Run(0.15);  // the newest point is 0.15 s old
    EXPECT_TRUE(ref);
    // At 0.25 s the newest point has outlived the trail's 0.2 s, and the object goes with it.
    Run(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, SelfDestructCountsFromEnabling) {
    // With a delay of 0.8 s, one real second is enough at scale 1, gives 0.5 s at half speed, and
    // still counts in full at scale 0 when the timer is unscaled.
    struct Case {
        bool unscaled;
        float timeScale;
        bool goneAfterOneSecond;
    } cases[] = {{false, 1, true}, {false, 0.5f, false}, {true, 0, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.unscaled);
        engine.time().SetTimeScale(c.timeScale);
        auto& obj = engine.CreateObject("cam");
        auto& sd = obj.AddComponent<SelfDestruct>();
        sd.SetEnabled(false);
        sd.delay = 0.8f;
        sd.useUnscaledTime = c.unscaled;
        Ref<GameObject> ref = RefTo(obj);
        Run(1.0);
        EXPECT_TRUE(ref) << "a disabled countdown does not run";
        sd.SetEnabled(true);
        Run(1.0);
        EXPECT_EQ(!ref, c.goneAfterOneSecond);
        // The half-speed object survives its case and is removed, so no leftover timer runs on
        // into the next one.
        if (ref) engine.Destroy(*ref);
        engine.Tick(0.01);
    }
}

}  // namespace
