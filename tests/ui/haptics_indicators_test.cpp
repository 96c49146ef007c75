/*
 * Checks the haptics log and the on-screen markers that point at targets. Haptic calls are made
 * between frames, and the log, the callback and the counters are compared with them. The marker
 * tests give a facility component a camera, place targets in the world, run a frame and read the
 * markers back from the Indicators module. Positions are expected in a 1280 by 720 screen with y
 * growing upwards. A frame must run after targets or the camera change before new markers are
 * expected.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/indicators/indicators.h"
#include "platform/indicators/off_screen_indicator_target.h"
#include "platform/indicators/projection.h"

namespace ui_test {
namespace {

using namespace platform;

// Three frames of 1/60 s put the first pattern at 0.05 s. The next three run with the time scale
// at 0 and must still move the clock to 0.1 s.
TEST(HapticsModule, RecordsEachPatternWithItsTime) {
    Engine engine;
    Haptics& h = engine.Module<Haptics>();
    std::vector<HapticType> shown;
    h.onPlay = [&](const HapticEvent& e) { shown.push_back(e.type); };
    engine.RunFrames(3);
    h.SoftImpact();
    engine.time().SetTimeScale(0);  // recorded in real time
    engine.RunFrames(3);
    h.MediumImpact();
    h.Selection();
    h.Warning();
    ASSERT_EQ(h.recent().size(), 4u);
    EXPECT_NEAR(h.recent()[0].time, 3 / 60.0, 1e-6);
    EXPECT_EQ(h.recent()[0].frame, 3);
    EXPECT_NEAR(h.recent()[1].time, 6 / 60.0, 1e-6);
    EXPECT_EQ(shown, (std::vector<HapticType>{HapticType::SoftImpact, HapticType::MediumImpact,
                                              HapticType::Selection, HapticType::Warning}));
    EXPECT_EQ(h.count(HapticType::SoftImpact), 1);
    EXPECT_EQ(HapticName(h.recent().back().type), "Warning");
    // Plays enough to overflow the log. With the one SoftImpact from the start the counter reaches
    // kKeep + 10 + 1, while the log stays at kKeep entries.
    for (size_t i = 0; i < Haptics::kKeep + 10; ++i)
        h.SoftImpact();
    EXPECT_EQ(h.recent().size(), Haptics::kKeep);  // the log is bounded, the counts are not
    EXPECT_EQ(h.count(HapticType::SoftImpact), static_cast<int>(Haptics::kKeep) + 11);
}

// Members are built in declaration order, so the engine comes first and the HUD object exists
// before the facility is added to it. No camera is set here; each test chooses its own.
class IndicatorTest : public ::testing::Test {
protected:
    Engine engine;
    Indicators& indicators = engine.Module<Indicators>();
    GameObject& scope = engine.CreateObject("Gun");
    GameObject& back = engine.CreateObject("back");
    GameObject& hud = engine.CreateObject("HUD");
    OffScreenIndicator& facility = hud.AddComponent<OffScreenIndicator>();

    // The object is placed before the target component is added. The returned reference belongs to
    // the engine's object and ends with it.
    OffScreenIndicatorTarget& Enemy(const char* name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<OffScreenIndicatorTarget>();
    }
};

TEST_F(IndicatorTest, TargetsInViewGetAMarkerAtTheirScreenPoint) {
    facility.SetCamera(&scope);  // at the origin looking along +Z
    auto& ahead = Enemy("ahead", {0, 0, 10});
    auto& right = Enemy("right", {5, 0, 10});
    engine.RunFrames(1);
    ASSERT_EQ(indicators.markers().size(), 2u);
    const IndicatorMarker* m = indicators.MarkerOf(ahead);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->onScreen);
    EXPECT_NEAR(m->screenPosition.x, 640, 1e-3);
    EXPECT_NEAR(m->screenPosition.y, 360, 1e-3);
    EXPECT_NEAR(m->distance, 10, 1e-4);
    // The expected point comes from the projection helper, given a field of view of 60 and the
    // 1280 by 720 size, so the module's own camera defaults have to agree with these values.
    Vec3 p = PerspectiveProject(scope.transform(), 60, {1280, 720}, right.WorldPoint());
    EXPECT_NEAR(indicators.MarkerOf(right)->screenPosition.x, p.x, 1e-3);
    EXPECT_GT(p.x, 640);
}

TEST_F(IndicatorTest, TargetsOutOfViewOrBehindSitOnTheEdgePointingAtThem) {
    facility.SetCamera(&scope);
    indicators.edgeMargin = 40;
    struct Case {
        const char* name;
        Vec3 at;
        Vec2 edge;  // expected marker position
        float angle;
    };
    // With a margin of 40 the marker limits are 40 and 1280 - 40 = 1240 across, and 720 - 40 = 680
    // at the top. Angles run from 0 at the right through 90 upwards to 180 at the left. The last
    // case has negative depth, where a plain perspective divide would mirror the target to the
    // left edge.
    const Case cases[] = {
        {"far right", {100, 0, 10}, {1240, 360}, 0},
        {"far left", {-100, 0, 10}, {40, 360}, 180},
        {"high up", {0, 100, 10}, {640, 680}, 90},
        {"behind, to the right", {5, 0, -10}, {1240, 360}, 0},
    };
    // Filled in case order, so targets[i] belongs to cases[i] in the checks.
    std::vector<OffScreenIndicatorTarget*> targets;
    for (const auto& c : cases)
        targets.push_back(&Enemy(c.name, c.at));
    engine.RunFrames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const IndicatorMarker* m = indicators.MarkerOf(*targets[i]);
        ASSERT_NE(m, nullptr) << cases[i].name;
        EXPECT_FALSE(m->onScreen) << cases[i].name;
        EXPECT_NEAR(m->screenPosition.x, cases[i].edge.x, 1e-2) << cases[i].name;
        EXPECT_NEAR(m->screenPosition.y, cases[i].edge.y, 1e-2) << cases[i].name;
        EXPECT_NEAR(m->angleDegrees, cases[i].angle, 1e-3) << cases[i].name;
    }
}

TEST_F(IndicatorTest, SwitchingTheCameraEachFrameReprojects) {
    // The second camera stands at z = 20 and faces the enemy at z = 10, so both cameras measure
    // 10. The distance cannot tell them apart; being on screen from the turned camera is what
    // shows it was used.
    back.transform().SetPosition({0, 0, 20});
    back.transform().SetRotation(Quat::Euler(0, 180, 0));  // looking back at the origin
    auto& enemy = Enemy("enemy", {0, 0, 10});
    facility.SetCamera(&scope);
    engine.RunFrames(1);
    EXPECT_NEAR(indicators.MarkerOf(enemy)->distance, 10, 1e-4);
    facility.SetCamera(&back);
    engine.RunFrames(1);
    EXPECT_TRUE(indicators.MarkerOf(enemy)->onScreen);
    EXPECT_EQ(indicators.camera(), &back);
    // A projector installed by the camera layer takes over.
    indicators.SetProjector([&](GameObject& cam, Vec3) -> std::optional<Vec3> {
        // Answers only for the back camera, with a point no real projection of this scene would
        // give at its centre line. The marker keeps x and y, so {1, 2} proves the projector was
        // asked.
        if (&cam == &back) return Vec3{1, 2, 5};
        return std::nullopt;
    });
    engine.RunFrames(1);
    EXPECT_EQ(indicators.MarkerOf(enemy)->screenPosition, (Vec2{1, 2}));
}

TEST_F(IndicatorTest, HiddenOrDestroyedTargetsLoseTheirMarker) {
    facility.SetCamera(&scope);
    auto& a = Enemy("a", {0, 0, 10});
    auto& b = Enemy("b", {1, 0, 10});
    auto& c = Enemy("c", {100, 0, 10});
    // At x = 100 and depth 10 this target is outside the view, so with the edge arrow off only a
    // and b are left to count.
    c.showOffScreen = false;
    engine.RunFrames(1);
    EXPECT_EQ(indicators.markers().size(), 2u);  // c is off screen without an edge arrow
    // Deactivating and destroying must both remove a marker by the next frame. Reactivating a
    // brings its marker back, so hiding does not unregister the target; clearing the camera then
    // removes the marker of a target that is still active.
    a.gameObject().SetActive(false);
    engine.Destroy(b.gameObject());
    engine.RunFrames(1);
    EXPECT_TRUE(indicators.markers().empty());
    a.gameObject().SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(indicators.markers().size(), 1u);
    facility.SetCamera(nullptr);
    engine.RunFrames(1);
    EXPECT_TRUE(indicators.markers().empty());
}

TEST_F(IndicatorTest, MarkersReadLateOrEveryFrameAreThoseOfTheLatestFrame) {
    facility.SetCamera(&scope);
    auto& enemy = Enemy("enemy", {0, 0, 10});
    engine.RunFrames(3);  // unread
    EXPECT_NEAR(indicators.MarkerOf(enemy)->distance, 10, 1e-4);
    enemy.transform().SetPosition({0, 0, 20});
    engine.RunFrames(1);  // read last frame, moved since
    EXPECT_NEAR(indicators.MarkerOf(enemy)->distance, 20, 1e-4);
    // Moves the target sideways out of view, so the next read must change the on-screen state as
    // well as the distance.
    enemy.transform().SetPosition({100, 0, 20});
    engine.RunFrames(2);
    EXPECT_FALSE(indicators.markers().at(0).onScreen);

    // A reader that draws every frame gets them as the frame left them.
    indicators.KeepRefreshed();
    enemy.transform().SetPosition({0, 0, 30});
    engine.RunFrames(1);
    // This move comes after the frame, so the marker must still say 30. Only the next frame may
    // turn it into 40.
    enemy.transform().SetPosition({0, 0, 40});
    EXPECT_NEAR(indicators.MarkerOf(enemy)->distance, 30, 1e-4);
    engine.RunFrames(1);
    EXPECT_NEAR(indicators.MarkerOf(enemy)->distance, 40, 1e-4);
}

}  // namespace
}  // namespace ui_test
