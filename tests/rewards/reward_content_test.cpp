// The mission reward content as `sniper content check` sees it: the shipped files pass, and a
// bad multiplier zone or perk offer is named by file and field.
#include <gtest/gtest.h>

#include "game/rewards/mission_reward_rules.h"
#include "support/temp_dir.h"

namespace reward_test {
namespace {

TEST(RewardContent, TheShippedFilesHaveNoProblem) {
    for (const auto& issue : game::rewards::CheckMissionRewardContent(SNIPER_CONTENT_DIR))
        ADD_FAILURE() << issue.ToString();
}

struct BadCase {
    const char* clip;
    const char* field;
};

class BadZones : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadZones, AreNamedByFileAndField) {
    testing_support::TempDir dir;
    dir.Write("rewards/perk_offers.json", R"({"offers": [], "rewarded": {"from": 6, "every": 2}})");
    const auto clip = dir.Write("animations/MultiplierSweep.json", GetParam().clip);
    const auto issues = game::rewards::CheckMissionRewardContent(dir.path());
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].file, clip.string());
    EXPECT_EQ(issues[0].field, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, BadZones,
    ::testing::Values(
        BadCase{R"({"length": 1, "events": [{"time": 0, "function": "MultiplierEvent", "int": 2},
                                            {"time": 0.5, "function": "MultiplierEvent", "int": 0}]})",
                "events[1].int"},
        BadCase{
            R"({"length": 1, "events": [{"time": 0, "function": "MultiplierEvent", "int": 101}]})",
            "events[0].int"},
        BadCase{R"({"length": 1, "events": [{"time": 0, "function": "StopAnimation"}]})",
                "events"}));

}  // namespace
}  // namespace reward_test
