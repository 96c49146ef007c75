// The drivers' recorded touches, written as a touch script and read back, are the touches they
// played: a replay of a run (the monkey's, the bot's) must press, drag and lift exactly there.
#include <gtest/gtest.h>

#include <fstream>

#include "game/autoplay/bot_input.h"
#include "platform/input/touch_script.h"

namespace autoplay_test {
namespace {

using platform::TouchEvent;
using platform::TouchEventPhase;

TEST(TouchRecord, PositionsReadBackBitForBit) {
    // Drags move by fractions of a pixel; the aim and the sliders follow every one.
    const std::vector<TouchEvent> events = {
        {0.016666, 0, TouchEventPhase::Began, {1092.33337f, 95.0412598f}, 0.016666},
        {0.033333, 0, TouchEventPhase::Moved, {1091.97f, 94.04f}, 0.033333},
        {0.05, 1, TouchEventPhase::Began, {0.0500000007f, 719.949951f}, 0.05},
        {0.05, 0, TouchEventPhase::Ended, {3.14159274f, 1e-3f}, 0.05},
    };
    const std::filesystem::path dir = std::filesystem::path(SNIPER_TEST_TMP) / "touch_record";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "run.json", std::ios::trunc) << game::autoplay::TouchScriptJson(events);
    std::vector<platform::ContentIssue> issues;
    const platform::TouchScript script = platform::ReadTouchScript(dir / "run.json", issues);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_EQ(script.touches.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(script.touches[i].position.x, events[i].position.x) << "event " << i;
        EXPECT_EQ(script.touches[i].position.y, events[i].position.y) << "event " << i;
        EXPECT_EQ(script.touches[i].phase, events[i].phase) << "event " << i;
        EXPECT_EQ(script.touches[i].id, events[i].id) << "event " << i;
    }
}

}  // namespace
}  // namespace autoplay_test
