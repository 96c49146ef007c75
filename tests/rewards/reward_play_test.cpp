// The reward pieces in the whole game, headless, with the stand-in ad networks answering: a
// mission won with fire bullets, a victory multiplied by a video, a revive by video after the
// bullets ran out, the countdown running out without it, and a mission without a perk manager.
#include <gtest/gtest.h>

#include "game/core/gameplay_scenes.h"
#include "game/rewards/chance_timeout_script.h"
#include "game/rewards/perk_bullet_manager.h"
#include "game/rewards/victory_reward_multiplier.h"
#include "platform/input/touch_script.h"
#include "player/game_run.h"

namespace reward_test {
namespace {

using game::core::PerkBulletType;
using platform::UiDriver;

// Plays whole missions through the engine and checks the reward pieces where they meet: perk
// popup, victory multiplier and revive panel. Input comes from a touch script, or from UiDriver
// clicks on the paths below, and results are read from the session, the firing system, the stored
// gold and the log. Waits are given as game seconds or as a condition with a limit, because the
// ads answer after a delay.
constexpr const char* kPerkPopup = "MissionCanvas/PerkBulletsPopup/Panel/";
constexpr const char* kRevive = "MissionCanvas/ChancePanal/";
constexpr const char* kClaim = "MissionCanvas/WinPanalObj/RewardArea/RewardClaimBtn";

/// Plays the shipped touch script `script` from the moment the controller scene opens.
void PlayScript(player_test::GameRun& run, const char* script) {
    std::vector<platform::ContentIssue> issues;
    auto source = std::make_unique<platform::TouchScriptInput>(platform::ReadTouchScript(
        std::filesystem::path(SNIPER_CONTENT_DIR) / "inputs" / script, issues));
    ASSERT_TRUE(issues.empty());
    // Kept before the move below, which leaves source empty; the listener needs the script after
    // the input module has taken it over.
    platform::TouchScriptInput* touches = source.get();
    run.engine.Module<platform::Input>().SetSource(std::move(source));
    // The listener holds run by reference, so run must outlive the scenes it is registered with.
    run.engine.scenes().AddSceneLoadedListener(
        [touches, &run](const platform::Scene& scene, platform::LoadSceneMode) {
            // Started once only: a later load of the controller scene must not restart the
            // touches. Both clocks are handed over as the script's starting point.
            if (!touches->started() &&
                scene.buildIndex == static_cast<int>(game::core::GameplayScenes::Controller))
                touches->Start(run.engine.time().time(), run.engine.time().unscaledTime());
        });
}

TEST(RewardPlay, AMissionWonWithFireBulletsTakenByVideo) {
    player_test::GameRun run(18);
    // Shared with the log sink, because run is declared first and so destroyed last: the sink may
    // still hold the lines after this local is gone.
    auto lines = std::make_shared<std::vector<std::string>>();
    run.engine.log().AddSink(
        [lines](platform::LogLevel, std::string_view line) { lines->emplace_back(line); });
    PlayScript(run, "perk_fire.json");
    // There is no session before the mission is set up, so it is tested before it is used. RunFor
    // stops early once this is true.
    auto ended = [&] { return run.session() && run.session()->MissionEnded(); };
    run.engine.RunFor(200, 60.0, ended);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(run.session()->IsWin);
    EXPECT_EQ(run.firing()->perkBulletSelected, PerkBulletType::Fire);
    // The selected perk alone shows only the choice; this line shows that the fire bullets reached
    // an enemy.
    EXPECT_NE(std::find(lines->begin(), lines->end(), "HumanSoldier killed with fire bullets"),
              lines->end());
}

TEST(RewardPlay, AVictoryMultipliedByAVideoPaysTheZoneTimesTheReward) {
    player_test::GameRun run(1);
    PlayScript(run, "soldier.json");
    ASSERT_TRUE(run.RunUntil([&] { return UiDriver::IsShown(run.engine, kClaim); }, 120));
    run.engine.RunFor(1.3);
    // Read before the claim, so the payment can be measured as a difference.
    const int before = run.engine.prefs().GetInt("_Gold", 0);
    auto* multiplier = run.engine.FindObjectOfType<game::rewards::VictoryRewardMultiplier>();
    ASSERT_NE(multiplier, nullptr);
    const auto claimed = UiDriver::Click(run.engine, kClaim);
    ASSERT_TRUE(claimed) << claimed.reason;
    // Read after the click, when the zone has been chosen. With 500 gold before, zone 3 and a
    // reward of 200, the balance must become 500 + 3 * 200 = 1100.
    const int zone = multiplier->multiplierValue;
    const int reward = run.session()->MissionWinMoney;
    EXPECT_GE(zone, 2);
    ASSERT_TRUE(run.RunUntil([&] { return multiplier->IsRewardGiven(); }, 20));
    EXPECT_EQ(run.engine.prefs().GetInt("_Gold", 0), before + zone * reward);
    // Next then goes on without paying again.
    run.engine.RunFor(1);
    std::string next;
    // Finds the next button by the end of its path, so the test does not depend on which part of
    // the win panel holds it.
    for (const std::string& path : UiDriver::ClickableButtons(run.engine))
        if (path.find("WinPanalObj/") != std::string::npos && path.ends_with("/NextButton"))
            next = path;
    const auto pressed = UiDriver::Click(run.engine, next);
    ASSERT_TRUE(pressed) << next << ": " << pressed.reason;
    EXPECT_EQ(run.engine.prefs().GetInt("_Gold", 0), before + zone * reward);
}

/// Level 7 (bullets counted) at its first firing position with the last bullet spent.
void OutOfBullets(player_test::GameRun& run) {
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    run.session()->TotalBullets = 0;
    run.session()->SetBulletText();
    ASSERT_TRUE(UiDriver::IsShown(run.engine, kRevive));
}

TEST(RewardPlay, AReviveByVideoAfterTheBulletsRanOut) {
    player_test::GameRun run(7);
    OutOfBullets(run);
    run.engine.RunFor(1.5);
    ASSERT_TRUE(UiDriver::Click(run.engine, std::string(kRevive) + "ReviveButton"));
    // The video takes time to play, so the bullets are waited for. The 8 seconds afterwards
    // outlast a full countdown, which shows that it has stopped.
    ASSERT_TRUE(run.RunUntil([&] { return run.session()->TotalBullets == 3; }, 15));
    EXPECT_FALSE(UiDriver::IsShown(run.engine, kRevive));
    run.engine.RunFor(8);
    EXPECT_FALSE(run.session()->MissionEnded()) << "play goes on";
}

TEST(RewardPlay, TheCountdownRunsOutWithoutTheVideo) {
    player_test::GameRun run(7);
    OutOfBullets(run);
    // At 2.7 of 5 seconds two whole fifths have gone, so 3 is shown; the next 2.6 bring the total
    // to 5.3, past the end.
    run.engine.RunFor(2.7);
    EXPECT_EQ(UiDriver::TextOf(run.engine, std::string(kRevive) + "Seconds"), "3");
    EXPECT_FALSE(run.session()->MissionEnded());
    run.engine.RunFor(2.6);
    EXPECT_TRUE(run.session()->MissionEnded());
    EXPECT_FALSE(run.session()->IsWin);
    EXPECT_TRUE(run.session()->LosePanalObj->activeSelf());
}

TEST(RewardPlay, TheFreePerkOfLevelFourIsTakenByTapAndHoldsTheStartUntilThen) {
    player_test::GameRun run(4);
    // Keeps the run from answering the free offer itself, so that the tap below is the answer that
    // lets the player go.
    run.answerFreePerks = false;
    const std::string fire = std::string(kPerkPopup) + "FireBulletButton";
    ASSERT_TRUE(run.RunUntil([&] { return UiDriver::IsShown(run.engine, fire); }, 30));
    EXPECT_FALSE(UiDriver::IsShown(run.engine, std::string(kPerkPopup) + "PerkNoThanksButton"));
    run.engine.RunFor(3);
    EXPECT_EQ(run.movement()->MovePoint, 0) << "the player waits for the answer";
    ASSERT_TRUE(UiDriver::Click(run.engine, fire));
    EXPECT_TRUE(run.ReachFirstFiringPosition());
}

TEST(RewardPlay, AMissionWithoutAPerkManagerPlaysWithoutAPerk) {
    player_test::GameRun run(6);
    // The manager must exist before it can be removed, so the test waits for its instance and then
    // destroys the object that carries it, ahead of the first move.
    ASSERT_TRUE(run.RunUntil([&] {
        return game::rewards::PerkBulletManager::Class(run.engine).instance.get() != nullptr;
    }));
    run.engine.Destroy(game::rewards::PerkBulletManager::Class(run.engine).instance->gameObject());
    ASSERT_TRUE(run.ReachFirstFiringPosition()) << "no manager: no offer holds the start";
    run.input().Press(platform::Vec2{1160, 120});
    run.Frames(30);
    ASSERT_NE(run.firing(), nullptr);
    EXPECT_EQ(run.firing()->perkBulletSelected, PerkBulletType::None);
}

}  // namespace
}  // namespace reward_test
