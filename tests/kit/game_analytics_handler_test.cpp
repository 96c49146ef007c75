// The game's action reports: the level prefix read at start, the shortcuts, and what reaches the
// second analytics service.
#include <gtest/gtest.h>

#include "game/core/game_analytics_handler.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/recording_services.h"

namespace {

using game::core::GameAnalyticsHandler;

// Members are destroyed in reverse order, so the recording services outlive the engine that uses
// them.
class ActionReports : public ::testing::Test {
protected:
    kit_test::RecordingServices services;
    platform::Engine engine;
    GameAnalyticsHandler* handler = nullptr;
    void SetUp() override {
        services.Install(engine);
        KorvaneMediation::AnalyticsManager::Of(engine);
        // The level must be stored before the handler's first frame, because it is read once at
        // start.
        engine.prefs().SetInt("SS_MN", 4);
        handler = &engine.CreateObject("analytics").AddComponent<GameAnalyticsHandler>();
        engine.RunFrames(1);
    }
    // Keeps only the second analytics service's events and drops whatever else the recorder holds.
    std::vector<std::string> Events() { return services.recorder.Starting("second Event"); }
};

TEST_F(ActionReports, ShortcutsSendTheirListsForTheLevelReadAtStart) {
    struct Case {
        std::function<void()> send;
        std::string json;
    };
    // In an action list the last text is the value and each one before it becomes a nesting level:
    // {"Skin", "Gun", "3", "BuyButton"} gives {"Skin":{"Gun":{"3":"BuyButton"}}}. The level
    // shortcuts put "normal" and "Level_4" around that, while SendActions sends the list as it
    // stands.
    const std::vector<Case> cases = {
        {[&] { handler->PauseButton(); }, R"({"normal":{"Level_4":"PauseButton"}})"},
        {[&] { handler->WinScreenNextButton(); },
         R"({"normal":{"Level_4":{"WinScreen":"NextButton"}}})"},
        {[&] { handler->PauseScreenAnalytics("SkipButton"); },
         R"({"normal":{"Level_4":{"PauseScreen":"SkipButton"}}})"},
        {[&] { handler->FailedScreen("RetryButton"); },
         R"({"normal":{"Level_4":{"FailedScreen":"RetryButton"}}})"},
        {[&] {
             handler->Send_LevelActions({"LevelScreen", "PlayButton"});
         },
         R"({"normal":{"Level_4":{"LevelScreen":"PlayButton"}}})"},
        {[&] {
             handler->SendActions({"MainMenu", "FreeGoldButton"});
         },
         R"({"MainMenu":"FreeGoldButton"})"},
        {[&] {
             handler->SendActions({"Skin", "Gun", "3", "BuyButton"});
         },
         R"({"Skin":{"Gun":{"3":"BuyButton"}}})"},
    };
    for (const Case& c : cases) {
        // The cases share one handler and recorder, so the records are cleared for each. The
        // comparison then demands exactly one event per call.
        services.recorder.Clear();
        c.send();
        EXPECT_EQ(Events(), std::vector<std::string>{"second Event GameData " + c.json});
    }
}

TEST_F(ActionReports, ALevelChangeInsideTheSceneIsNotSeen) {
    // The handler has already started with 4, so the new value changes neither the report nor
    // levelNumber().
    engine.prefs().SetInt("SS_MN", 9);
    handler->PauseButton();
    EXPECT_EQ(Events(), std::vector<std::string>{
                            R"(second Event GameData {"normal":{"Level_4":"PauseButton"}})"});
    EXPECT_EQ(handler->levelNumber(), 4);
}

TEST_F(ActionReports, ButtonsReachTheShortcutsByName) {
    // The lookup gives null for a name that is not registered, so the test stops there before
    // using the entry.
    const platform::MethodEntry* entry = handler->Methods().Find("PauseScreenAnalytics");
    ASSERT_NE(entry, nullptr);
    // The text argument goes through the method table and must produce the same event as the
    // direct call in the first test.
    entry->callWith(*handler, std::string("SkipButton"));
    EXPECT_EQ(Events(),
              std::vector<std::string>{
                  R"(second Event GameData {"normal":{"Level_4":{"PauseScreen":"SkipButton"}}})"});
}

}  // namespace
