#include "platform/physics/layer_mask.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/class_level.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"

namespace platform {

namespace {
struct BuiltIn {
    int layer;
    const char* name;
};
constexpr BuiltIn kBuiltIn[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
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

LayerNames LayerNames::Load(const std::string& path) {
    LayerNames table;
    std::ifstream in(path);
    if (!in) return table;
    auto fail = [&](std::string field, std::string message) {
        throw ContentError({path, "", std::move(field), std::move(message)});
    };
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        fail("", e.what());
    }
    if (!j.is_object()) fail("", "expected {\"<layer>\": \"<name>\", ...}");
    for (auto& [key, value] : j.items()) {
        int layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(key, &used);
            if (used != key.size()) layer = -1;
        } catch (const std::exception&) {
        }
        if (layer < 0 || layer >= kLayerCount) fail(key, "layer must be 0..31");
        if (!value.is_string() || value.get<std::string>().empty())
            fail(key, "expected a layer name");
        std::string name = value.get<std::string>();
        if (!table.names_[layer].empty() && table.names_[layer] != name)
            fail(key, "built-in layer '" + table.names_[layer] + "' cannot be renamed");
        int existing = table.NameToLayer(name);
        if (existing >= 0 && existing != layer)
            fail(key, "name '" + name + "' is already layer " + std::to_string(existing));
        table.names_[layer] = std::move(name);
    }
    return table;
}

const LayerNames& LayerNames::Game(Engine& engine) {
    std::optional<LayerNames>& table = ClassLevel<GameLayers>(engine).table;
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
