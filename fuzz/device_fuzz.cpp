// The device profile reader.
#include "fuzz/fuzz_support.h"
#include "platform/device/device_profile.h"
#include "platform/engine/content_reader.h"

// Any JSON that parses goes to the reader, whatever its top-level type; the resulting profile and
// the issues are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    if (auto doc = platform::ParseJson(fuzz::Text(data, size), "device.json", issues))
        platform::ParseDeviceProfile(*doc, "device", "device.json", issues);
    return 0;
}
