// Device profiles: the shipped files, and how broken files are reported.
#include <unistd.h>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/device/device.h"
#include "platform/device/device_profile.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

/// A content folder of its own for the running test, removed afterwards.
class TempContent {
public:
    // Works only while a test is running, because the folder is named after the current test.
    // Parameterised names contain slashes, which would create subfolders, so they become
    // underscores; the process id keeps parallel runs apart.
    TempContent() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::path(SNIPER_TEST_TMP) / ("device-" + name + "-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same name and process id may have left if it ended
        // without its destructor.
        fs::remove_all(path_);
        fs::create_directories(path_ / "devices");
    }
    ~TempContent() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a loader opens it.
        std::ofstream(path_ / "devices" / (name + ".json")) << text;
    }

private:
    fs::path path_;
};

// Reads the shipped phone file anew on each call, so a test can break its copy without affecting
// another.
json PhoneJson() {
    std::ifstream in(DeviceProfilePath(SNIPER_CONTENT_DIR, "phone"));
    return json::parse(in);
}

TEST(DeviceProfiles, EveryShippedProfileLoads) {
    const auto names = ListDeviceProfiles(SNIPER_CONTENT_DIR);
    // Checked by name first, because the loop below would pass on an empty list.
    for (const char* required : {"phone", "low-end", "tablet"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // The profile's name comes from the name it was loaded by, so the two have to agree.
        EXPECT_NO_THROW({
            DeviceProfile p = LoadDeviceProfile(SNIPER_CONTENT_DIR, name);
            EXPECT_EQ(p.name, name);
        });
    }
}

// The Device starts as the built-in phone without reading a file, so the file must not drift.
TEST(DeviceProfiles, PhoneFileMatchesTheBuiltInDefault) {
    EXPECT_EQ(LoadDeviceProfile(SNIPER_CONTENT_DIR, "phone"), DeviceProfile{});
}

// The kit gates its ad networks at 1024 and 2048 MB and reports ASTC 6x6 support; the profiles
// are there to put a device on each side of those lines.
TEST(DeviceProfiles, ShippedProfilesCoverTheMemoryAndTextureGates) {
    // Puts this device between the gates: above 1024 MB but not above 2048 MB, with 2048 itself
    // counting as the lower side.
    const DeviceProfile lowEnd = LoadDeviceProfile(SNIPER_CONTENT_DIR, "low-end");
    EXPECT_GT(lowEnd.systemMemorySize, 1024);
    EXPECT_LE(lowEnd.systemMemorySize, 2048);
    EXPECT_FALSE(lowEnd.SupportsTextureFormat("ASTC_6x6"));
    const DeviceProfile phone = LoadDeviceProfile(SNIPER_CONTENT_DIR, "phone");
    EXPECT_GT(phone.systemMemorySize, 2048);
    EXPECT_TRUE(phone.SupportsTextureFormat("ASTC_6x6"));
    EXPECT_GT(LoadDeviceProfile(SNIPER_CONTENT_DIR, "tablet").systemMemorySize,
              phone.systemMemorySize);
}

// One edit to a valid profile, with the field and a part of the message that the report must
// contain.
struct BrokenCase {
    const char* label;
    std::function<void(json&)> edit;
    const char* field;
    const char* message;
};

class BrokenProfile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenProfile, IsReportedWithFileAndField) {
    json j = PhoneJson();
    GetParam().edit(j);
    std::vector<ContentIssue> issues;
    auto profile = ParseDeviceProfile(j, "x", "devices/x.json", issues);
    EXPECT_FALSE(profile.has_value());
    // One mistake must give exactly one issue, with no follow-on reports about other fields.
    ASSERT_EQ(issues.size(), 1u) << issues.front().ToString();
    EXPECT_EQ(issues[0].file, "devices/x.json");
    EXPECT_EQ(issues[0].field, GetParam().field);
    EXPECT_THAT(issues[0].message, HasSubstr(GetParam().message));
}

// Text is not converted to numbers, and names are compared with their case: "notreachable" and
// "ASTC_6X6" are both refused. Index 17 is the entry just appended, because the phone file lists
// 17 formats (0 to 16); adding a format to that file means changing the index in both texture
// cases.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenProfile,
    ::testing::Values(
        BrokenCase{"Missing", [](json& j) { j.erase("processorCount"); }, "processorCount",
                   "missing"},
        BrokenCase{"MemoryAsText", [](json& j) { j["systemMemorySize"] = "4096"; },
                   "systemMemorySize", "whole number"},
        BrokenCase{"MemoryFraction", [](json& j) { j["systemMemorySize"] = 2048.5; },
                   "systemMemorySize", "whole number"},
        BrokenCase{"MemoryZero", [](json& j) { j["graphicsMemorySize"] = 0; }, "graphicsMemorySize",
                   "from 1 to 1000000"},
        BrokenCase{"FrequencyNegative", [](json& j) { j["processorFrequency"] = -5; },
                   "processorFrequency", "from 1 to 1000000"},
        BrokenCase{"UnknownDeviceType", [](json& j) { j["deviceType"] = "Phone"; }, "deviceType",
                   "Handheld"},
        BrokenCase{"LowerCaseReachability", [](json& j) { j["reachability"] = "notreachable"; },
                   "reachability", "NotReachable"},
        BrokenCase{"EmptyModel", [](json& j) { j["deviceModel"] = ""; }, "deviceModel", "empty"},
        BrokenCase{"TexturesNotAList", [](json& j) { j["supportedTextureFormats"] = "ASTC_4x4"; },
                   "supportedTextureFormats", "list"},
        BrokenCase{"UnknownTexture",
                   [](json& j) { j["supportedTextureFormats"].push_back("ASTC_6X6"); },
                   "supportedTextureFormats[17]", "unknown texture format 'ASTC_6X6'"},
        BrokenCase{"DuplicateTexture",
                   [](json& j) { j["supportedTextureFormats"].push_back("ETC2_RGBA8"); },
                   "supportedTextureFormats[17]", "twice"},
        BrokenCase{"MisspeltKey", [](json& j) { j["systemMemorySzie"] = 1024; }, "systemMemorySzie",
                   "unknown field"}),
    [](const auto& info) { return std::string(info.param.label); });

// Unlike deviceModel, where an empty text is an error, this field may be empty and is kept as it
// is.
TEST(DeviceProfiles, EmptyInstallerMeansUnknownAndIsAllowed) {
    json j = PhoneJson();
    j["installerName"] = "";
    std::vector<ContentIssue> issues;
    auto profile = ParseDeviceProfile(j, "sideloaded", "f", issues);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->installerName, "");
}

TEST(DeviceProfiles, LoadErrorNamesFileFieldAndListsTheRest) {
    TempContent content;
    json j = PhoneJson();
    // Two faults, made in the opposite order to the one expected in the report, so the result
    // shows the parser's order and not the order of the edits.
    j["processorCount"] = "eight";
    j.erase("deviceType");
    content.Write("broken", j.dump());
    try {
        LoadDeviceProfile(content.path(), "broken");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.issue().file, (content.path() / "devices" / "broken.json").string());
        EXPECT_EQ(e.issue().field, "deviceType");  // fields are read in a fixed order
        EXPECT_THAT(e.what(), HasSubstr("broken.json"));
        // The exception carries every issue found, and issue() is the first of them, so one load
        // shows all that needs mending.
        ASSERT_EQ(e.issues().size(), 2u);
        EXPECT_EQ(e.issues()[1].field, "processorCount");
    }
}

TEST(DeviceProfiles, UnknownNameListsTheKnownOnes) {
    TempContent content;
    // Two valid profiles in a folder of their own show that the list of known names is read from
    // the folder passed in, not from the shipped content.
    content.Write("alpha", PhoneJson().dump());
    content.Write("beta", PhoneJson().dump());
    try {
        LoadDeviceProfile(content.path(), "gamma");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.issue().file, HasSubstr("gamma.json"));
        EXPECT_THAT(e.what(), HasSubstr("known: alpha, beta"));
    }
}

TEST(DeviceProfiles, NamesThatLeaveTheFolderAreRefused) {
    TempContent content;
    // A valid profile one level above the devices folder. A loader that merely joined the paths
    // would find it and succeed, so the error for "../outside" must come from refusing the name.
    std::ofstream(content.path() / "outside.json") << PhoneJson().dump();
    for (const char* name : {"../outside", "/etc/passwd", "", "a/b", "phone.json"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(LoadDeviceProfile(content.path(), name), ContentError);
    }
}

TEST(DeviceProfiles, InvalidJsonNamesTheFile) {
    TempContent content;
    // Stops after the first pair, so the text fails in the JSON parser before any field can be
    // checked. The failure still has to arrive as a ContentError that names the file.
    content.Write("truncated", R"({"deviceModel": "x",)");
    try {
        LoadDeviceProfile(content.path(), "truncated");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.issue().file, HasSubstr("truncated.json"));
        EXPECT_THAT(e.what(), HasSubstr("not valid JSON"));
    }
}

TEST(DeviceProfiles, DeviceLoadsByNameAndKeepsItsProfileOnFailure) {
    Engine engine;
    Device& device = engine.Module<Device>();
    device.LoadProfile("low-end");
    EXPECT_EQ(device.profileName(), "low-end");
    // A copy, not a reference, so it keeps the state from before the failed load to compare with.
    const DeviceProfile before = device.profile();
    EXPECT_THROW(device.LoadProfile("no-such-device"), ContentError);
    EXPECT_EQ(device.profile(), before);
    // Reachability is asked of the device itself, apart from the profile, so a load that failed
    // halfway could have changed one without the other.
    EXPECT_EQ(device.reachability(), before.reachability);
}

}  // namespace
}  // namespace platform
