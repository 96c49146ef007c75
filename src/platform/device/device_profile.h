// device_profile.h: what a device reports about itself (memory, processor, device type, texture
// support, installer, identity, starting reachability), and its JSON files in content/devices/.
//
// Design: every field is required in a profile file and unknown keys are errors, so a typo fails
// at start instead of silently leaving a phone's value in place. A default-constructed profile is
// the built-in "phone" (a mid-range Android phone); content/devices/phone.json says the same, and
// a test keeps the two equal.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/device/network_reachability.h"
#include "platform/engine/content_error.h"

namespace platform {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

/// The platform's name of a device type: "Unknown", "Handheld", "Console", "Desktop".
std::string_view DeviceTypeName(DeviceType type);
std::optional<DeviceType> ParseDeviceType(std::string_view name);

/// Texture-format names a profile may list ("ASTC_6x6", "ETC2_RGBA8", ...).
const std::vector<std::string_view>& KnownTextureFormats();

struct DeviceProfile {
    /// The profile's file name without ".json".
    std::string name = "phone";
    std::string deviceModel = "Generic mid-range Android phone";
    std::string operatingSystem = "Android OS 12 / API-31";
    DeviceType deviceType = DeviceType::Handheld;
    /// System memory, MB.
    int systemMemorySize = 3755;
    /// Graphics memory, MB.
    int graphicsMemorySize = 1024;
    std::string processorType = "ARM64 FP ASIMD AES";
    /// Processor frequency, MHz.
    int processorFrequency = 2400;
    int processorCount = 8;
    std::set<std::string> supportedTextureFormats = {
        "Alpha8",   "RGB24",      "RGBA32",     "RGB565",     "RGBA4444",  "ETC_RGB4",
        "ETC2_RGB", "ETC2_RGBA1", "ETC2_RGBA8", "EAC_R",      "EAC_RG",    "ASTC_4x4",
        "ASTC_5x5", "ASTC_6x6",   "ASTC_8x8",   "ASTC_10x10", "ASTC_12x12"};
    /// Package name of the store that installed the app; empty when unknown (side-loaded).
    std::string installerName = "com.android.vending";
    std::string deviceUniqueIdentifier = "a3f1c0d2e4b6978812ab34cd56ef7890";
    /// Reachability when the profile is applied.
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    bool SupportsTextureFormat(std::string_view format) const {
        return supportedTextureFormats.count(std::string(format)) > 0;
    }
    bool operator==(const DeviceProfile&) const = default;
};

/// content/devices/<name>.json under `contentDir`.
std::filesystem::path DeviceProfilePath(const std::filesystem::path& contentDir,
                                        std::string_view name);

/// Reads a profile from parsed JSON. Problems go to `issues`, each naming `file` and the field;
/// the result is empty when there was any.
std::optional<DeviceProfile> ParseDeviceProfile(const nlohmann::json& root, std::string name,
                                                const std::string& file,
                                                std::vector<ContentIssue>& issues);

/// Reads content/devices/<name>.json. Throws ContentError listing every problem.
DeviceProfile LoadDeviceProfile(const std::filesystem::path& contentDir, std::string_view name);

/// Every problem of every profile in content/devices/ (the folder and the default "phone" must
/// exist).
std::vector<ContentIssue> CheckDeviceProfiles(const std::filesystem::path& contentDir);

/// Names of the profiles in content/devices/, sorted.
std::vector<std::string> ListDeviceProfiles(const std::filesystem::path& contentDir);

}  // namespace platform
