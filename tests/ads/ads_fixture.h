// ads_fixture.h: a kit with the ads manager and both networks' format managers, all seven first
// network formats and the four second network formats in use, over stand-ins that answer within
// a frame or two. The networks are started and up when a test begins (unless it says otherwise);
// loading at start is left to the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/ads/ads_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/sdk_manager.h"
#include "platform/engine/engine.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"
#include "support/ads_kit.h"

namespace ads_test {

/// Sets the device's system memory, MB (in its own file: the device header and the services'
/// headers are kept apart).
void SetSystemMemory(platform::Engine& engine, int megabytes);

class AdsTest : public ::testing::Test {
protected:
    AdsTest();

    /// Starts both networks and waits until they are up.
    void StartNetworks();
    /// Every format of both networks behaves as `ad`.
    void SetAll(const platform::AdBehaviour& ad);
    void SetFirst(platform::FirstAdFormat format, const platform::AdBehaviour& ad);
    void SetMediation(platform::MediationFormat format, const platform::AdBehaviour& ad);

    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(double s) { engine.RunFor(s); }
    /// Runs frames until `done` or `seconds` have passed; false on time-out.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10);

    bool showing() { return KorvaneMediation::AdsManager::Class(engine).IsAdShowing; }
    /// Game times of the calls `call` a network received for `format` (its own name).
    std::vector<double> CallTimes(std::string_view service, std::string_view call,
                                  std::string_view format);
    /// Error reports the kit sent (the game-analytics error events' texts).
    std::vector<std::string> Errors();

    platform::Engine engine;
    platform::Services& services;
    platform::ServiceStandIns& stand;
    AdsKit kit;
};

}  // namespace ads_test
