// material.h: how a surface looks: a colour, roughness and an optional generated texture.
//
// Materials are data in content/materials/*.json (each file a {"materials": {NAME: {...}}} map,
// so every area keeps its own file). Components hold a `Material` by name, like clips and
// sprites; the material library resolves the name and the renderer draws it. Generated textures
// are computed in world space by the renderer, so a stretched box keeps square bricks.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/fields.h"
#include "platform/math/color.h"

namespace platform {

/// A material named in a scene file ("material": "Concrete"); empty is "the default look".
struct Material {
    std::string assetName;
    bool empty() const { return assetName.empty(); }
    friend bool operator==(const Material&, const Material&) = default;
};

/// Generated textures the renderer knows.
enum class TexturePattern {
    None = 0,
    Brick,
    Concrete,
    Grass,
    Sand,
    Camouflage,
    Metal,
    Wood,
    Snow,
    Asphalt,
    Windows,
    Stripes,
    Checker,
    Fabric,
    Water,
    Outline,
};

/// The pattern named `name` ("brick"), or nullopt-like None with `ok` false when unknown.
TexturePattern ParseTexturePattern(std::string_view name, bool* ok = nullptr);
std::string_view TexturePatternName(TexturePattern pattern);

/// One material's definition, as read from content/materials/.
struct MaterialDef {
    std::string name;
    /// Base colour (linear 0..1); alpha below 1 draws it blended.
    Color color{0.7f, 0.7f, 0.7f, 1};
    /// 0 mirror-like, 1 fully matte.
    float roughness = 0.8f;
    /// 0 dielectric, 1 metal.
    float metallic = 0;
    /// Generated texture: "brick", "concrete", "grass", ... (see TexturePattern); "" for none.
    std::string texture;
    /// The pattern's second colour (mortar, stripes, camouflage blotches).
    Color textureColor{0.4f, 0.4f, 0.4f, 1};
    /// Pattern cells per metre.
    float textureScale = 1;
    /// Light the surface gives off by itself (lamps, muzzle glow), added to the lit colour.
    Color emission{0, 0, 0, 1};
    /// Edge highlight colour (alpha is its strength): the outlined look of a highlighted target.
    Color outline{1, 0.85f, 0.2f, 0};
    /// Ignore the sun and ambient light (sky props, effects).
    bool unlit = false;

    TexturePattern pattern() const { return ParseTexturePattern(texture); }

    void Fields(FieldVisitor& v) {
        v("color", color);
        v("roughness", roughness);
        v("metallic", metallic);
        v("texture", texture);
        v("textureColor", textureColor);
        v("textureScale", textureScale);
        v("emission", emission);
        v("outline", outline);
        v("unlit", unlit);
    }
};

}  // namespace platform
