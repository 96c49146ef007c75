// What the stored settings govern in a mission: with vibration off no haptic plays, however the
// player fires; with it on the shot is felt.
#include <gtest/gtest.h>

#include "platform/haptics/haptics.h"
#include "player/game_run.h"

namespace menu_test {
namespace {

constexpr platform::Vec2 kFireButton{1160, 120};

int HapticsOfOneShot(int vibration) {
    player_test::GameRun run(3);
    run.engine.prefs().SetInt("PrivacyPolicyAccept", 1);
    run.engine.prefs().SetInt("_Vibration", vibration);
    if (!run.ReachFirstFiringPosition()) return -1;
    auto& rig = *run.movement();
    run.RunUntil([&] { return rig.arrivalDone(); }, 2);
    auto& haptics = run.engine.Module<platform::Haptics>();
    haptics.Clear();
    run.input().Press(kFireButton);
    run.Frames(80);
    run.input().Release();
    run.Frames(200);
    return haptics.total();
}

TEST(SettingsEffect, VibrationOffSilencesEveryHapticOfAShot) {
    EXPECT_GT(HapticsOfOneShot(1), 0);
    EXPECT_EQ(HapticsOfOneShot(0), 0);
}

}  // namespace
}  // namespace menu_test
