// physics_bench.cpp: ray casts through the physics layer against raw Bullet on the same world, and
// the cost of one physics step with many dynamic bodies and with a world at rest.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/physics.h"

using namespace platform;

namespace {

/// A small fixed-seed generator, so every run casts the same rays into the same world.
struct Lcg {
    uint64_t state;
    float Next(float lo, float hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        float unit = static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
        return lo + (hi - lo) * unit;
    }
};

/// 1000 colliders scattered over a 200 m square, up to 20 m high: boxes, spheres and capsules,
/// some turned, some triggers, on a few layers; the kind of scene a sniper looks into.
void BuildField(Engine& engine, int count) {
    Lcg rng{7};
    for (int i = 0; i < count; ++i) {
        GameObject& o = engine.CreateObject("c" + std::to_string(i));
        o.SetLayer(i % 4 == 0 ? 8 : 0);
        o.transform().SetPosition({rng.Next(-100, 100), rng.Next(0, 20), rng.Next(-100, 100)});
        o.transform().SetRotation(Quat::Euler(0, rng.Next(0, 360), 0));
        Collider* c;
        int kind = i % 10;
        if (kind < 7) {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({rng.Next(0.5f, 4), rng.Next(0.5f, 4), rng.Next(0.5f, 4)});
            c = &box;
        } else if (kind < 9) {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(rng.Next(0.3f, 2));
            c = &sphere;
        } else {
            c = &o.AddComponent<CapsuleCollider>();
        }
        c->SetTrigger(i % 50 == 0);
    }
}

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

std::vector<Ray> MakeRays() {
    Lcg rng{11};
    std::vector<Ray> rays(256);
    for (Ray& r : rays) {
        r.origin = {rng.Next(-100, 100), rng.Next(1, 19), rng.Next(-100, 100)};
        r.direction = Vec3{rng.Next(-1, 1), rng.Next(-0.2f, 0.2f), rng.Next(-1, 1)}.Normalized();
    }
    return rays;
}

constexpr float kRange = 100;

// Closest hit through PhysicsWorld::Raycast, every layer, triggers included.
void BM_Raycast(benchmark::State& state) {
    Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 255];
        auto hit = world.Raycast(r.origin, r.direction, kRange, PhysicsWorld::kAllLayers,
                                 QueryTriggerInteraction::Collide);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast)->Arg(1000)->Unit(benchmark::kNanosecond);

// The same rays straight into the same Bullet world with Bullet's closest-hit callback.
void BM_RaycastRawBullet(benchmark::State& state) {
    Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    btDiscreteDynamicsWorld& bullet = world.bulletWorld();
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 255];
        btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kRange;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bullet.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RaycastRawBullet)->Arg(1000)->Unit(benchmark::kNanosecond);

// A blast's sphere query in the same field.
void BM_OverlapSphere(benchmark::State& state) {
    Engine engine;
    BuildField(engine, 1000);
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto colliders = world.OverlapSphere(rays[i++ & 255].origin, 5.f);
        found += colliders.size();
        benchmark::DoNotOptimize(colliders);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kNanosecond);

// What following transforms costs every step when nothing moved: N static colliders checked.
void BM_SyncTransforms(benchmark::State& state) {
    Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    for (auto _ : state)
        world.SyncTransforms();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SyncTransforms)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One 50 Hz step with N dynamic bodies (boxes and balls) dropped in columns of four onto a floor,
// so they fall, land and push on each other. Every 100 steps the bodies are put back (untimed)
// before they settle and sleep, so the figure is the cost of an active pile.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    GameObject& floor = engine.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    struct Start {
        Rigidbody* body;
        Vec3 position;
    };
    std::vector<Start> starts;
    const int columns = (count + 3) / 4;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(columns))));
    for (int i = 0; i < count; ++i) {
        int column = i / 4, level = i % 4;
        Vec3 p{(column % side) * 1.5f - side * 0.75f, 1 + level * 1.2f,
               (column / side) * 1.5f - side * 0.75f};
        GameObject& o = engine.CreateObject("b" + std::to_string(i));
        o.transform().SetPosition(p);
        if (i % 2)
            o.AddComponent<SphereCollider>();
        else
            o.AddComponent<BoxCollider>();
        starts.push_back({&o.AddComponent<Rigidbody>(), p});
    }
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    int step = 0;
    for (auto _ : state) {
        if (++step % 100 == 0) {
            state.PauseTiming();
            for (const Start& s : starts) {
                s.body->transform().SetPositionAndRotation(s.position, Quat::Identity());
                s.body->SetVelocity({});
                s.body->SetAngularVelocity({});
            }
            state.ResumeTiming();
        }
        world.Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Unit(benchmark::kMicrosecond);

// One 50 Hz step of a world mostly at rest, as a mission holds it between shots: the 1000-collider
// field and N standing enemies of 11 kinematic bones each (a capsule per bone) that do not move;
// what the awake kinematic bodies cost when nothing happens.
void BM_PhysicsStepAtRest(benchmark::State& state) {
    Engine engine;
    BuildField(engine, 1000);
    const int enemies = static_cast<int>(state.range(0));
    for (int e = 0; e < enemies; ++e) {
        GameObject& root = engine.CreateObject("enemy" + std::to_string(e));
        root.transform().SetPosition({e * 3.f - enemies * 1.5f, 0, 0});
        for (int b = 0; b < 11; ++b) {
            GameObject& bone = engine.CreateObject("bone" + std::to_string(b), &root.transform());
            bone.transform().SetLocalPosition({(b % 3) * 0.3f - 0.3f, 0.2f + b * 0.15f, 0});
            bone.AddComponent<CapsuleCollider>();
            bone.AddComponent<Rigidbody>().SetKinematic(true);
        }
    }
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.SyncTransforms();
    for (auto _ : state)
        world.Simulate(0.02f);
    state.SetItemsProcessed(state.iterations() * enemies * 11);
}
BENCHMARK(BM_PhysicsStepAtRest)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
