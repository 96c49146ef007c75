/*
 * Reads device profiles from JSON files in the content folder's devices directory and checks them.
 * LoadDeviceProfile serves one named profile and throws ContentError with what it found;
 * CheckDeviceProfiles goes through the whole folder and returns the problems as a list. Both hand
 * the parsed JSON to ParseDeviceProfile, where a ProfileReader reads field by field and adds to a
 * shared issue list instead of stopping at the first mistake. A profile comes back only if its own
 * reading added no issue.
 */
#include "platform/device/device_profile.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/core/enum_names.h"
#include "platform/engine/content_reader.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr EnumNames<DeviceType, 4> kDeviceTypeNames{{
    {DeviceType::Unknown, "Unknown"},
    {DeviceType::Handheld, "Handheld"},
    {DeviceType::Console, "Console"},
    {DeviceType::Desktop, "Desktop"},
}};

// Profile names become file names: keep them to one plain path segment.
bool IsProfileName(std::string_view name) {
    // An empty name fails, and so does any dot or slash: "phone-2" passes, "../phone" stops at its
    // first character.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// Every field is required: reads report "missing" for an absent one.
class ProfileReader {
public:
    explicit ProfileReader(const ContentNode& root) : root_(root) {}

    bool Present(const char* key) {
        // The key is noted even when absent, because RejectUnknownKeys later uses this list as the
        // set of permitted keys. The list keeps views, not copies, so keys must outlive the
        // reader; the string literals passed here do.
        seen_.push_back(key);
        if (root_.Has(key)) return true;
        root_.Issue(key, std::string(content_words::kMissing));
        return false;
    }

    void Text(const char* key, std::string& out, bool allowEmpty) {
        if (Present(key)) root_.String(key, out, allowEmpty);
    }

    void Positive(const char* key, int& out) {
        if (Present(key)) root_.Int(key, out, 1, 1'000'000);
    }

    template <class E, class Parse>
    void Named(const char* key, E& out, Parse parse, std::initializer_list<E> values,
               std::string_view (*nameOf)(E)) {
        if (!Present(key)) return;
        // The permitted names are built with nameOf from the values the caller lists, so a new
        // enum value must be added to that list too or the message will omit it. For deviceType
        // the text begins "Unknown", "Handheld", each name in quotes.
        std::vector<std::string> allowed;
        for (E value : values)
            allowed.push_back(fmt::format("\"{}\"", nameOf(value)));
        root_.Enum(
            key, out,
            [&](std::string_view text, E& e) {
                auto parsed = parse(text);
                // The output is written only when the text parses, so a bad name leaves the
                // field's earlier value in place.
                if (parsed) e = *parsed;
                return parsed.has_value();
            },
            fmt::format("{}", fmt::join(allowed, ", ")));
    }

    void TextureFormats(const char* key, std::set<std::string>& out) {
        if (!Present(key)) return;
        auto list = root_.Child(key);
        if (!list->value().is_array()) {
            list->Issue("expected a list of texture-format names");
            return;
        }
        // Names gather in a local set and replace the output at the end. Bad entries are reported
        // and skipped, so one pass covers the whole list: BC7, BC7, XYZ gives a set holding BC7,
        // one "listed twice" and one "unknown" issue.
        std::set<std::string> formats;
        const auto& known = KnownTextureFormats();
        for (const ContentNode& item : list->Items()) {
            std::string name;
            if (!item.AsString(name)) continue;
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                item.Issue(fmt::format("unknown texture format '{}'", name));
                continue;
            }
            if (!formats.insert(name).second) item.Issue(fmt::format("'{}' is listed twice", name));
        }
        out = std::move(formats);
    }

    // Must run after every field has been read, since the permitted keys are those the reads have
    // collected. The description key is added directly, without Present, which makes it optional.
    void RejectUnknownKeys() {
        seen_.push_back("description");  // free text for people reading the file
        root_.Object(seen_);
    }

private:
    const ContentNode& root_;
    std::vector<std::string_view> seen_;
};

}  // namespace

std::string_view DeviceTypeName(DeviceType type) {
    return NameIn(kDeviceTypeNames, type, "Unknown");
}

std::optional<DeviceType> ParseDeviceType(std::string_view name) {
    DeviceType value{};
    if (!ParseIn(kDeviceTypeNames, name, value)) return std::nullopt;
    return value;
}

const std::vector<std::string_view>& KnownTextureFormats() {
    // Built once on first use and kept until the program ends, so callers may hold on to the
    // returned reference.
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
    // Only joins the parts, without checking the name or touching the disk. An absolute name would
    // replace the folder, so the functions below test IsProfileName before they read the file.
    return contentDir / "devices" / (std::string(name) + ".json");
}

std::optional<DeviceProfile> ParseDeviceProfile(const json& root, std::string name,
                                                const std::string& file,
                                                std::vector<ContentIssue>& issues) {
    // The list may already hold issues from other files, so success is judged by growth. With two
    // earlier entries, a clean file ends at two and yields its profile; one bad field makes it
    // three and yields nothing.
    const size_t before = issues.size();
    if (!root.is_object()) {
        issues.push_back({file, "", "", "expected a JSON object of profile fields"});
        return std::nullopt;
    }
    DeviceProfile p;
    p.name = std::move(name);
    ContentNode node(root, file, issues);
    ProfileReader r(node);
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
    // The one text field that may be empty, which stands for an unknown installer; the key itself
    // must still be there.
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
    // The name is tested before any disk access; the path built above serves only the error text
    // at this point.
    if (!IsProfileName(name))
        throw ContentError({path.string(), "", "",
                            fmt::format("'{}' is not a device profile name (letters, digits, - "
                                        "and _ only)",
                                        name)});
    if (!std::filesystem::exists(path))
        throw ContentError({path.string(), "", "",
                            fmt::format("no such device profile; known: {}",
                                        fmt::join(ListDeviceProfiles(contentDir), ", "))});
    std::vector<ContentIssue> issues;
    auto root = ReadJsonFile(path, issues);
    if (!root) throw ContentError(std::move(issues));
    auto profile = ParseDeviceProfile(*root, std::string(name), path.string(), issues);
    if (profile) return *profile;
    // ParseDeviceProfile returns nothing only after adding an issue, so the exception has at least
    // one to show.
    throw ContentError(std::move(issues));
}

std::vector<ContentIssue> CheckDeviceProfiles(const std::filesystem::path& contentDir) {
    std::vector<ContentIssue> issues;
    const std::filesystem::path dir = contentDir / "devices";
    // Returning here keeps a missing folder to a single issue; going on would also report the
    // default profile as missing.
    if (!std::filesystem::is_directory(dir)) {
        issues.push_back({dir.string(), "", "", "the device profile folder is missing"});
        return issues;
    }
    auto names = ListDeviceProfiles(contentDir);
    // The default name is taken from a default-constructed DeviceProfile, so renaming it there
    // also changes the file demanded here.
    if (std::find(names.begin(), names.end(), DeviceProfile{}.name) == names.end())
        issues.push_back({DeviceProfilePath(contentDir, DeviceProfile{}.name).string(), "", "",
                          "the default device profile is missing"});
    for (const std::string& name : names) {
        const std::filesystem::path path = DeviceProfilePath(contentDir, name);
        // A badly named file is reported without being read, as LoadDeviceProfile would refuse
        // that name anyway.
        if (!IsProfileName(name)) {
            issues.push_back({path.string(), "", "",
                              "not a device profile name (letters, digits, - and _ only)"});
            continue;
        }
        // The parsed profile is dropped; only the issues it adds matter. An unreadable file does
        // not stop the loop, so the remaining profiles are still checked.
        if (auto root = ReadJsonFile(path, issues))
            ParseDeviceProfile(*root, name, path.string(), issues);
    }
    return issues;
}

std::vector<std::string> ListDeviceProfiles(const std::filesystem::path& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, so LoadDeviceProfile can still report the missing profile in its own words.
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "devices", ec)) {
        // Only the last extension is cut: "phone.json" gives "phone", while "a.b.json" gives
        // "a.b", which CheckDeviceProfiles then reports because of the dot.
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the messages and the order of checks the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
