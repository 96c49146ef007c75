/*
 * Translates the engine's Device module into the kit's plain values, with each function fetching
 * the module afresh and keeping no state.
 */
#include "kit/startup/device_access.h"

#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

DeviceFacts ReadDeviceFacts(platform::Engine& engine) {
    platform::Device& device = engine.Module<platform::Device>();
    // A local copy, so the profile facts below come from one reading.
    const platform::DeviceProfile profile = device.profile();
    DeviceFacts facts;
    facts.installerName = profile.installerName;
    facts.deviceType = std::string(platform::DeviceTypeName(profile.deviceType));
    facts.supportsAstc6x6 = profile.SupportsTextureFormat("ASTC_6x6");
    facts.systemMemorySize = profile.systemMemorySize;
    facts.graphicsMemorySize = profile.graphicsMemorySize;
    facts.processorType = profile.processorType;
    facts.processorFrequency = profile.processorFrequency;
    facts.processorCount = profile.processorCount;
    // Reachability comes from the device, not the profile, and is a snapshot that can be outdated
    // later.
    facts.reachability = std::string(platform::ReachabilityName(device.reachability()));
    return facts;
}

bool IsDeviceReachable(platform::Engine& engine) {
    // Whatever is not NotReachable counts as reachable; no connection is tried here.
    return engine.Module<platform::Device>().reachability() !=
           platform::NetworkReachability::NotReachable;
}

bool OpenWebAddress(platform::Engine& engine, std::string_view url) {
    return engine.Module<platform::Device>().OpenURL(url);
}

void CollectGarbage(platform::Engine& engine) {
    engine.Module<platform::Device>().RequestGarbageCollection();
}

}  // namespace KorvaneMediation
