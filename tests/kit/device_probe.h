// device_probe.h: what the kit's tests read and steer of the device, behind plain functions.
// The device layer's header cannot share a file with the services' headers yet (both name the
// reachability type), so tests that need both reach the device through here.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace kit_test {

/// Every web address the device accepted, in order.
std::vector<std::string> OpenedUrls(platform::Engine& engine);
/// Garbage collections asked for so far.
int GarbageCollections(platform::Engine& engine);
/// Raises the system's low-memory notice (delivered at the next frame).
void SimulateLowMemory(platform::Engine& engine);
/// Sets the device's system memory, MB.
void SetSystemMemory(platform::Engine& engine, int megabytes);

}  // namespace kit_test
