// particle_system.h: a particle effect (muzzle flash, blood, blast, impact) on a scene object.
//
// A model for the renderer: the system emits simple particles (position, velocity, age, size,
// colour) from its object along a cone around its forward, and moves them in Update by scaled
// time (or real time with `useUnscaledTime`). One cycle lasts `duration` seconds after
// `startDelay`; a looping system repeats it. A system that has stopped — its cycle ended or
// Stop() was called — and has no live particles left runs its `stopAction` once: the effect
// objects made from templates destroy themselves this way. Particles use the system's own random
// sequence, so effects never disturb the game's random numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    /// World position, metres.
    Vec3 position;
    /// Metres per second.
    Vec3 velocity;
    /// Seconds since emission.
    float age = 0;
    /// Seconds it lives.
    float lifetime = 1;
    /// Metres.
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    /// Seconds of one cycle.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    /// Seconds before the first emission.
    float startDelay = 0;
    /// Seconds each particle lives.
    float startLifetime = 5;
    /// Metres per second at emission.
    float startSpeed = 5;
    /// Metres.
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    /// Multiples of 9.81 m/s² pulling particles down.
    float gravityModifier = 0;
    /// Particles per second while emitting.
    float emissionRate = 10;
    /// Particles emitted at once when a cycle begins.
    int burstCount = 0;
    /// Half-angle of the emission cone around the object's forward, degrees.
    float shapeAngle = 25;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    /// Deactivation ends the effect at once, without the stop action.
    void OnDisable() override;
    void Update() override;

    /// Starts (or resumes) this system and, with `withChildren`, those below it.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless the behaviour clears them.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Freezes emission and particles until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    /// Playing and inside a cycle's emission window.
    bool isEmitting() const;
    /// Playing, or still has live particles.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    /// Seconds into the current cycle (after the start delay).
    float time() const { return static_cast<float>(cycleTime_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Simulate(float dt);
    void FinishIfDone();
    float NextRandom();  // 0..1

    State state_ = State::Stopped;
    double elapsed_ = 0;    // seconds since Play, including the delay
    double cycleTime_ = 0;  // seconds into the current cycle
    double emitCarry_ = 0;  // fractional particles owed
    bool burstDone_ = false;
    bool stopActionDue_ = false;
    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
};

}  // namespace platform
