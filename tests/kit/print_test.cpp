// The kit's log: when it is on, how a line is joined, and that secrets never reach it in clear.
#include <gtest/gtest.h>

#include "kit/facade/kit_flags.h"
#include "kit/utilities/print.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace {

using KorvaneMediation::KitFlags;
using KorvaneMediation::Print;

TEST(Print, OnInTestingModeOrWithTheRemoteVerboseSwitch) {
    struct Case {
        int testingMode;
        bool verbose;
        bool enabled;
    };
    // Any testing value other than 0 turns the log on, including 7 and -1; the verbose switch does
    // the same on its own.
    const std::vector<Case> cases = {
        {0, false, false}, {1, false, true}, {0, true, true}, {7, false, true}, {-1, false, true},
    };
    for (const Case& c : cases) {
        platform::Engine engine;
        engine.prefs().SetInt("InTestingMode", c.testingMode);
        KitFlags::Of(engine).SHOW_VERBOSE = c.verbose;
        EXPECT_EQ(Print::Of(engine).IsEnabled(), c.enabled) << c.testingMode << c.verbose;
    }
}

TEST(Print, JoinsTextsWithASeparatorOnceTheLineHasStarted) {
    struct Case {
        std::vector<std::string_view> texts;
        std::string line;
    };
    // The separator depends on whether the line already has text, not on the position in the list.
    // {"a", "", "c"} grows from "a" to "a : " and then to "a :  : c", while leading empty texts
    // add nothing.
    const std::vector<Case> cases = {
        {{"SDK Initialization", "Session Number", "3"}, "SDK Initialization : Session Number : 3"},
        {{"", "second"}, "second"},
        {{"", "", "third"}, "third"},
        {{"a", "", "c"}, "a :  : c"},
        {{"only"}, "only"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print::JoinLine(c.texts), c.line) << c.line;
}

TEST(Print, WritesOneInfoLineAndMasksTheSettingsSecrets) {
    platform::Engine engine;
    const Print& print = Print::Of(engine);
    const std::string& sdkKey =
        engine.Module<platform::Services>().settings().mediation.sdkKey.reveal();
    // The masking check below says something only if the key has a real length.
    ASSERT_GE(sdkKey.size(), 8u) << "the shipped settings carry an SDK key";
    // The capture starts after the settings have been read, so the count below covers the message
    // alone.
    platform::LogCapture log(engine.log());
    print.Message({Print::adstatus, "key", sdkKey});
    ASSERT_EQ(log.Lines().size(), 1u);
    // Only the start is compared, as this test does not fix what follows the four stars.
    EXPECT_TRUE(log.Lines()[0].starts_with("Ads Status : key : ****"));
    EXPECT_FALSE(log.Contains(sdkKey));
}

}  // namespace
