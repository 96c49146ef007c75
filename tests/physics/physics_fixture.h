// physics_fixture.h: a small world builder shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace physics_test {

using namespace platform;

/// Records the physics messages its object receives.
struct ContactLog : Component {
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = engine.Module<PhysicsWorld>();

    /// Runs `n` frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(engine.time().fixedDeltaTime());
    }

    GameObject& Object(const std::string& name, Vec3 position, int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), int layer = 0,
                     bool trigger = false) {
        GameObject& o = Object(name, position, layer);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }
    /// A floor whose top face is at y = 0.
    BoxCollider& Floor() { return Box("floor", {0, -0.5f, 0}, {100, 1, 100}); }
    /// A dynamic ball.
    Rigidbody& Ball(const std::string& name, Vec3 position, float radius = 0.5f, float mass = 1.f) {
        GameObject& o = Object(name, position);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
    Vec3 PositionOf(const Component& c) const { return c.transform().position(); }
};

}  // namespace physics_test
