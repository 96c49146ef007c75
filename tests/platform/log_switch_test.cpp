// The default log's switch: the engine's own file sink drops ordinary lines while it is off and
// keeps warnings and errors; a tool's own sink sees everything.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogSwitch, TheDefaultLogDropsOrdinaryLinesWhileOff) {
    testing_support::TempDir dir("log-switch");
    const auto file = dir.path() / "engine.log";
    platform::Log log;
    ASSERT_GT(log.AddFileSink(file.string()), 0);
    platform::LogCapture tool(log);

    log.Info("before");
    log.SetDefaultLogEnabled(false);
    log.Debug("quiet debug");
    log.Info("quiet info");
    log.Warning("loud warning");
    log.Error("loud error");
    log.SetDefaultLogEnabled(true);
    log.Info("after");

    const std::string written = ReadAll(file);
    for (const char* line : {"before", "loud warning", "loud error", "after"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    for (const char* line : {"quiet debug", "quiet info"})
        EXPECT_EQ(written.find(line), std::string::npos) << line;
    EXPECT_TRUE(tool.Contains("quiet info"));
}

}  // namespace
