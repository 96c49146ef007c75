#include "platform/device/device_profile.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr std::array<std::pair<DeviceType, std::string_view>, 4> kDeviceTypeNames{{
    {DeviceType::Unknown, "Unknown"},
    {DeviceType::Handheld, "Handheld"},
    {DeviceType::Console, "Console"},
    {DeviceType::Desktop, "Desktop"},
}};

// Profile names become file names: keep them to one plain path segment.
bool IsProfileName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

class ProfileReader {
public:
    ProfileReader(const json& root, const std::string& file, std::vector<ContentIssue>& issues)
        : root_(root), file_(file), issues_(issues) {}

    void Issue(std::string field, std::string message) {
        issues_.push_back({file_, "", std::move(field), std::move(message)});
    }

    const json* Take(const char* key) {
        seen_.push_back(key);
        auto it = root_.find(key);
        if (it == root_.end()) {
            Issue(key, "missing");
            return nullptr;
        }
        return &*it;
    }

    void Text(const char* key, std::string& out, bool allowEmpty) {
        const json* v = Take(key);
        if (!v) return;
        if (!v->is_string()) return Issue(key, "expected a string");
        std::string s = v->get<std::string>();
        if (s.empty() && !allowEmpty) return Issue(key, "must not be empty");
        out = std::move(s);
    }

    void Positive(const char* key, int& out) {
        const json* v = Take(key);
        if (!v) return;
        if (!v->is_number_integer()) return Issue(key, "expected a whole number");
        const auto n = v->get<int64_t>();
        if (n <= 0 || n > 1'000'000) return Issue(key, fmt::format("{} is out of range", n));
        out = static_cast<int>(n);
    }

    template <class E, class Parse>
    void Named(const char* key, E& out, Parse parse, std::initializer_list<E> values,
               std::string_view (*nameOf)(E)) {
        const json* v = Take(key);
        if (!v) return;
        if (v->is_string()) {
            if (auto parsed = parse(v->get<std::string>())) {
                out = *parsed;
                return;
            }
        }
        std::vector<std::string_view> allowed;
        for (E value : values)
            allowed.push_back(nameOf(value));
        Issue(key, fmt::format("expected one of {}", fmt::join(allowed, ", ")));
    }

    void TextureFormats(const char* key, std::set<std::string>& out) {
        const json* v = Take(key);
        if (!v) return;
        if (!v->is_array()) return Issue(key, "expected a list of texture-format names");
        std::set<std::string> formats;
        const auto& known = KnownTextureFormats();
        for (size_t i = 0; i < v->size(); ++i) {
            const json& item = (*v)[i];
            const std::string field = fmt::format("{}[{}]", key, i);
            if (!item.is_string()) {
                Issue(field, "expected a string");
                continue;
            }
            const std::string name = item.get<std::string>();
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                Issue(field, fmt::format("unknown texture format '{}'", name));
                continue;
            }
            if (!formats.insert(name).second)
                Issue(field, fmt::format("'{}' is listed twice", name));
        }
        out = std::move(formats);
    }

    void RejectUnknownKeys() {
        for (auto& [key, value] : root_.items()) {
            if (key == "description") continue;  // free text for people reading the file
            if (std::find(seen_.begin(), seen_.end(), key) == seen_.end())
                Issue(key, "unknown field");
        }
    }

private:
    const json& root_;
    const std::string& file_;
    std::vector<ContentIssue>& issues_;
    std::vector<std::string> seen_;
};

}  // namespace

std::string_view DeviceTypeName(DeviceType type) {
    for (auto& [value, name] : kDeviceTypeNames)
        if (value == type) return name;
    return "Unknown";
}

std::optional<DeviceType> ParseDeviceType(std::string_view name) {
    for (auto& [value, n] : kDeviceTypeNames)
        if (n == name) return value;
    return std::nullopt;
}

const std::vector<std::string_view>& KnownTextureFormats() {
    static const std::vector<std::string_view> kFormats = {
        "Alpha8",     "R8",           "R16",          "RG16",        "RHalf",
        "RGHalf",     "RGBAHalf",     "RFloat",       "RGFloat",     "RGBAFloat",
        "RGB24",      "RGBA32",       "ARGB32",       "BGRA32",      "RGB565",
        "RGBA4444",   "ARGB4444",     "DXT1",         "DXT5",        "BC4",
        "BC5",        "BC6H",         "BC7",          "PVRTC_RGB2",  "PVRTC_RGBA2",
        "PVRTC_RGB4", "PVRTC_RGBA4",  "ETC_RGB4",     "ETC2_RGB",    "ETC2_RGBA1",
        "ETC2_RGBA8", "EAC_R",        "EAC_R_SIGNED", "EAC_RG",      "EAC_RG_SIGNED",
        "ASTC_4x4",   "ASTC_5x5",     "ASTC_6x6",     "ASTC_8x8",    "ASTC_10x10",
        "ASTC_12x12", "ASTC_HDR_4x4", "ASTC_HDR_6x6", "ASTC_HDR_8x8"};
    return kFormats;
}

std::filesystem::path DeviceProfilePath(const std::filesystem::path& contentDir,
                                        std::string_view name) {
    return contentDir / "devices" / (std::string(name) + ".json");
}

std::optional<DeviceProfile> ParseDeviceProfile(const json& root, std::string name,
                                                const std::string& file,
                                                std::vector<ContentIssue>& issues) {
    const size_t before = issues.size();
    if (!root.is_object()) {
        issues.push_back({file, "", "", "expected a JSON object of profile fields"});
        return std::nullopt;
    }
    DeviceProfile p;
    p.name = std::move(name);
    ProfileReader r(root, file, issues);
    r.Text("deviceModel", p.deviceModel, false);
    r.Text("operatingSystem", p.operatingSystem, false);
    r.Named("deviceType", p.deviceType, ParseDeviceType,
            {DeviceType::Unknown, DeviceType::Handheld, DeviceType::Console, DeviceType::Desktop},
            DeviceTypeName);
    r.Positive("systemMemorySize", p.systemMemorySize);
    r.Positive("graphicsMemorySize", p.graphicsMemorySize);
    r.Text("processorType", p.processorType, false);
    r.Positive("processorFrequency", p.processorFrequency);
    r.Positive("processorCount", p.processorCount);
    r.TextureFormats("supportedTextureFormats", p.supportedTextureFormats);
    r.Text("installerName", p.installerName, true);
    r.Text("deviceUniqueIdentifier", p.deviceUniqueIdentifier, false);
    r.Named("reachability", p.reachability, ParseReachability,
            {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
             NetworkReachability::ReachableViaLocalAreaNetwork},
            ReachabilityName);
    r.RejectUnknownKeys();
    if (issues.size() != before) return std::nullopt;
    return p;
}

DeviceProfile LoadDeviceProfile(const std::filesystem::path& contentDir, std::string_view name) {
    const std::filesystem::path path = DeviceProfilePath(contentDir, name);
    if (!IsProfileName(name))
        throw ContentError({path.string(), "", "",
                            fmt::format("'{}' is not a device profile name (letters, digits, - "
                                        "and _ only)",
                                        name)});
    if (!std::filesystem::exists(path))
        throw ContentError({path.string(), "", "",
                            fmt::format("no such device profile; known: {}",
                                        fmt::join(ListDeviceProfiles(contentDir), ", "))});
    const json root = ReadJsonFile(path);
    std::vector<ContentIssue> issues;
    auto profile = ParseDeviceProfile(root, std::string(name), path.string(), issues);
    if (profile) return *profile;
    ContentIssue first = issues.front();
    if (issues.size() > 1)
        first.message += fmt::format(" (and {} more problem{})", issues.size() - 1,
                                     issues.size() > 2 ? "s" : "");
    throw ContentError(std::move(first));
}

std::vector<std::string> ListDeviceProfiles(const std::filesystem::path& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "devices", ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
