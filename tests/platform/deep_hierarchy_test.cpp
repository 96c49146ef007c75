// A chain of objects 30 000 parents deep: activation, deactivation, world poses, component
// searches, copies and destruction all walk it in loops, so nothing overflows the stack.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

constexpr int kDepth = 30000;

struct Counter : Component {
    int* enabled = nullptr;
    int* destroyed = nullptr;
    // A copy's counters count nothing: the pointers are not fields.
    void OnEnable() override {
        if (enabled) ++*enabled;
    }
    void OnDisable() override {
        if (enabled) --*enabled;
    }
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

TEST(DeepHierarchy, EveryWalkOverAVeryDeepChainWorks) {
    int enabled = 0;
    int destroyed = 0;
    Engine engine;
    GameObject& top = engine.CreateObject("top");
    top.SetActive(false);
    Transform* parent = &top.transform();
    GameObject* deepest = &top;
    for (int i = 0; i < kDepth; ++i) {
        GameObject& o = engine.CreateObject("link", parent);
        o.transform().SetLocalPosition({1, 0, 0});
        auto& c = o.AddComponent<Counter>();
        c.enabled = &enabled;
        c.destroyed = &destroyed;
        parent = &o.transform();
        deepest = &o;
    }
    top.SetActive(true);
    EXPECT_EQ(enabled, kDepth);
    EXPECT_TRUE(deepest->activeInHierarchy());
    EXPECT_FLOAT_EQ(deepest->transform().position().x, static_cast<float>(kDepth));
    // A move of the top forgets every kept pose below it; the deepest is worked out again.
    top.transform().SetLocalPosition({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(deepest->transform().position().x, kDepth + 0.5f);
    EXPECT_EQ(
        ObjectPath(*deepest), "top" + [] {
            std::string links;
            for (int i = 0; i < kDepth; ++i)
                links += "/link";
            return links;
        }());
    EXPECT_EQ(top.GetComponentsInChildren<Counter>().size(), static_cast<size_t>(kDepth));
    EXPECT_NE(top.GetComponentInChildren<Counter>(), nullptr);
    top.SetActive(false);
    EXPECT_EQ(enabled, 0);

    GameObject& copy = engine.Instantiate(top);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponentsInChildren<Counter>().size(), static_cast<size_t>(kDepth));
    engine.Destroy(copy);
    engine.Destroy(top);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(destroyed, kDepth);
    EXPECT_EQ(enabled, 0);
}

}  // namespace
}  // namespace platform
