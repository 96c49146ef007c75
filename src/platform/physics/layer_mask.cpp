/*
 * Reads and looks up the names of physics layers. A table starts from the built-in names, Load
 * adds the entries of a JSON file and skips the bad ones, and Game keeps one table per engine,
 * which the LayerMask helpers use. Load refuses a name that another layer already has, so a lookup
 * by name has one answer.
 */
#include "platform/physics/layer_mask.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/class_level.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"

namespace platform {

namespace {
struct BuiltIn {
    int layer;
    const char* name;
};
// Layer 3 has no entry, so its name starts empty and the file may give it one.
constexpr BuiltIn kBuiltIn[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
// LayerToName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoName;

/// The run's table, loaded on first use.
struct GameLayers {
    std::optional<LayerNames> table;
};
}  // namespace

LayerNames::LayerNames() {
    for (const BuiltIn& b : kBuiltIn)
        names_[b.layer] = b.name;
}

LayerNames LayerNames::Load(const std::string& path, std::vector<ContentIssue>& issues) {
    LayerNames table;
    JsonReadOptions options;
    options.optional = true;
    auto doc = ReadJsonFile(path, issues, options);
    if (!doc) return table;
    ContentNode root(*doc, path, issues);
    if (!doc->is_object()) {
        root.Issue("expected {\"<layer>\": \"<name>\", ...}");
        return table;
    }
    for (auto& [key, value] : root.Entries()) {
        int layer = -1;
        // from_chars must use up the whole key: "8x" stops at the x, an empty key gives an error,
        // and "-1" parses but fails the range test.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        if (ec != std::errc() || end != key.data() + key.size() || layer < 0 ||
            layer >= kLayerCount) {
            value.Issue("the key must be a layer number from 0 to 31");
            continue;
        }
        std::string name;
        if (!value.AsString(name, false)) continue;
        // Giving a built-in layer the name it already has is accepted.
        if (!table.names_[layer].empty() && table.names_[layer] != name) {
            value.Issue("built-in layer '" + table.names_[layer] + "' cannot be renamed");
            continue;
        }
        int existing = table.NameToLayer(name);
        if (existing >= 0 && existing != layer) {
            value.Issue("name '" + name + "' is already layer " + std::to_string(existing));
            continue;
        }
        table.names_[layer] = std::move(name);
    }
    return table;
}

LayerNames LayerNames::Load(const std::string& path) {
    std::vector<ContentIssue> issues;
    LayerNames table = Load(path, issues);
    if (!issues.empty()) throw ContentError(std::move(issues));
    return table;
}

const LayerNames& LayerNames::Game(Engine& engine) {
    std::optional<LayerNames>& table = ClassLevel<GameLayers>(engine).table;
    // If Load throws, the table stays empty and the next call reads the file again.
    if (!table) table = Load((engine.config().contentDir / "physics" / "layers.json").string());
    return *table;
}

int LayerNames::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return kNoName;
    return names_[layer];
}

void FieldVisitor::Mask(std::string_view name, LayerMask& v) {
    if (BeginRecord(name)) {
        Value("value", v.value);
        EndRecord();
    }
}

int LayerMask::GetMask(Engine& engine, std::initializer_list<std::string_view> layerNames) {
    const LayerNames& names = LayerNames::Game(engine);
    uint32_t bits = 0;
    for (std::string_view name : layerNames) {
        int layer = names.NameToLayer(name);
        // {"Default", "UI"} gives 1 | 32 = 33. The shift is unsigned because layer 31 lands on the
        // sign bit of an int.
        if (layer >= 0) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

int LayerMask::NameToLayer(Engine& engine, std::string_view layerName) {
    return LayerNames::Game(engine).NameToLayer(layerName);
}

std::string LayerMask::LayerToName(Engine& engine, int layer) {
    return LayerNames::Game(engine).LayerToName(layer);
}

}  // namespace platform
