// mesh_renderer.h: what a scene object looks like: a primitive shape or a composite of them,
// drawn with a material.
//
// Primitives are unit shapes scaled by the object's transform, matching the colliders of the
// same name: a 1 m cube, a sphere 1 m across, a capsule and a cylinder 2 m tall and 1 m across
// along Y, a cone 1 m tall and 1 m across along Y (tip up), and a 10 m square plane facing +Y.
// A composite draws its parts instead, each a primitive placed in the object's own space with its
// own material (or the renderer's). The renderer component is only a description: the window
// front-end draws it, tests read it. A renderer draws while it is enabled and its object is
// active; game code hides a part by disabling its renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render_model/material.h"

namespace platform {

enum class PrimitiveShape { Box = 0, Sphere, Capsule, Cylinder, Cone, Plane, Composite };

/// "box", "sphere", "capsule", "cylinder", "cone", "plane" or "composite"; `ok` false when
/// unknown (the result is then Box).
PrimitiveShape ParsePrimitiveShape(std::string_view name, bool* ok = nullptr);
std::string_view PrimitiveShapeName(PrimitiveShape shape);

/// The base of every 3D renderer: material, tint and shadow flags.
class Renderer : public Component {
public:
    Material material;
    /// Multiplies the material's colour (white keeps it).
    Color color = Color::White();
    bool castShadows = true;
    bool receiveShadows = true;

    /// Enabled and on an active object: drawn this frame.
    bool isVisible() const { return isActiveAndEnabled(); }

    void Fields(FieldVisitor& v) override;
};

/// One primitive of a composite, in the renderer object's own space.
struct MeshPart {
    std::string shape = "box";
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    /// Empty takes the renderer's material.
    Material material;
    Color color = Color::White();

    PrimitiveShape primitive() const { return ParsePrimitiveShape(shape); }

    void Fields(FieldVisitor& v) {
        v("shape", shape);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("material", material);
        v("color", color);
    }
};

class MeshRenderer : public Renderer {
public:
    /// One of the primitive names, or "composite" to draw `parts` alone.
    std::string shape = "box";
    /// Drawn besides (or, for "composite", instead of) the shape.
    std::vector<MeshPart> parts;

    PrimitiveShape primitive() const { return ParsePrimitiveShape(shape); }

    void Fields(FieldVisitor& v) override;
};

}  // namespace platform
