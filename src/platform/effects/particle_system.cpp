/*
 * Emits, moves and retires the particles of one effect. Play starts a run; each Update first ages
 * the existing particles, then emits from the burst and the rate, and ends a non-looping run at
 * its duration. Stopping ends emission, but particles already out live on unless cleared, and the
 * stop action stays pending in stopActionDue_ until FinishIfDone finds the list empty. Pause
 * freezes both the run time and the particles.
 */
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("shapeAngle", shapeAngle);
    v("maxParticles", maxParticles);
    v("useUnscaledTime", useUnscaledTime);
    v("stopAction", stopAction);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) return f(*this);
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

float ParticleSystem::NextRandom() {
    // xorshift64*: cheap, and private to this system.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Shifting by 40 keeps the top 24 bits, as many as a float holds exactly, so the result runs
    // from 0 up to but not including 1.
    return static_cast<float>((rng_ * 2685821657736338717ULL) >> 40) / float(1 << 24);
}

void ParticleSystem::OnEnable() {
    // Zero marks an unseeded generator, a state xorshift could never leave. A system that is
    // enabled again continues its sequence instead of repeating it.
    if (rng_ == 0)
        rng_ = (engine().config().seed * 0x9E3779B97F4A7C15ULL) ^
               (gameObject().instanceId() * 0xD1B54A32D192ED03ULL) ^ 1;
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Set directly instead of through Stop, so disabling drops a pending stop action without
    // running it.
    state_ = State::Stopped;
    stopActionDue_ = false;
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // Resuming keeps the elapsed time, the emission carry and the burst flag, so a burst
        // already fired is not repeated.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        if (ps.state_ == State::Playing) return;
        ps.state_ = State::Playing;
        ps.elapsed_ = 0;
        ps.cycleTime_ = 0;
        ps.emitCarry_ = 0;
        ps.burstDone_ = false;
        ps.stopActionDue_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [&](ParticleSystem& ps) {
        // Stopping an already stopped system does not arm the action a second time.
        if (ps.state_ != State::Stopped) ps.stopActionDue_ = true;
        ps.state_ = State::Stopped;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
        ps.FinishIfDone();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        ps.FinishIfDone();
    });
}

bool ParticleSystem::isEmitting() const {
    if (state_ != State::Playing || elapsed_ < startDelay) return false;
    return loop || elapsed_ - startDelay < duration;
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rotation = t.rotation();
    // A shapeAngle of 0 gives cosMax 1, so every particle flies along local z; 180 gives -1, which
    // covers the whole sphere.
    float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 180.f) * kDeg2Rad);
    // Particles over the maxParticles limit are dropped, not saved for a later frame.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cone's spherical cap.
        float cosTheta = 1 - NextRandom() * (1 - cosMax);
        float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        float phi = NextRandom() * 6.2831853f;
        Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    Vec3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::FinishIfDone() {
    if (state_ != State::Stopped || !stopActionDue_ || !particles_.empty()) return;
    // Cleared before acting, so a callback that calls Stop or Clear on this system does not set
    // off the action again.
    stopActionDue_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine().Destroy(gameObject());
            break;
        case ParticleStopAction::Callback:
            for (auto& c : gameObject().components())
                if (c->alive() && c->Methods().Find("OnParticleSystemStopped"))
                    c->SendMessage("OnParticleSystemStopped");
            break;
    }
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    const Time& clock = engine().time();
    float dt = useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    // Runs before emission, so particles emitted in this frame start at age 0 and first move in
    // the next update.
    Simulate(dt);
    if (state_ == State::Playing) {
        double before = elapsed_ - startDelay;
        elapsed_ += dt;
        double now = elapsed_ - startDelay;
        if (now >= 0) {
            double cycle = std::max(1e-4f, duration);
            // The first burst waits only for the start delay. Later ones fire when a frame crosses
            // a cycle boundary: with duration 2, going from 1.9 to 2.1 moves the cycle index from
            // 0 to 1.
            if (!burstDone_) {
                Emit(burstCount);
                burstDone_ = true;
            } else if (loop &&
                       std::floor(std::max(0.0, before) / cycle) < std::floor(now / cycle)) {
                Emit(burstCount);  // a new cycle
            }
            // Only the part of the frame inside the emitting window counts: with startDelay 1, a
            // frame from 0.9 to 1.1 emits for 0.1 s. A non-looping run is cut off at its duration.
            double from = std::max(0.0, before), to = loop ? now : std::min(now, cycle);
            if (to > from) {
                // Fractions carry over between frames: at rate 10 with 0.04 s frames the carry
                // goes 0.4, 0.8, 1.2, which emits one particle and keeps 0.2.
                emitCarry_ += emissionRate * (to - from);
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= n;
                Emit(n);
            }
            cycleTime_ = loop ? std::fmod(now, cycle) : std::min(now, cycle);
            if (!loop && now >= cycle) {
                state_ = State::Stopped;
                stopActionDue_ = true;
            }
        }
    }
    FinishIfDone();
}

}  // namespace platform
