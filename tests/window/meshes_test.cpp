// The primitive meshes sent to the driver: shared vertices draw the same triangles.
#include <gtest/gtest.h>

#include "render/meshes.h"

namespace {

using platform::PrimitiveShape;

// Compares a plain triangle list, three corners to a triangle, with its indexed form: looking up
// each index must give back the corner that stood at that place.
TEST(Meshes, SharedVerticesDrawTheSameTrianglesWithFewerVertices) {
    for (PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
          PrimitiveShape::Cylinder, PrimitiveShape::Cone, PrimitiveShape::Plane}) {
        for (bool detailed : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(shape) << " detailed " << detailed);
            std::vector<render::MeshVertex> triangles = render::BuildPrimitive(shape, detailed);
            render::IndexedMesh mesh = render::ShareVertices(triangles);
            // Fatal, because the loop below reads the indices by the triangle list's positions.
            ASSERT_EQ(mesh.indices.size(), triangles.size());
            for (size_t i = 0; i < triangles.size(); ++i) {
                ASSERT_LT(mesh.indices[i], mesh.vertices.size());
                const render::MeshVertex& a = triangles[i];
                const render::MeshVertex& b = mesh.vertices[mesh.indices[i]];
                // Exact float comparison is right here: sharing may only reuse equal vertices, not
                // move them. The normal counts too, so corners at one point with different normals
                // must stay separate.
                EXPECT_TRUE(a.px == b.px && a.py == b.py && a.pz == b.pz && a.nx == b.nx &&
                            a.ny == b.ny && a.nz == b.nz)
                    << "corner " << i;
            }
            // Neighbouring facets of a round shape share their corners.
            if (shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule)
                EXPECT_LT(mesh.vertices.size() * 3, triangles.size());
        }
    }
}

}  // namespace
