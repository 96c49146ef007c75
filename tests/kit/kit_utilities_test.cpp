// The loading bar, the memory release and the spinner.
#include <gtest/gtest.h>

#include "kit/device_probe.h"
#include "kit/facade/kit_flags.h"
#include "kit/utilities/auto_rotater.h"
#include "kit/utilities/loading_script.h"
#include "kit/utilities/low_memory_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace {

using namespace KorvaneMediation;

class LoadingBar : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::Image* bar = nullptr;
    void SetUp() override {
        auto& object = engine.CreateObject("Loading");
        bar = &object.AddComponent<platform::Image>();
        bar->type = platform::Image::Type::Filled;
        // The object is switched off while the script is added, so its first activation comes only
        // after the image reference is set. That activation is what sets the bar to 0.
        object.SetActive(false);
        auto& loading = object.AddComponent<LoadingScript>();
        loading.LoadingFillImage = platform::RefTo(*bar);
        object.SetActive(true);
    }
};

TEST_F(LoadingBar, StartsEmptyAndShowsHalfAfterFiveSecondsOfStartUp) {
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0) << "set to 0 at the first activation";
    engine.RunFor(5);
    // Five seconds to reach half means 0.1 per second. The tolerance is little more than one
    // frame's step, 0.1 / 60 = 0.0017.
    EXPECT_NEAR(bar->fillAmount(), 0.5, 0.002);
}

// Once the flag is set the bar moves at 1 per second instead of 0.1. From about 0.2 after two
// seconds it reaches 0.7 half a second later; the next half second would take it to 1.2, so it is
// held at 1.
TEST_F(LoadingBar, CompletesWithinASecondOnceTheServicesAreStartedAndStopsAtFull) {
    engine.RunFor(2);
    const float before = bar->fillAmount();
    KitFlags::Of(engine).AllSDKInitialized = true;
    engine.RunFor(0.5);
    EXPECT_NEAR(bar->fillAmount(), before + 0.5, 0.02);
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1) << "a step past 1 ends exactly at 1";
    engine.RunFor(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

TEST_F(LoadingBar, FollowsScaledTime) {
    // With the time scale at 0 the engine still runs its frames, but the bar must not move.
    engine.time().SetTimeScale(0);
    engine.RunFor(5);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
}

TEST(LoadingScriptInstance, TheFirstCreatedIsTheInstance) {
    platform::Engine engine;
    auto& first = engine.CreateObject("a").AddComponent<LoadingScript>();
    // A second script in the same engine must not take the place of the first.
    engine.CreateObject("b").AddComponent<LoadingScript>();
    EXPECT_EQ(LoadingScript::Class(engine).Instance.get(), &first);
}

TEST(LowMemory, EachNoticeAsksForOneGarbageCollectionUntilTheScriptIsGone) {
    platform::Engine engine;
    auto& object = engine.CreateObject("memory");
    object.AddComponent<LowMemoryScript>();
    // The count is taken after the script is added, so only collections asked for by the notices
    // are measured.
    const int before = kit_test::GarbageCollections(engine);
    kit_test::SimulateLowMemory(engine);
    // Two notices before one frame must give two requests; they are not merged into one.
    kit_test::SimulateLowMemory(engine);
    engine.RunFrames(1);
    EXPECT_EQ(kit_test::GarbageCollections(engine), before + 2);
    engine.Destroy(object);
    // A frame passes after Destroy so that the script is gone before the next notice is raised.
    engine.RunFrames(1);
    kit_test::SimulateLowMemory(engine);
    engine.RunFrames(1);
    EXPECT_EQ(kit_test::GarbageCollections(engine), before + 2);
}

TEST(Spinner, TurnsPerFrameAndAScaledEntryStopsWhenTheGameIsPaused) {
    platform::Engine engine;
    auto& plain = engine.CreateObject("plain");
    auto& scaled = engine.CreateObject("scaled");
    auto& spinner = engine.CreateObject("spinner").AddComponent<AutoRotater>();
    // The third entry has no target and must be passed over without disturbing the other two.
    spinner.RotateObjcets = {{platform::RefTo(plain), {0, 2, 0}, false},
                             {platform::RefTo(scaled), {0, 2, 0}, true},
                             {{}, {0, 5, 0}, false}};
    engine.RunFrames(10, 30);
    // Ten frames of 2 degrees make 20, whatever the length of a frame.
    EXPECT_NEAR(plain.transform().localEulerAngles().y, 20, 1e-3) << "per frame, not per second";
    EXPECT_NEAR(scaled.transform().localEulerAngles().y, 20, 1e-3);
    // The entry marked true follows the time scale and stays at 20, while the unmarked one goes on
    // to 40.
    engine.time().SetTimeScale(0);
    engine.RunFrames(10, 30);
    EXPECT_NEAR(plain.transform().localEulerAngles().y, 40, 1e-3);
    EXPECT_NEAR(scaled.transform().localEulerAngles().y, 20, 1e-3);
}

}  // namespace
