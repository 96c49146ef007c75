// Which ad networks the start-up asks to initialise on which device. A separate file: it reads
// the device layer, whose header cannot share a file with the services' headers yet.
#include <gtest/gtest.h>

#include "kit/facade/kit_flags.h"
#include "kit/start_port_fakes.h"
#include "kit/startup/sdk_manager.h"
#include "platform/device/device.h"

namespace {

using namespace KorvaneMediation;

struct MemoryCase {
    int memoryMB;
    bool deviceAbove2GB;
    bool admob;
    bool max;
};

TEST(StartupMemory, TheNetworksStartOnlyOnBigEnoughDevices) {
    const std::vector<MemoryCase> cases = {
        {1024, false, false, false}, {1025, true, true, false}, {1536, true, true, false},
        {1536, false, true, true},   {2048, true, true, false}, {2049, true, true, true},
        {3755, true, true, true},
    };
    for (const MemoryCase& c : cases) {
        platform::Engine engine;
        platform::DeviceProfile profile;
        profile.systemMemorySize = c.memoryMB;
        engine.Module<platform::Device>().ApplyProfile(profile);
        kit_test::StepLog log;
        auto& sdk = engine.CreateObject("kit").AddComponent<SDKManager>();
        kit_test::StartFakes fakes = kit_test::AddStartFakes(engine, sdk, log);
        fakes.ads->DeviceAbove2GB = c.deviceAbove2GB;
        KitFlags::Of(engine).AdmobIsInitialized = true;
        KitFlags::Of(engine).MaxMediationIsInitialized = true;
        sdk.StartMediationPlugin();
        engine.RunFor(7);
        EXPECT_EQ(log.CountOf("InitializeAdmob"), c.admob ? 1 : 0) << c.memoryMB;
        EXPECT_EQ(log.CountOf("InitializeMaxMediation"), c.max ? 1 : 0)
            << c.memoryMB << " " << c.deviceAbove2GB;
        // A network that is not started is marked down; a started one is the network's business.
        EXPECT_EQ(KitFlags::Of(engine).AdmobIsInitialized.load(), c.admob) << c.memoryMB;
        EXPECT_EQ(KitFlags::Of(engine).MaxMediationIsInitialized.load(), c.max) << c.memoryMB;
    }
}

}  // namespace
