// meshes.h: the unit primitive meshes (matching the engine's primitive sizes), built once.
#pragma once

#include <vector>

#include "platform/render_model/mesh_renderer.h"

namespace render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

/// Triangles (three vertices each) of `shape`, wound counter-clockwise seen from outside; round
/// shapes have more facets with `detailed` (for what is near or large on screen).
std::vector<MeshVertex> BuildPrimitive(platform::PrimitiveShape shape, bool detailed = true);

/// Triangles as distinct vertices and three indices per triangle.
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned short> indices;
};

/// `triangles` (three vertices each) with every distinct vertex stored once, so a driver shades
/// a shared corner once rather than once per triangle (the shapes have under 65536 vertices).
IndexedMesh ShareVertices(const std::vector<MeshVertex>& triangles);

}  // namespace render
