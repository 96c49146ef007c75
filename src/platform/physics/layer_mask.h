// layer_mask.h: physics layers 0..31, bit masks of them, and the table of layer names.
//
// A mask has one bit per layer (bit n = layer n). Masks are plain ints underneath so code can
// combine them with | and &; scene files name the layers, {"layers": ["Enemy", "Environment"]}
// (or give the bits, {"value": 4608}), and an unknown name is reported with its field. The names of
// the built-in layers are fixed; the game's own layers are named in physics/layers.json of the
// run's content folder, read once per engine on first use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"

#include "platform/engine/content_error.h"

namespace platform {

class Engine;

struct LayerMask {
    /// One bit per layer.
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    /// True when `layer` (0..31) is in the mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(value) >> layer) & 1u) != 0;
    }
    static constexpr LayerMask Everything() { return LayerMask(~0); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    static constexpr LayerMask Of(int layer) {
        return LayerMask(static_cast<int>(1u << static_cast<unsigned>(layer & 31)));
    }

    /// The mask of the named layers of the run's table; unknown names add nothing.
    static int GetMask(Engine& engine, std::initializer_list<std::string_view> layerNames);
    /// The layer with this name in the run's table, or -1.
    static int NameToLayer(Engine& engine, std::string_view layerName);
    /// The name of `layer` in the run's table, or "" when it has none.
    static std::string LayerToName(Engine& engine, int layer);
};

/// Names of the 32 layers.
class LayerNames {
public:
    static constexpr int kLayerCount = 32;

    /// Only the built-in layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
    /// 5 "UI".
    LayerNames();
    /// Built-in layers plus the ones in a JSON file {"8": "Enemy", ...}; every problem (not JSON,
    /// a layer outside 0..31, a built-in renamed, a name given twice) goes to `issues` and that
    /// entry is left out. A missing file adds nothing.
    static LayerNames Load(const std::string& path, std::vector<ContentIssue>& issues);
    /// Load that throws ContentError listing every problem.
    static LayerNames Load(const std::string& path);
    /// The run's table: built-ins plus physics/layers.json of the engine's content folder, read
    /// once per engine (main thread). Throws ContentError when that file is malformed.
    static const LayerNames& Game(Engine& engine);

    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;

private:
    std::string names_[kLayerCount];
};

}  // namespace platform
