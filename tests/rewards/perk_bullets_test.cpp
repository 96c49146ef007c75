// The perk-bullet offer: which levels offer it and how, what the buttons take, the first move it
// holds, and the perk the firing system and the enemies get from it.
#include <gtest/gtest.h>

#include "game/rewards/perk_offers.h"
#include "reward_world.h"
#include "support/temp_dir.h"

namespace reward_test {
namespace {

using game::core::PerkBulletType;
using game::rewards::PerkOffer;

// Checks the bullet perk offer from two sides: the popup in a mission world, and the reader of the
// offer file. The mission tests store a level, build the popup with AddPerks and let frames pass
// before CheckForPerksShow or a button call; the outcome is then read from the popup, the rig's
// StartFirstMove and the manager's selectedPerk. Take hands over the calls logged so far and
// starts the log afresh, so a test takes once before the action it measures. The file tests give
// ReadPerkOffers the shipped file and a set of broken ones, which must be refused with an issue.
struct OfferCase {
    int level;
    bool flag;
    PerkOffer offer;
};

class PerkOfferTest : public ::testing::TestWithParam<OfferCase> {};

// Both the level and the facade's BulletsPowerups flag decide the outcome, so the flag is set
// before the check runs. One row of the table below gives one test.
TEST_P(PerkOfferTest, ShowsTheOfferOfItsLevel) {
    const OfferCase& c = GetParam();
    MissionWorld w(WorldOptions{.storedLevel = c.level});
    w.facade->BulletsPowerups = c.flag;
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    // Cleared just before the check, so that a true value afterwards can only come from the offer
    // holding the first move.
    w.rig->StartFirstMove = false;
    p.manager->CheckForPerksShow();

    const bool shown = c.offer != PerkOffer::None;
    EXPECT_EQ(p.popup->activeSelf(), shown);
    EXPECT_EQ(w.rig->StartFirstMove, shown) << "the first move waits exactly while it is up";
    EXPECT_EQ(p.freeInfo->activeSelf(), c.offer == PerkOffer::Free);
    EXPECT_EQ(p.videoInfo->activeSelf(), c.offer == PerkOffer::Rewarded);
    // The no-thanks button is looked at only when an offer is up; with no offer the hidden popup
    // is all that counts.
    if (c.offer == PerkOffer::Free)
        EXPECT_FALSE(p.noThanks->gameObject().activeSelf()) << "a free perk must be taken";
    if (c.offer == PerkOffer::Rewarded) EXPECT_TRUE(p.noThanks->gameObject().activeSelf());
}

// Level 4 is the free one, 6, 8 and 40 ask for a video, and 3, 5 and 11 offer nothing. Levels 4
// and 8 come a second time with the flag off, which must hide an offer the level would otherwise
// have.
INSTANTIATE_TEST_SUITE_P(
    Levels, PerkOfferTest,
    ::testing::Values(OfferCase{3, true, PerkOffer::None}, OfferCase{4, true, PerkOffer::Free},
                      OfferCase{4, false, PerkOffer::None}, OfferCase{5, true, PerkOffer::None},
                      OfferCase{6, true, PerkOffer::Rewarded},
                      OfferCase{8, true, PerkOffer::Rewarded}, OfferCase{8, false, PerkOffer::None},
                      OfferCase{11, true, PerkOffer::None},
                      OfferCase{40, true, PerkOffer::Rewarded}),
    [](const auto& info) {
        // The flag belongs in the name because levels 4 and 8 appear twice and test names must
        // differ: level 8 gives Level8FlagOn and Level8FlagOff.
        return "Level" + std::to_string(info.param.level) +
               (info.param.flag ? "FlagOn" : "FlagOff");
    });

TEST(PerkBullets, AFreeButtonTakesItsPerkAndLetsTheMissionGoOn) {
    MissionWorld w(WorldOptions{.storedLevel = 4});
    w.facade->BulletsPowerups = true;
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    p.manager->CheckForPerksShow();
    ASSERT_TRUE(p.popup->activeSelf());
    // Empties the log of the set-up's calls, so the last check sees only what the press caused.
    w.Take();
    ASSERT_TRUE(p.lightning->Press());
    EXPECT_EQ(p.manager->selectedPerk, PerkBulletType::Lighting);
    EXPECT_FALSE(p.popup->activeSelf());
    EXPECT_FALSE(w.rig->StartFirstMove);
    EXPECT_TRUE(w.Take().empty()) << "a free perk asks for no video";
}

// The press only asks for the video; the perk, the closing of the popup and the release of the
// first move all wait for Grant.
TEST(PerkBullets, AVideoPerkIsTakenOnlyWhenItsVideoIsWatched) {
    MissionWorld w(WorldOptions{.storedLevel = 6});
    w.facade->BulletsPowerups = true;
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    p.manager->CheckForPerksShow();
    w.Take();
    ASSERT_TRUE(p.ice->Press());
    EXPECT_EQ(w.Take(), mission_test::CallLog{"ShowRewardedVideo BulletPerk_Ice"});
    EXPECT_EQ(p.manager->selectedPerk, PerkBulletType::None) << "nothing before the reward";
    EXPECT_TRUE(p.popup->activeSelf()) << "an unfinished video leaves the popup open";
    EXPECT_TRUE(w.rig->StartFirstMove);
    // Delivers the reward of the video asked for above, and the three results change together.
    w.ads->Grant();
    EXPECT_EQ(p.manager->selectedPerk, PerkBulletType::Ice);
    EXPECT_FALSE(p.popup->activeSelf());
    EXPECT_FALSE(w.rig->StartFirstMove);
}

// Calls the click handler directly, so neither the flag nor an open popup is needed. Types 1, 2
// and 3 add their own ending to the placement; 0 and 7 name no perk here and still ask for a
// video, under the bare BulletPerk.
TEST(PerkBullets, EachVideoButtonNamesItsPerkInThePlacement) {
    MissionWorld w(WorldOptions{.storedLevel = 6});
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    w.Take();
    for (int type : {1, 2, 3, 0, 7})
        p.manager->OnPerkButtonClick_Rewarded(type);
    EXPECT_EQ(w.Take(), (mission_test::CallLog{
                            "ShowRewardedVideo BulletPerk_Fire", "ShowRewardedVideo BulletPerk_Ice",
                            "ShowRewardedVideo BulletPerk_Light", "ShowRewardedVideo BulletPerk",
                            "ShowRewardedVideo BulletPerk"}));
}

TEST(PerkBullets, DecliningTheVideoOfferClosesWithoutAPerk) {
    MissionWorld w(WorldOptions{.storedLevel = 8});
    w.facade->BulletsPowerups = true;
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    p.manager->CheckForPerksShow();
    ASSERT_TRUE(p.noThanks->Press());
    EXPECT_FALSE(p.popup->activeSelf());
    EXPECT_FALSE(w.rig->StartFirstMove);
    EXPECT_EQ(p.manager->selectedPerk, PerkBulletType::None);
}

TEST(PerkBullets, WithoutTheFacadeTheVideoButtonsDoNothingAndNoThanksStillCloses) {
    MissionWorld w(WorldOptions{.storedLevel = 6, .facade = false});
    PerkPopup p = AddPerks(w);
    w.Frames(2);
    // Wires the buttons and opens the popup by hand, without going through CheckForPerksShow, so
    // the presses are tested on their own.
    p.manager->SetButtons_Rewarded();
    p.popup->SetActive(true);
    ASSERT_TRUE(p.fire->Press());
    EXPECT_TRUE(p.popup->activeSelf());
    EXPECT_EQ(p.manager->selectedPerk, PerkBulletType::None);
    ASSERT_TRUE(p.noThanks->Press());
    EXPECT_FALSE(p.popup->activeSelf());
}

TEST(PerkBullets, EveryMissionStartsWithoutAPerk) {
    MissionWorld w(WorldOptions{.storedLevel = 4});
    PerkPopup p = AddPerks(w);
    // A perk left over on the first manager, which must not reach the one added next.
    p.manager->selectedPerk = PerkBulletType::Fire;
    PerkPopup next = AddPerks(w);
    w.Frames(1);
    EXPECT_EQ(next.manager->selectedPerk, PerkBulletType::None);
    EXPECT_EQ(game::rewards::PerkBulletManager::Class(w.engine).instance.get(), next.manager)
        << "the newest manager is the instance";
}

// The offer file: what it says, and what a broken one reports.
TEST(PerkOfferFile, TheShippedFileOffersFreeOnFourAndByVideoOnLaterEvenLevels) {
    std::vector<platform::ContentIssue> issues;
    auto offers =
        game::rewards::ReadPerkOffers(game::rewards::PerkOffersPath(SNIPER_CONTENT_DIR), issues);
    ASSERT_TRUE(offers) << (issues.empty() ? "" : issues[0].ToString());
    for (int level = 1; level <= 60; ++level) {
        // The rule written out independently of the file: level 2 is even but comes before 4, so
        // it gets nothing; 4 is free, 5 gets nothing and 6 asks for a video.
        const PerkOffer want = level == 4                    ? PerkOffer::Free
                               : level > 4 && level % 2 == 0 ? PerkOffer::Rewarded
                                                             : PerkOffer::None;
        EXPECT_EQ(offers->OfferFor(level), want) << "level " << level;
    }
}

struct BadFileCase {
    const char* json;
    const char* field;
};

class BadPerkOfferFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadPerkOfferFile, IsRefusedNamingTheFileAndTheField) {
    testing_support::TempDir dir;
    const auto file = dir.Write("perk_offers.json", GetParam().json);
    std::vector<platform::ContentIssue> issues;
    // A refused file gives an empty result as well as an issue, so a caller can test the result
    // alone.
    EXPECT_FALSE(game::rewards::ReadPerkOffers(file, issues));
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues[0].file, file.string());
    EXPECT_NE(issues[0].ToString().find(GetParam().field), std::string::npos)
        << issues[0].ToString();
}

// In order: an unknown offer word, a level below 1, the same level listed twice, a step of 0, a
// missing step, and a top-level key that is not the expected "offers".
INSTANTIATE_TEST_SUITE_P(
    Files, BadPerkOfferFile,
    ::testing::Values(BadFileCase{R"({"offers": [{"level": 4, "offer": "gratis"}]})", "offer"},
                      BadFileCase{R"({"offers": [{"level": 0, "offer": "free"}]})", "level"},
                      BadFileCase{R"({"offers": [{"level": 4, "offer": "free"},
                                                  {"level": 4, "offer": "none"}]})",
                                  "level"},
                      BadFileCase{R"({"rewarded": {"from": 6, "every": 0}})", "every"},
                      BadFileCase{R"({"rewarded": {"from": 6}})", "every"},
                      BadFileCase{R"({"offer": []})", "offer"}));

}  // namespace
}  // namespace reward_test
