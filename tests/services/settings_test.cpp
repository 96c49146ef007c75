// The service settings: the shipped file's values have the forms the services issue, the data
// directory overrides single keys, broken files name file and field, and secrets never print in
// clear.
#include <fstream>

#include <gmock/gmock.h>
#include <sstream>

#include "platform/engine/content_error.h"
#include "services/services_test_support.h"

namespace platform::testing {
namespace {

using Json = nlohmann::json;

// The pointers refer into `s`, so the settings must outlive the returned list. The list is kept by
// hand: 7 units for each of the two ad sets plus 9 single fields give 23 secrets. A secret added
// to ServiceSettings but not here escapes the masking test below.
std::vector<const Secret*> AllSecrets(const ServiceSettings& s) {
    std::vector<const Secret*> out;
    for (const FirstAdNetworkUnits* u : {&s.firstAdNetwork.production, &s.firstAdNetwork.test})
        for (const Secret* x :
             {&u->banner, &u->squareBanner, &u->interstitial, &u->splashInterstitial, &u->rewarded,
              &u->rewardedInterstitial, &u->appOpen})
            out.push_back(x);
    for (const Secret* x :
         {&s.mediation.sdkKey, &s.mediation.banner, &s.mediation.mrec, &s.mediation.interstitial,
          &s.mediation.rewarded, &s.attribution.appToken, &s.gameAnalytics.gameKey,
          &s.gameAnalytics.secretKey, &s.secondAnalytics.apiKey})
        out.push_back(x);
    return out;
}

TEST(ServiceSettings, TheShippedFileIsCompleteAndPrintsMasked) {
    ServiceSettings s = LoadServiceSettings(SNIPER_CONTENT_DIR, {});
    std::string printed = s.ToString();
    for (const Secret* secret : AllSecrets(s)) {
        // This must come first: searching for an empty string succeeds at position 0, so an empty
        // secret would fail the next check as if it had been printed in clear.
        ASSERT_FALSE(secret->empty());
        EXPECT_EQ(printed.find(secret->reveal()), std::string::npos) << secret->ToString();
        EXPECT_NE(printed.find(secret->ToString()), std::string::npos);
    }
    EXPECT_EQ(s.mediation.mrec.reveal(), "ENTER_MREC_AD_UNIT_ID_HERE");
    // In the test set, the two banner formats share one identifier and so do the two
    // interstitials, so a test identifier alone doesn't tell which format it belongs to.
    EXPECT_EQ(s.firstAdNetwork.test.squareBanner, s.firstAdNetwork.test.banner);
    EXPECT_EQ(s.firstAdNetwork.test.splashInterstitial, s.firstAdNetwork.test.interstitial);
    EXPECT_NE(s.firstAdNetwork.production.interstitial, s.firstAdNetwork.test.interstitial);
    EXPECT_FALSE(s.links.rateUs.empty());
    EXPECT_FALSE(s.pingAddress.empty());
}

TEST(ServiceSettings, TheDataDirectoryOverridesSingleKeys) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "settings");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the settings are loaded.
    std::ofstream(dir.path() / "settings" / "services.json")
        << R"({"mediation_network": {"interstitial": "0123456789abcdef"}})";
    // The baseline is loaded without a data directory. The override holds one key of
    // `mediation_network`, so equal sibling keys show that the section is merged key by key;
    // replacing it whole would lose `rewarded` and `sdkKey`.
    ServiceSettings base = LoadServiceSettings(SNIPER_CONTENT_DIR, {});
    ServiceSettings s = LoadServiceSettings(SNIPER_CONTENT_DIR, dir.path());
    EXPECT_EQ(s.mediation.interstitial.reveal(), "0123456789abcdef");
    EXPECT_EQ(s.mediation.rewarded, base.mediation.rewarded);
    EXPECT_EQ(s.mediation.sdkKey, base.mediation.sdkKey);
    EXPECT_EQ(s.attribution.appToken, base.attribution.appToken);
}

TEST(ServiceSettings, AMissingFileGivesEmptySettings) {
    TempDir dir;
    // The directory is empty, and the throwing form of the loader still returns: an absent file is
    // no error, unlike a broken one.
    ServiceSettings s = LoadServiceSettings(dir.path(), {});
    EXPECT_TRUE(s.mediation.sdkKey.empty());
}

// `field` is the dotted path that the error must carry, from the top-level section down to the
// key.
struct BadCase {
    const char* json;
    const char* field;
};

TEST(ServiceSettings, BrokenFieldsAreNamed) {
    // Each text has one fault, because the thrown error is checked for a single field. The banner
    // in capitals differs only in case from the value accepted as an override above. An unknown
    // key is reported under its own path, as `links.typo`, and a section of the wrong kind under
    // the section's name.
    for (const BadCase& c : {
             BadCase{R"({"first_ad_network": {"production": {"banner": "ca-app-pub-123/456"}}})",
                     "first_ad_network.production.banner"},
             BadCase{R"({"first_ad_network": {"test": {"rewarded": 5}}})",
                     "first_ad_network.test.rewarded"},
             BadCase{R"({"mediation_network": {"banner": "0123456789ABCDEF"}})",
                     "mediation_network.banner"},
             BadCase{R"({"mediation_network": {"sdk_key": "short"}})", "mediation_network.sdk_key"},
             BadCase{R"({"mediation_network": {"mrec": "ENTER_SOMETHING"}})",
                     "mediation_network.mrec"},
             BadCase{R"({"second_analytics": {"api_key": "not-a-uuid"}})",
                     "second_analytics.api_key"},
             BadCase{R"({"game_analytics": {"platforms": "Android"}})", "game_analytics.platforms"},
             BadCase{R"({"links": {"rate_us": "x", "typo": "y"}})", "links.typo"},
             BadCase{R"({"attribution": []})", "attribution"},
         }) {
        try {
            // The file name is only a label for the error here; the JSON comes from memory.
            ParseServiceSettings(Json::parse(c.json), "settings/services.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.issue().field, c.field) << c.json;
            EXPECT_EQ(e.issue().file, "settings/services.json");
        }
    }
}

TEST(ServiceSettings, EveryProblemIsListedAndAFolderOverrideIsNamed) {
    std::vector<ContentIssue> issues;
    ParseServiceSettings(Json::parse(R"({"ping_address": 1, "links": {"rate_us": true},
        "attribution": {"app_tokn": "x"}})"),
                         "s.json", issues);
    // This overload collects problems and goes on: a number as `ping_address`, a boolean as
    // `rate_us` and the unknown key `app_tokn` make three.
    EXPECT_EQ(issues.size(), 3u);

    TempDir dir;
    // The last path component becomes a directory too, so `services.json` exists but is a folder.
    std::filesystem::create_directories(dir.path() / "settings" / "services.json");
    issues.clear();
    EXPECT_FALSE(LoadServiceSettings(SNIPER_CONTENT_DIR, dir.path(), issues));
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].file, (dir.path() / "settings" / "services.json").string());
    EXPECT_THAT(issues[0].message, ::testing::HasSubstr("folder"));
}

TEST(ServiceSettings, ABrokenOverrideNamesTheOverrideFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "settings");
    const auto file = dir.path() / "settings" / "services.json";
    std::ofstream(file) << R"({"mediation_network": {"rewarded": "XYZ"}})";
    try {
        LoadServiceSettings(SNIPER_CONTENT_DIR, dir.path());
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // The full path is compared, so an error blamed on the shipped file, which has the same
        // name, would fail here.
        EXPECT_EQ(e.issue().file, file.string());
        EXPECT_EQ(e.issue().field, "mediation_network.rewarded");
    }
}

TEST(Secrets, EveryWayOfPrintingShowsAtMostTheLastFourAndNeverAThird) {
    Secret s("abcdefgh1234");
    std::ostringstream out;
    out << s;
    EXPECT_EQ(s.ToString(), "****1234");
    EXPECT_EQ(out.str(), "****1234");
    EXPECT_EQ(fmt::format("{}", s), "****1234");
    EXPECT_EQ(s.reveal(), "abcdefgh1234");
    // Four characters may show only if they are at most a third of the text, so 12 is the shortest
    // length that shows any: 11 characters give plain stars, 12 give `****ijkl`.
    for (auto [clear, masked] : std::vector<std::pair<std::string, std::string>>{
             {"", ""},
             {"ab", "****"},
             {"tok42", "****"},
             {"abcdefghijk", "****"},
             {"abcdefghijkl", "****ijkl"},
             {std::string(40, 'x') + "tail", "****tail"}}) {
        EXPECT_EQ(MaskSecretText(clear), masked) << clear;
        // Taking off the four stars leaves the visible count: `****ijkl` gives 8 - 4 = 4, and 4 *
        // 3 = 12 fits a text of 12. The condition keeps the unsigned subtraction from wrapping
        // when the masked text is empty.
        size_t shown = masked.size() > 4 ? masked.size() - 4 : 0;
        EXPECT_LE(shown * 3, clear.size()) << clear;
    }
}

// The shorter secret is a prefix of the longer and is added first. Replacing in that order would
// turn `abcdef1234567890` into `****34567890`, which shows eight characters instead of four.
TEST(Secrets, TheMaskerReplacesEveryOccurrenceLongestFirst) {
    Masker m;
    m.Add("abcdef123456");
    m.Add("abcdef1234567890");
    m.Add("tiny");  // too short to mask safely
    EXPECT_EQ(m.Mask("x abcdef1234567890 y abcdef123456 tiny"), "x ****7890 y ****3456 tiny");
    EXPECT_EQ(m.Mask("abcdef123456abcdef123456"), "****3456****3456");
}

}  // namespace
}  // namespace platform::testing
