// media_bench.cpp: per-frame cost of the animation, effects and audio models in a busy mission
// (many soldiers with animators, a few effects, the audio manager's sources).
#include <benchmark/benchmark.h>

#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/effects/particle_system.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_agent.h"

using namespace platform;

namespace {

// Animators on the shipped soldier controller, switching states as game code would.
void BM_AnimatorFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& a = engine.CreateObject("soldier").AddComponent<Animator>();
        a.controller = RuntimeAnimatorController{"HumanEnemy"};
        animators.push_back(&a);
    }
    engine.Tick(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        bool ready = (++frame / 30) % 2 == 0;
        for (Animator* a : animators)
            a->SetBool("RifleReady", ready);
        engine.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// A clip with rotation curves (the helicopter hover) sampled through the float-field path.
void BM_ClipSampling(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& a = engine.CreateObject("heli").AddComponent<Animator>();
        a.controller = RuntimeAnimatorController{"Helicopter"};
    }
    engine.Tick(1.0 / 60);
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipSampling)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Looping particle systems at a steady population of rate × lifetime particles each.
void BM_ParticlesFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& ps = engine.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.emissionRate = 50;
        ps.startLifetime = 2;
    }
    engine.RunFor(3.0);
    for (auto _ : state)
        engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 100);
}
BENCHMARK(BM_ParticlesFrame)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// Sources restarting every frame, as the gunfire entry does during a burst, plus the end-of-frame
// settling of all of them.
void BM_AudioFrame(benchmark::State& state) {
    Engine engine;
    engine.Module<AudioSystem>().DefineClip("shot", 0.4f);
    engine.Module<AudioSystem>().SetHistoryLimit(1000);
    std::vector<AudioSource*> sources;
    auto& host = engine.CreateObject("Audio_Manager");
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = host.AddComponent<AudioSource>();
        s.clip = AudioClip{"shot"};
        s.playOnAwake = false;
        sources.push_back(&s);
    }
    engine.Tick(1.0 / 60);
    for (auto _ : state) {
        for (AudioSource* s : sources)
            s->Play();
        engine.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioFrame)->Arg(30)->Unit(benchmark::kMicrosecond);

// Agents walking straight, re-planned every frame as a chasing agent would be.
void BM_NavAgents(benchmark::State& state) {
    Engine engine;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i)
        agents.push_back(&engine.CreateObject("agent").AddComponent<NavMeshAgent>());
    engine.Tick(1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (NavMeshAgent* a : agents)
            a->SetDestination({x, 0, 100});
        engine.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
