/*
 * Three frames of an engine holding one counting component must give three Update calls, neither
 * more nor fewer.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace platform;

namespace {
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

TEST(EngineSmoke, UpdatesRun) {
    Engine engine;
    auto& obj = engine.CreateObject("a");
    auto& c = obj.AddComponent<Counter>();
    engine.RunFrames(3);
    EXPECT_EQ(c.updates, 3);
}
