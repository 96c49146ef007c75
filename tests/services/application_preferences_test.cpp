// The application preferences file: a broken file is read as far as it goes and says what it
// left out, and a save that cannot reach the disk is reported as lost, never taken for done.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/application_preferences.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

TEST(ApplicationPreferencesFile, BadValuesAreNamedAndTheRestKept) {
    TempDir dir("app-prefs");
    auto file = dir.Write("application-preferences.json",
                          R"({"IABTCF_gdprApplies": 1, "IABTCF_PurposeConsents": "1101",
                              "big": 4294967296, "odd": [1], "deep": )" +
                              std::string(100, '[') + std::string(100, ']') + "}");
    Log log;
    LogCapture capture(log);
    ApplicationPreferences prefs(file, log);
    // Nested too deep: the whole file is unusable, and it says so.
    EXPECT_EQ(capture.Count("nested deeper than 64 levels"), 1u);

    std::ofstream(file, std::ios::trunc)
        << R"({"IABTCF_gdprApplies": 1, "IABTCF_PurposeConsents": "1101", "big": 4294967296})";
    capture.Clear();
    ApplicationPreferences again(file, log);
    EXPECT_EQ(again.GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(again.GetString("IABTCF_PurposeConsents"), "1101");
    EXPECT_FALSE(again.Has("big"));
    EXPECT_EQ(capture.Count("field big"), 1u);
}

TEST(ApplicationPreferencesFile, ASaveThatFailsIsReportedAsLost) {
    TempDir dir("app-prefs");
    std::filesystem::create_directories(dir.path() / "application-preferences.json.tmp" / "x");
    Log log;
    ApplicationPreferences prefs(dir.path() / "application-preferences.json", log);
    prefs.SetInt("IABTCF_gdprApplies", 1);
    EXPECT_TRUE(log.LostWrites());
    EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies"), 1);  // kept for the run
}

}  // namespace
}  // namespace platform
