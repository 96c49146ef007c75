/*
 * Each function looks up the engine's device module at the time of the call and passes the request
 * on, keeping no state here.
 */
#include "kit/device_probe.h"

#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace kit_test {

std::vector<std::string> OpenedUrls(platform::Engine& engine) {
    return engine.Module<platform::Device>().openedUrls();
}

int GarbageCollections(platform::Engine& engine) {
    return engine.Module<platform::Device>().garbageCollectionRequests();
}

void SimulateLowMemory(platform::Engine& engine) {
    engine.Module<platform::Device>().SimulateLowMemory();
}

void SetSystemMemory(platform::Engine& engine, int megabytes) {
    // The profile is copied, changed in one field and applied whole, so the device's other
    // properties keep their values.
    platform::DeviceProfile profile = engine.Module<platform::Device>().profile();
    profile.systemMemorySize = megabytes;
    engine.Module<platform::Device>().ApplyProfile(profile);
}

}  // namespace kit_test
