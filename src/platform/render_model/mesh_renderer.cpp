/*
 * Turns shape names from content into PrimitiveShape values and back through one table, and lists
 * the serialized fields of the renderer components, with MeshRenderer adding its own after those
 * of Renderer.
 */
#include "platform/render_model/mesh_renderer.h"

#include <array>

namespace platform {

namespace {
// Must stay in enum order, since the index is cast to PrimitiveShape: "cone" at index 4 is
// PrimitiveShape::Cone.
constexpr std::array<std::string_view, 7> kShapeNames = {"box",  "sphere", "capsule",  "cylinder",
                                                         "cone", "plane",  "composite"};
}

PrimitiveShape ParsePrimitiveShape(std::string_view name, bool* ok) {
    for (size_t i = 0; i < kShapeNames.size(); ++i) {
        if (kShapeNames[i] == name) {
            if (ok) *ok = true;
            return static_cast<PrimitiveShape>(i);
        }
    }
    if (ok) *ok = false;
    return PrimitiveShape::Box;
}

std::string_view PrimitiveShapeName(PrimitiveShape shape) {
    auto i = static_cast<size_t>(shape);
    // A value beyond the table reads as "box", matching the parser's fallback.
    return i < kShapeNames.size() ? kShapeNames[i] : "box";
}

void Renderer::Fields(FieldVisitor& v) {
    v("material", material);
    v("color", color);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
}

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("shape", shape);
    v("parts", parts);
}

}  // namespace platform
