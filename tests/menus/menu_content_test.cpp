// The loadout's content rules: the shipped catalogue and scenes keep them, and each broken rule
// is reported naming its file, object and field. Also the catalogue reader itself.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/game_components.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/loadout_catalogue.h"
#include "game/menus/menu_content_rules.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "support/temp_dir.h"

namespace menu_test {
namespace {

using platform::ContentIssue;

// Puts each issue on its own line. The tests stream the result into their expectations, so a
// failure shows everything the checker reported and not just that a match was absent.
std::string Joined(const std::vector<ContentIssue>& issues) {
    std::string out;
    for (auto& i : issues)
        out += i.ToString() + "\n";
    return out;
}

// Both fragments must occur in the same issue; a field from one and a message from another do not
// count. They are substrings, so "Button.onClick" also matches "Button.onClick[0]". Other issues
// in the list do not make it fail.
bool Has(const std::vector<ContentIssue>& issues, std::string_view field,
         std::string_view fragment) {
    for (auto& i : issues)
        if (i.field.find(field) != std::string::npos &&
            i.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Uses a default-configured engine, so the content folder is the real one, unlike the tests below
// that write their own.
TEST(MenuContent, TheShippedCatalogueAndScenesKeepEveryRule) {
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    engine.scenes().LoadBuildIndex();
    const auto issues = game::menus::CheckMenuContent(engine);
    EXPECT_TRUE(issues.empty()) << Joined(issues);

    // CheckMenuContent returns only issues, so the catalogue is read again here to get at its
    // rows. The minimum counts catch a catalogue that parses but has lost items, while adding
    // items keeps the test passing.
    std::vector<ContentIssue> read;
    auto table = game::menus::ReadLoadoutCatalogue(
        game::menus::CataloguePath(engine.config().contentDir, "loadout"), read);
    // Fatal on purpose: the lines below dereference the table.
    ASSERT_TRUE(table) << Joined(read);
    EXPECT_GE(table->outfits.size(), 6u);
    EXPECT_GE(table->guns.size(), 8u);
    EXPECT_GE(table->bullets.size(), 5u);
    EXPECT_FALSE(table->tryPacks.empty());
}

/// A content folder with one catalogue and one scene holding a shop of two guns.
struct SmallContent {
    // The arguments are raw JSON pasted into the templates. `guns` and `gunButtons` go between
    // array brackets, so one string can carry several comma-separated entries. `extra` lands right
    // after the last scene object and must therefore begin with its own comma.
    SmallContent(const std::string& guns, const std::string& gunButtons,
                 const std::string& extra = "") {
        // fmt reads doubled braces as literal ones and a lone pair as the slot to fill. Text put
        // into a slot is not scanned again, which is why the gun strings use single braces. The
        // try pack always asks for gun 1, so a catalogue with a single gun breaks its range.
        dir.Write("catalogues/loadout.json", fmt::format(R"({{
            "outfits": [{{"name": "A", "Price": 0, "OutfitMat": "a"}}],
            "guns": [{}],
            "bullets": [{{"name": "B", "Price": 0, "BulletMat": "b"}}],
            "tryPacks": [{{"Name": "P", "GunID": 1, "BulletID": 0}}]}})",
                                                         guns));
        // An empty file is enough to make "s" a known sound; it is the only clip in this folder.
        dir.Write("audio/s.wav", "");
        // Written without fmt, so its braces stay single. The outfit, the bullet and both standard
        // guns find their materials here.
        dir.Write("materials/test.json",
                  R"({"materials": {"a": {}, "b": {}, "g0": {}, "g1": {}, "m": {}}})");
        dir.Write("scenes/index.json",
                  R"({"scenes": [{"index": 1, "name": "MainMenu", "file": "menu.json"}]})");
        // Each button object carries a fixed call: g0 calls ChangeGun(0) and g1 calls
        // ChangeGun(1). The order of `gunButtons` alone therefore decides whether the button at a
        // position selects the item at that position.
        dir.Write("scenes/menu.json", fmt::format(R"({{"objects": [
            {{"id": "shop", "components": [{{"type": "LoadOutForHumanPlayer", "fields": {{
                "Catalogue": "loadout",
                "AllOutfitBtns": [{{"ref": "o0", "component": "OutfitBtnData"}}],
                "AllGunBtns": [{}],
                "AllBulletBtns": [{{"ref": "b0", "component": "BulletBtnData"}}]}}}}]}},
            {{"id": "o0", "components": [{{"type": "OutfitBtnData"}}, {{"type": "Button",
                "fields": {{"onClick": [{{"target": {{"ref": "shop",
                "component": "LoadOutForHumanPlayer"}}, "method": "ChangeOutfit", "int": 0}}]}}}}]}},
            {{"id": "b0", "components": [{{"type": "BulletBtnData"}}, {{"type": "Button",
                "fields": {{"onClick": [{{"target": {{"ref": "shop",
                "component": "LoadOutForHumanPlayer"}}, "method": "ChangeBullet", "int": 0}}]}}}}]}},
            {{"id": "g0", "components": [{{"type": "GunBtnData"}}, {{"type": "Button",
                "fields": {{"onClick": [{{"target": {{"ref": "shop",
                "component": "LoadOutForHumanPlayer"}}, "method": "ChangeGun", "int": 0}}]}}}}]}},
            {{"id": "g1", "components": [{{"type": "GunBtnData"}}, {{"type": "Button",
                "fields": {{"onClick": [{{"target": {{"ref": "shop",
                "component": "LoadOutForHumanPlayer"}}, "method": "ChangeGun", "int": 1}}]}}}}]}}
            {}]}})",
                                                  gunButtons, extra));
    }
    // Builds a new engine over the temporary folder on each call. The issues are returned by
    // value, so they outlive that engine.
    std::vector<ContentIssue> Check() {
        platform::EngineConfig config;
        config.contentDir = dir.path();
        config.logFile = false;
        config.stderrLevel = platform::LogLevel::Error;
        platform::Engine engine(config);
        game::RegisterGameComponents(engine.registry());
        engine.scenes().LoadBuildIndex();
        return game::menus::CheckMenuContent(engine);
    }
    // Members are initialised before the constructor body runs, so the folder is ready for the
    // writes above. The reader tests also use it directly to find the catalogue.
    testing_support::TempDir dir{"menu-content"};
};

// G1 must stay last and the text must end with its closing brace: two reader cases cut off that
// final character to add a field to G1.
const std::string kTwoGuns =
    R"({"name": "G0", "Price": 0, "GunMat": "g0", "WeaponSound": "s", "ScopeSprite": "c0"},
       {"name": "G1", "Price": 100, "GunMat": "g1", "WeaponSound": "s", "ScopeSprite": "c1"})";
// Order matters: the first reference is paired with guns[0], the second with guns[1].
const std::string kTwoButtons =
    R"({"ref": "g0", "component": "GunBtnData"}, {"ref": "g1", "component": "GunBtnData"})";

// The baseline for the tests below. Since the unchanged content yields no issue, whatever they
// find comes from the one thing they alter.
TEST(MenuContent, ASmallShopThatKeepsTheRulesHasNoProblems) {
    SmallContent content(kTwoGuns, kTwoButtons);
    const auto issues = content.Check();
    EXPECT_TRUE(issues.empty()) << Joined(issues);
}

TEST(MenuContent, AGunWithoutItsButtonIsReported) {
    SmallContent content(kTwoGuns, R"({"ref": "g0", "component": "GunBtnData"})");
    const auto issues = content.Check();
    EXPECT_TRUE(Has(issues, "LoadOutForHumanPlayer.AllGunBtns", "1 buttons for 2 items"))
        << Joined(issues);
    // Stops here on an empty list, because issues[0] would then be out of range.
    ASSERT_FALSE(issues.empty());
    EXPECT_NE(issues[0].file.find("menu.json"), std::string::npos);
    EXPECT_EQ(issues[0].object, "shop");
}

// The counts still agree, two buttons for two guns, so only the calls can reveal the swap:
// position 0 now holds g1, whose click calls ChangeGun(1) where ChangeGun(0) is needed.
TEST(MenuContent, AButtonShowingAnotherItemIsReported) {
    SmallContent content(
        kTwoGuns,
        R"({"ref": "g1", "component": "GunBtnData"}, {"ref": "g0", "component": "GunBtnData"})");
    const auto issues = content.Check();
    EXPECT_TRUE(Has(issues, "Button.onClick", "does not call ChangeGun(0)")) << Joined(issues);
}

// The target object and component both exist, leaving the method name as the only thing wrong. The
// [0] in the expected field is the position of the call within onClick.
TEST(MenuContent, ABindingToAMethodThatDoesNotExistIsReported) {
    SmallContent content(kTwoGuns, kTwoButtons, R"(,
        {"id": "x", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "shop", "component": "LoadOutForHumanPlayer"},
             "method": "BuyEverything"}]}}]})");
    const auto issues = content.Check();
    EXPECT_TRUE(Has(issues, "Button.onClick[0]", "has no method 'BuyEverything'"))
        << Joined(issues);
}

TEST(MenuContent, AGunSoundThatIsNoClipIsReported) {
    SmallContent content(
        R"({"name": "G0", "Price": 0, "GunMat": "g0", "WeaponSound": "s", "ScopeSprite": "c0"},
           {"name": "G1", "Price": 9, "GunMat": "g1", "WeaponSound": "bang", "ScopeSprite": "c1"})",
        kTwoButtons);
    EXPECT_TRUE(Has(content.Check(), "guns[1].WeaponSound", "no sound 'bang'"));
}

TEST(MenuContent, AMaterialThatIsNoneOfTheMaterialsIsReported) {
    SmallContent content(
        R"({"name": "G0", "Price": 0, "GunMat": "g0", "WeaponSound": "s", "ScopeSprite": "c0"},
           {"name": "G1", "Price": 9, "GunMat": "Chrome", "WeaponSound": "s", "ScopeSprite": "c1"})",
        kTwoButtons);
    EXPECT_TRUE(Has(content.Check(), "guns[1].GunMat", "no material 'Chrome'"));
}

// One catalogue breaks both rules: the first gun costs 50 instead of 0, and the second also costs
// 50, which shows that an equal price does not count as rising.
TEST(MenuContent, PricesMustStartFreeAndRise) {
    SmallContent content(
        R"({"name": "G0", "Price": 50, "GunMat": "g0", "WeaponSound": "s", "ScopeSprite": "c0"},
           {"name": "G1", "Price": 50, "GunMat": "g1", "WeaponSound": "s", "ScopeSprite": "c1"})",
        kTwoButtons);
    const auto issues = content.Check();
    EXPECT_TRUE(Has(issues, "guns[0].Price", "must be free")) << Joined(issues);
    EXPECT_TRUE(Has(issues, "guns[1].Price", "does not rise")) << Joined(issues);
}

// `name` becomes part of the test's name, so it has to be unique and made of characters GoogleTest
// accepts. `field` and `message` are fragments handed to Has, not whole texts.
struct ReaderCase {
    const char* name;
    std::string guns;
    const char* field;
    const char* message;
};

// The parameterised runs are listed under Problems/CatalogueReader, apart from the plain
// CatalogueReader tests further down.
class CatalogueReader : public ::testing::TestWithParam<ReaderCase> {};

// Calls the reader directly, without an engine, so scenes, sounds and materials play no part.
TEST_P(CatalogueReader, NamesTheFieldOfEveryProblem) {
    SmallContent content(GetParam().guns, kTwoButtons);
    std::vector<ContentIssue> issues;
    auto table =
        game::menus::ReadLoadoutCatalogue(content.dir.path() / "catalogues/loadout.json", issues);
    EXPECT_TRUE(Has(issues, GetParam().field, GetParam().message)) << Joined(issues);
    // Holds for each issue found, not just the expected one: all must name the catalogue file.
    for (auto& i : issues)
        EXPECT_NE(i.file.find("loadout.json"), std::string::npos) << i.file;
}

// "unknown" appends a third gun, hence index 2. "video" and "button" drop the closing brace of G1,
// add a field inside it and close it again, hence index 1. In "pack" the gun itself is valid, but
// the fixed try pack asks for gun 1 while a list of one allows only 0 to 0.
INSTANTIATE_TEST_SUITE_P(
    Problems, CatalogueReader,
    ::testing::Values(
        ReaderCase{"unknown", kTwoGuns + R"(, {"name": "G2", "Price": 5, "GunMat": "m",
                   "WeaponSound": "s", "ScopeSprite": "c", "Colour": 3})",
                   "guns[2].Colour", "unknown field"},
        ReaderCase{"missing", R"({"name": "G0", "Price": 0, "GunMat": "g0", "WeaponSound": "s"})",
                   "guns[0].ScopeSprite", "missing"},
        ReaderCase{"kind", R"({"name": "G0", "Price": "free", "GunMat": "g0",
                   "WeaponSound": "s", "ScopeSprite": "c"})",
                   "guns[0].Price", "expected a whole number"},
        ReaderCase{"negative", R"({"name": "G0", "Price": -5, "GunMat": "g0",
                   "WeaponSound": "s", "ScopeSprite": "c"})",
                   "guns[0].Price", "from 0 to"},
        ReaderCase{"video",
                   kTwoGuns.substr(0, kTwoGuns.size() - 1) +
                       R"(, "video": {"Name": "V_", "UnlockyVideo": true, "VideoCOunt": 0}})",
                   "guns[1].video.VideoCOunt", "from 1 to"},
        ReaderCase{"button", kTwoGuns.substr(0, kTwoGuns.size() - 1) + R"(, "IsIAP": "Gems"})",
                   "guns[1].IsIAP", "expected one of"},
        ReaderCase{"pack", R"({"name": "G0", "Price": 0, "GunMat": "g0", "WeaponSound": "s",
                   "ScopeSprite": "c"})",
                   "tryPacks[0].GunID", "from 0 to 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last lookup matters as much as the refusals: it shows that the catalogues can be found in
// this setup, so the null results come from the names.
TEST(CatalogueReader, ANameThatIsAPathIsRefused) {
    platform::EngineConfig config;
    config.logFile = false;
    config.stderrLevel = platform::LogLevel::Error;
    platform::Engine engine(config);
    auto& tables = game::menus::LoadoutCatalogues::Of(engine);
    EXPECT_EQ(tables.Get("../scenes/index"), nullptr);
    EXPECT_EQ(tables.Get("/etc/passwd"), nullptr);
    EXPECT_NE(tables.Get("loadout"), nullptr);
}

TEST(CatalogueReader, AShopWhoseCatalogueIsMissingStaysEmptyAndSaysWhy) {
    platform::EngineConfig config;
    config.logFile = false;
    config.stderrLevel = platform::LogLevel::Error;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    // Must exist before the shop is activated, or the message about the file could be missed.
    platform::LogCapture log(engine.log());
    auto& object = engine.CreateObject("Shop");
    // Kept inactive until the fields are set, so that whatever runs on activation already sees
    // "nosuch".
    object.SetActive(false);
    auto& shop = object.AddComponent<game::menus::LoadOutForHumanPlayer>();
    shop.Catalogue = "nosuch";
    shop.IsGame = true;
    object.SetActive(true);
    engine.RunFrames(2);
    EXPECT_TRUE(shop.AllGuns.empty());
    // With no guns loaded, both indices are out of range. Neither call may crash or move Gunid
    // away from 0.
    shop.GotoGun(1);
    shop.ChangeGun(0);
    EXPECT_EQ(shop.Gunid, 0);
    EXPECT_TRUE(log.Contains("nosuch.json")) << "the missing file is named";
}

}  // namespace
}  // namespace menu_test
