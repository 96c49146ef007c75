// device_access.h: what the kit asks of the device: its facts at start-up (memory decides
// whether the ad networks start; the rest goes into the device report), its reachability,
// opening a web address and a garbage collection.
//
// Plain values and functions over the engine's Device module, so kit code that also talks to
// the services does not depend on the device layer's types.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace KorvaneMediation {

struct DeviceFacts {
    /// Installer package name; empty when unknown.
    std::string installerName;
    /// The platform's device-type name ("Handheld", ...).
    std::string deviceType;
    /// ASTC 6x6 textures are supported.
    bool supportsAstc6x6 = false;
    /// System memory, MB.
    int systemMemorySize = 0;
    /// Graphics memory, MB.
    int graphicsMemorySize = 0;
    std::string processorType;
    /// MHz.
    int processorFrequency = 0;
    int processorCount = 0;
    /// The platform's name of the current reachability ("NotReachable", ...).
    std::string reachability;
};

/// The device's facts now (main thread).
DeviceFacts ReadDeviceFacts(platform::Engine& engine);
/// The device reports some network reachability (main thread).
bool IsDeviceReachable(platform::Engine& engine);
/// Passes a web address to the platform; false when it refused it (main thread).
bool OpenWebAddress(platform::Engine& engine, std::string_view url);
/// Asks the engine for a full garbage collection (main thread).
void CollectGarbage(platform::Engine& engine);

}  // namespace KorvaneMediation
