/*
 * Changes the reported system memory by copying the current profile, editing one field and
 * applying the whole copy back.
 */
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace ads_test {

void SetSystemMemory(platform::Engine& engine, int megabytes) {
    platform::DeviceProfile profile = engine.Module<platform::Device>().profile();
    profile.systemMemorySize = megabytes;
    engine.Module<platform::Device>().ApplyProfile(profile);
}

}  // namespace ads_test
