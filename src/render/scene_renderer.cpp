/*
 * Draws the scene of one camera with instanced primitives, a shadow map, a sky and camera-facing
 * effects. Draw first fixes the frame's matrices, frustums and detail scale in members; Collect
 * then walks the renderers and Add sorts each shape into the lists of a batch, reading those
 * members, so the order matters. The shadow map is filled next, followed by opaque meshes, sky,
 * blended meshes and effects. The instance buffers are shared by the passes and refilled before
 * each draw. The constructor needs a current GL context, since it compiles the programs and bakes
 * the pattern textures.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/trail.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render_model/figure_renderer.h"
#include "platform/render_model/material_library.h"
#include "platform/render_model/scene_lighting.h"
#include "render/meshes.h"
#include "render/scene_shaders.h"

namespace render {

using platform::Color;
using platform::PrimitiveShape;
using platform::Vec3;

namespace {

// Stands in when SceneLighting::Current finds none. The object is built on the first call and
// lives until the program ends, so the reference may be kept.
const platform::SceneLighting& DefaultLighting() {
    // Read-only defaults; a const local object is not shared mutable state.
    static const platform::SceneLighting defaults;
    return defaults;
}

// The generated textures: texels per side of a layer, and pattern units a layer spans before it
// repeats (enough that the repeat does not catch the eye on a large ground).
constexpr int kPatternSize = 512;
// 512 texels over 4 units make 128 texels per pattern unit. Draw passes 1 / 4 to the mesh shader,
// so the bake and the lookup must share this constant.
constexpr float kPatternPeriod = 4.f;
constexpr int kPatternLayers = 17;  // every pattern, and stripes on floors

// Puts the axes in the first three columns as they come, so their lengths act as the scale.
Mat4 Basis(Vec3 origin, Vec3 x, Vec3 y, Vec3 z) {
    Mat4 m;
    m.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
    return m;
}

// glUniform writes to the program in use, so the matching Use() must come before this and
// SetColor.
void SetVec3(GLint loc, Vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetColor(GLint loc, Color c, float scale = 1) {
    glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

// Walks up to the root on each call, multiplying the parent's matrix on the left so that the local
// transform is applied first. Nothing is cached.
Mat4 WorldMatrix(const platform::Transform& t) {
    Mat4 local = Trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

SceneRenderer::SceneRenderer(platform::Engine& engine)
    : engine_(engine),
      mesh_(shaders::kMeshVertex, shaders::kMeshFragment, "mesh"),
      shadow_(shaders::kShadowVertex, shaders::kShadowFragment, "shadow"),
      sky_(shaders::kSkyVertex, shaders::kSkyFragment, "sky"),
      billboard_(shaders::kBillboardVertex, shaders::kBillboardFragment, "billboard") {
    // Two batches per shape, coarse at the even index and detailed at the odd one: i = 5 is the
    // detailed mesh of shape value 2. Add computes its index by the same rule.
    for (int i = 0; i < 12; ++i) {
        Batch& b = batches_[i];
        IndexedMesh mesh =
            ShareVertices(BuildPrimitive(static_cast<PrimitiveShape>(i / 2), i % 2 == 1));
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        b.vao = MakeVertexArray();
        b.mesh = MakeBuffer();
        b.indices = MakeBuffer();
        b.instances = MakeBuffer();
        glBindVertexArray(b.vao.get());
        // The element buffer binding is stored in the bound vertex array, so the array must be
        // bound first. DrawBatches then needs only the array to find its indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(unsigned short),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, b.mesh.get());
        glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, b.instances.get());
        // Nine vec4 attributes at locations 2 to 10 cover an Instance: four for the model matrix
        // and one each for color, params, color2, emission and outline. Instance must therefore
        // stay 36 tightly packed floats, and a new field needs a new location here.
        for (int a = 0; a < 9; ++a) {
            GLuint loc = 2 + a;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(a * 4 * sizeof(float)));
            // Advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
    }
    // Stays without attributes; it exists because a core profile does not draw with no vertex
    // array bound.
    skyVao_ = MakeVertexArray();
    fxVao_ = MakeVertexArray();
    fxBuffer_ = MakeBuffer();
    glBindVertexArray(fxVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, fxBuffer_.get());
    // Position takes 3 floats at byte 0, the texture coordinates 2 at byte 12 and the colour 4 at
    // byte 20, 36 bytes in all. The `vertex` lambda in DrawEffects must write the same order.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glBindVertexArray(0);

    shadowMap_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a depth comparison instead of the depth itself, so the
    // shader has to read this map through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo_ = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are both turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // A driver that refuses this framebuffer costs the shadows, not the start: Draw and WarmUp
    // check the flag before they use the map.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) shadowsOn_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    BakePatterns();
}

SceneRenderer::~SceneRenderer() = default;

// The storage must exist before BakeLayers can attach its layers, and the mipmaps can only be made
// after the bake, since they derive from level 0. The bake program is local and is deleted on
// return.
void SceneRenderer::BakePatterns() {
    patterns_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_.get());
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kPatternSize, kPatternSize, kPatternLayers, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One mipmap level per pixel (no blend between levels): far ground stays calm, at half
    // the cost of trilinear filtering in a software rasteriser.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    Program bake(shaders::kFullScreenVertex, shaders::kPatternBakeFragment, "pattern bake");
    // Must precede the uniforms below and BakeLayers, which set values on the program in use.
    bake.Use();
    glUniform1f(bake.Uniform("uSize"), static_cast<float>(kPatternSize));
    glUniform1f(bake.Uniform("uPeriod"), kPatternPeriod);
    BakeLayers(bake, patterns_.get(), kPatternSize, kPatternLayers, "uPattern");
    // Works on the texture still bound from above, because BakeLayers leaves texture bindings
    // alone.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Turns one shape into an Instance and files it by mesh detail, opacity and shadow casting. Reads
// eye_, lodScale_, both frustums and castersThisFrame_, which Draw must have set for this frame. A
// shape may land in a view list, the caster list, both or neither.
void SceneRenderer::Add(PrimitiveShape shape, const Mat4& world, const platform::Material& material,
                        Color tint, bool castShadows, const platform::Material* fallback) {
    if (shape == PrimitiveShape::Composite) return;
    auto& lib = engine_.Module<platform::MaterialLibrary>();
    // An empty material gives way to `fallback` when there is one; Collect passes the renderer's
    // own material for its parts.
    const platform::MaterialDef& def =
        (material.empty() && fallback) ? lib.Get(*fallback) : lib.Get(material);
    Instance in;
    in.model = world.m;
    Color c = def.color;
    // The tint reaches both pattern colours and the alpha, but not emission or outline.
    in.color[0] = c.r * tint.r, in.color[1] = c.g * tint.g, in.color[2] = c.b * tint.b;
    in.color[3] = c.a * tint.a;
    in.params[0] = def.roughness, in.params[1] = def.metallic;
    in.params[2] = static_cast<float>(def.pattern()), in.params[3] = def.textureScale;
    in.color2[0] = def.textureColor.r * tint.r, in.color2[1] = def.textureColor.g * tint.g;
    in.color2[2] = def.textureColor.b * tint.b, in.color2[3] = 1;
    in.emission[0] = def.emission.r, in.emission[1] = def.emission.g,
    in.emission[2] = def.emission.b;
    in.emission[3] = def.unlit ? 1.f : 0.f;
    in.outline[0] = def.outline.r, in.outline[1] = def.outline.g, in.outline[2] = def.outline.b;
    in.outline[3] = def.outline.a;
    // The fine mesh when the shape covers more than a few percent of the screen's height.
    const float* m = in.model.data();
    float radius = std::sqrt(
        std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                  m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
    // The floor of 0.1 keeps the division below finite when the eye sits at the shape's centre.
    float dist = std::max(platform::Distance(Vec3{m[12], m[13], m[14]}, eye_), 0.1f);
    // With a 60 degree field of view lodScale_ is 1.732, so a radius of 1 gives 0.087 at distance
    // 20 and is fine, but 0.035 at distance 50 and is coarse.
    bool fine = radius * lodScale_ / dist > 0.04f;
    // Shadows are drawn from the coarse mesh whatever the view uses, so the casters of a shape
    // share one list.
    Batch& coarse = batches_[static_cast<int>(shape) * 2];
    Batch& b = batches_[static_cast<int>(shape) * 2 + (fine ? 1 : 0)];
    // A sphere around the shape (every unit primitive fits in [-1, 1] on each axis, the plane in
    // [-5, 5]); what lies wholly outside the view or the shadow box never reaches the driver.
    const Vec3 centre{m[12], m[13], m[14]};
    // Root of the summed squares of the three axes, which for perpendicular axes is the distance
    // to the corner (1, 1, 1). A uniform scale of 2 gives 3.46.
    const float bound =
        (shape == PrimitiveShape::Plane ? 5.f : 1.f) *
        std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[4] * m[4] + m[5] * m[5] +
                  m[6] * m[6] + m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
    // Alpha decides the list: 0.999 and above counts as opaque, which writes depth and is sorted
    // by distance.
    if (viewFrustum_.MayContain(centre, bound))
        (in.color[3] < 0.999f ? b.blended : b.opaque).push_back(in);
    else
        stats_.culled++;
    // Tested apart from the view, because a shape outside the picture can still throw its shadow
    // into it. Shapes of alpha 0.5 or less cast none.
    if (castShadows && in.color[3] > 0.5f && castersThisFrame_ &&
        shadowFrustum_.MayContain(centre, bound))
        coarse.casters.push_back(in);
}

// Refills the batch lists from the enabled renderers on layers the camera sees. It relies on Draw
// having set the frame's eye, detail scale and frustums.
void SceneRenderer::Collect(const platform::Camera& camera) {
    // clear() keeps the vectors' capacity, so frames of similar size do not allocate again.
    for (Batch& b : batches_) {
        b.opaque.clear();
        b.blended.clear();
        b.casters.clear();
    }
    const int mask = camera.cullingMask;
    auto seen = [mask](const platform::Component& c) {
        // Each layer is one bit of the mask: layer 3 is seen when the bit of value 8 is set.
        return (mask & (1 << c.gameObject().layer())) != 0;
    };
    for (platform::MeshRenderer* r : engine_.FindObjectsOfType<platform::MeshRenderer>()) {
        if (!r->enabled() || !seen(*r)) continue;
        Mat4 world = WorldMatrix(r->transform());
        PrimitiveShape shape = r->primitive();
        // A composite has no mesh of its own and shows only its parts; other shapes draw
        // themselves and then any parts they have.
        if (shape != PrimitiveShape::Composite)
            Add(shape, world, r->material, r->color, r->castShadows);
        // A part's placement is relative to the renderer, hence the product with `world`, and its
        // colour is multiplied by the renderer's.
        for (const platform::MeshPart& p : r->parts)
            Add(p.primitive(), world * Trs(p.position, p.rotation, p.scale), p.material,
                {r->color.r * p.color.r, r->color.g * p.color.g, r->color.b * p.color.b,
                 r->color.a * p.color.a},
                r->castShadows, &r->material);
    }
    static const platform::Material kSkin{"SkinTan"}, kGear{"Gear"};
    for (platform::FigureRenderer* f : engine_.FindObjectsOfType<platform::FigureRenderer>()) {
        if (!f->enabled() || !seen(*f)) continue;
        // A figure under a tenth of the screen's height is drawn without the round joints
        // between its limbs: a third of the shapes, and no difference a player can see.
        const float distance = std::max(platform::Distance(f->transform().position(), eye_), 0.1f);
        // This is the figure's share of the screen height. At 60 degrees a figure 1.8 tall falls
        // below a tenth beyond about 15.6 units.
        const bool small = f->height * lodScale_ / (2 * distance) < 0.1f;
        for (const platform::FigureSegment& s : platform::FigureSegments(*f)) {
            const platform::Material& m = s.skin == platform::FigureSkin::Outfit ? f->material
                                          : s.skin == platform::FigureSkin::Skin
                                              ? (f->skinMaterial.empty() ? kSkin : f->skinMaterial)
                                              : (f->gearMaterial.empty() ? kGear : f->gearMaterial);
            // The sphere and cylinder meshes have radius 0.5, so scaling by the diameter gives the
            // segment's radius.
            float d = s.radius * 2;
            Vec3 axis = s.b - s.a;
            float len = axis.Length();
            // A segment without length is just a ball, so it is drawn even on a small figure,
            // where it would otherwise vanish.
            if (len < 1e-4f || !small)
                Add(PrimitiveShape::Sphere, Trs(s.a, platform::Quat::Identity(), {d, d, d}), m,
                    f->color, f->castShadows);
            // Leaves before the division by len and before a second ball on the same spot.
            if (len < 1e-4f) continue;
            if (!small)
                Add(PrimitiveShape::Sphere, Trs(s.b, platform::Quat::Identity(), {d, d, d}), m,
                    f->color, f->castShadows);
            Vec3 y = axis / len;
            // The reference must not run along the limb, or the cross product would shrink to
            // nothing. Nearly upright limbs use X instead of Y.
            Vec3 ref = std::fabs(y.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
            Vec3 x = platform::Cross(ref, y).Normalized();
            // Taken as x cross y, so the basis does not mirror the mesh and its winding survives.
            Vec3 z = platform::Cross(x, y);
            // The cylinder mesh is 2 units tall, hence half the length: a limb 0.4 long with
            // radius 0.05 is scaled by 0.1, 0.2 and 0.1.
            Add(PrimitiveShape::Cylinder, Basis((s.a + s.b) * 0.5f, x * d, y * (len * 0.5f), z * d),
                m, f->color, f->castShadows);
        }
    }
}

// Orders the opaque instances within each batch so that near ones fill the depth buffer first and
// hidden pixels fail the depth test. The batches themselves keep their order.
void SceneRenderer::SortFrontToBack(Vec3 eye) {
    auto key = [eye](const Instance& in) {
        Vec3 centre{in.model[12], in.model[13], in.model[14]};
        float radius = std::sqrt(
            in.model[0] * in.model[0] + in.model[1] * in.model[1] + in.model[2] * in.model[2] +
            in.model[4] * in.model[4] + in.model[5] * in.model[5] + in.model[6] * in.model[6] +
            in.model[8] * in.model[8] + in.model[9] * in.model[9] + in.model[10] * in.model[10]);
        // Adding the radius sorts by the far side, which puts large ground behind what stands on
        // it. A floor with axes of 10 and its centre 5 away gets 22.3, a unit crate 8 away gets
        // 9.7 and goes first.
        return platform::Distance(centre, eye) + radius;
    };
    for (Batch& b : batches_) {
        // Small pairs are sorted rather than whole instances; the index breaks ties, so equal keys
        // keep their collected order from frame to frame.
        std::vector<std::pair<float, size_t>> order(b.opaque.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = {key(b.opaque[i]), i};
        std::sort(order.begin(), order.end());
        std::vector<Instance> sorted;
        sorted.reserve(order.size());
        for (auto& [k, i] : order)
            sorted.push_back(b.opaque[i]);
        b.opaque.swap(sorted);
    }
}

// Issues one instanced draw per batch that has entries, with whatever program and state the caller
// has set. `shadowPass` takes precedence over `blended`.
void SceneRenderer::DrawBatches(bool shadowPass, bool blended) {
    for (Batch& b : batches_) {
        auto& list = shadowPass ? b.casters : (blended ? b.blended : b.opaque);
        if (list.empty()) continue;
        glBindVertexArray(b.vao.get());
        // The array buffer binding is not part of the vertex array, so it has to be made for the
        // upload.
        glBindBuffer(GL_ARRAY_BUFFER, b.instances.get());
        // Gives the buffer fresh storage instead of overwriting it, so instances from an earlier
        // pass that are still being drawn are not disturbed. The attributes refer to the buffer's
        // name and stay valid.
        glBufferData(GL_ARRAY_BUFFER, list.size() * sizeof(Instance), list.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(list.size()));
        stats_.drawCalls++;
        // Shadow draws count as draw calls, but their instances are left out.
        if (!shadowPass) stats_.instances += static_cast<int>(list.size());
        if (flushEachBatch_ && !shadowPass && !blended) glFlush();
    }
}

// Places an orthographic view 250 units up the light's path from `focus`, looking along the light.
// The box is 140 units wide and high and 1 to 600 deep, so it reaches 249 units towards the sun
// and 350 beyond the focus. When the sun is nearly vertical, Z replaces Y as the up vector, which
// must not be parallel to the view direction.
Mat4 SceneRenderer::ShadowViewProj(Vec3 focus) const {
    const platform::SceneLighting* l = platform::SceneLighting::Current(engine_);
    const platform::SceneLighting& light = l ? *l : DefaultLighting();
    Vec3 dir = light.sunDirection.Normalized();
    const float half = 70.f;
    // Snap the focus to shadow texels so shadows do not shimmer as the camera moves.
    Mat4 view =
        LookTo(focus - dir * 250.f, dir, std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    float texel = 2 * half / shadowSize_;
    Vec3 f = view.TransformPoint(focus);
    view.at(0, 3) -= std::fmod(f.x, texel);
    view.at(1, 3) -= std::fmod(f.y, texel);
    return Ortho(-half, half, -half, half, 1.f, 600.f) * view;
}

// mesh_ must be in use, since the sampler numbers go to the current program. Unit 1 is left
// active, so callers switch back to unit 0.
void SceneRenderer::BindMeshTextures() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glUniform1i(mesh_.Uniform("uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_.get());
    glUniform1i(mesh_.Uniform("uPatterns"), 1);
}

// Draws depth only and rebinds `target`, but leaves the viewport at the shadow map's size. Depth
// testing and depth writes must be on already; even the clear obeys the depth mask.
void SceneRenderer::ShadowPass(GLuint target, const std::function<void()>& draw) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, so a lit surface does not shadow itself through
    // rounding.
    glPolygonOffset(2.f, 4.f);
    shadow_.Use();
    draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void SceneRenderer::RenderShadowMap(GLuint target) {
    // The matrix is set inside the callback because ShadowPass puts shadow_ in use just before
    // calling it.
    ShadowPass(target, [this] {
        glUniformMatrix4fv(shadow_.Uniform("uViewProj"), 1, GL_FALSE, shadowViewProj_.data());
        DrawBatches(true, false);
    });
}

// Puts each program through a draw under the depth, cull and blend states that Draw uses. A driver
// that finishes compiling on the first draw then does so here rather than in the first frame.
void SceneRenderer::WarmUp(GLuint target, int width, int height) {
    // A shape with a zero matrix: its corners meet at a point, nothing is rasterised.
    const Instance none{};
    // Any batch would serve; the instance left in its buffer does no harm, as DrawBatches uploads
    // its own before drawing.
    Batch& b = batches_[0];
    auto drawNone = [&] {
        glBindVertexArray(b.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, b.instances.get());
        glBufferData(GL_ARRAY_BUFFER, sizeof none, &none, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
    };
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    if (shadowsOn_) ShadowPass(target, drawNone);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mesh_.Use();
    BindMeshTextures();
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    drawNone();
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky_.Use();
    glBindVertexArray(skyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mesh_.Use();
    drawNone();
    billboard_.Use();
    // Three vertices of 9 floats, all zero, so this triangle collapses to a point as well.
    const float point[27] = {};
    glBindVertexArray(fxVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, fxBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof point, point, GL_STREAM_DRAW);
    // Runs the shader once with each value of uRound, as DrawEffects uses both.
    for (int round = 0; round < 2; ++round) {
        glUniform1i(billboard_.Uniform("uRound"), round);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    // Depth writes must be on again before the clear, which removes whatever the sky draw left in
    // the target.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Picks the last camera in the engine's list; the others are not drawn. Null tells Draw to stop
// after clearing.
platform::Camera* SceneRenderer::CameraOnScreen() const {
    auto cameras = platform::Camera::allCameras(engine_);
    return cameras.empty() ? nullptr : cameras.back();
}

// Renders one frame into `target` and returns the camera used, or null after clearing if there is
// none. `visible` limits the drawing and `hidden` marks an area to skip; their y counts up from
// the bottom, as glScissor reads it. `surround` replaces the fog colour as the clear colour.
platform::Camera* SceneRenderer::Draw(int width, int height, GLuint target,
                                      const platform::Rect* visible, const platform::Rect* hidden,
                                      const platform::Color* surround) {
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const platform::SceneLighting* l = platform::SceneLighting::Current(engine_);
    const platform::SceneLighting& light = l ? *l : DefaultLighting();
    platform::Camera* camera = CameraOnScreen();
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Equality has to pass, so that a sky at the far plane, depth 1, still shows over the cleared
    // value of 1.
    glDepthFunc(GL_LEQUAL);
    const Color clear = surround ? *surround : light.fogColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    // The scissor is still off, so the clear colour also fills what lies outside `visible`.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return nullptr;
    if (hidden && hidden->width >= 1 && hidden->height >= 1) {
        // The nearest depth there: every shape and the sky fail the depth test before shading.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(hidden->x), static_cast<GLint>(hidden->y),
                  static_cast<GLsizei>(hidden->width), static_cast<GLsizei>(hidden->height));
        glClearDepth(0);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Back to the far value, which the depth clear in ShadowPass depends on.
        glClearDepth(1);
        glDisable(GL_SCISSOR_TEST);
    }

    const platform::Transform& ct = camera->transform();
    Vec3 eye = ct.position();
    Vec3 forward = ct.forward();
    // A window with no height is treated as one pixel high, which avoids dividing by zero.
    float aspect = static_cast<float>(width) / std::max(height, 1);
    Mat4 view = LookTo(eye, forward, ct.up());
    // orthographicSize is half the height: size 5 at aspect 1.6 shows 16 by 10 units.
    Mat4 proj =
        camera->orthographic
            ? Ortho(-camera->orthographicSize * aspect, camera->orthographicSize * aspect,
                    -camera->orthographicSize, camera->orthographicSize, camera->nearClipPlane,
                    camera->farClipPlane)
            : Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
    viewProj_ = proj * view;

    eye_ = eye;
    // The inverse tangent of half the field of view: 1.73 at 60 degrees, 11.4 at 10. A narrow view
    // thus picks fine meshes much farther away. It must be set before Collect.
    lodScale_ = 1.f / std::tan(std::max(camera->fieldOfView, 1.f) * 3.14159265f / 360.f);
    auto prepareStart = std::chrono::steady_clock::now();
    shadowsThisFrame_ = shadowsOn_ && light.shadows;
    // With shadowEveryOther_ the map is redrawn every second frame: the age goes to 1 and the map
    // is reused, then to 2 and it is drawn again. An invalid map or another camera forces a redraw
    // at once. On a reused frame shadowViewProj_ stays as it was, so it still matches the map.
    castersThisFrame_ = shadowsThisFrame_ && (!shadowEveryOther_ || !shadowMapValid_ ||
                                              camera != shadowCamera_ || ++shadowAge_ >= 2);
    if (castersThisFrame_) {
        shadowAge_ = 0;
        shadowCamera_ = camera;
        // Shadows around what the camera looks at: near the player, or far off through a scope.
        float reach = std::clamp(35.f * 60.f / std::max(camera->fieldOfView, 1.f), 30.f, 160.f);
        shadowViewProj_ = ShadowViewProj(eye + forward * reach);
        shadowFrustum_ = Frustum(shadowViewProj_);
    }
    // Must be current before Collect, since Add culls against it.
    viewFrustum_ = Frustum(viewProj_);
    Collect(*camera);
    SortFrontToBack(eye);
    stats_.prepareMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart)
            .count();
    Mark("prepare");
    if (castersThisFrame_) {
        RenderShadowMap(target);
        Mark("shadow");
        // ShadowPass left the viewport at the size of the shadow map.
        glViewport(0, 0, width, height);
    }
    // A frame without shadows marks the map as stale, so the first frame with them redraws it.
    shadowMapValid_ = shadowsThisFrame_;

    // Set only after the shadow pass, which the scissor would otherwise crop too.
    if (visible) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(visible->x)),
                  static_cast<GLint>(std::floor(visible->y)),
                  static_cast<GLsizei>(std::ceil(visible->width)),
                  static_cast<GLsizei>(std::ceil(visible->height)));
    }

    Vec3 toSun = -light.sunDirection.Normalized();
    // Meshes.
    mesh_.Use();
    glUniformMatrix4fv(mesh_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    // Maps clip coordinates from -1..1 to the 0..1 of texture lookup and stored depth: -1 becomes
    // 0, 0 becomes 0.5 and 1 stays 1.
    Mat4 bias = Mat4::Identity();
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    Mat4 shadowMatrix = bias * shadowViewProj_;
    glUniformMatrix4fv(mesh_.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.data());
    SetVec3(mesh_.Uniform("uEye"), eye);
    SetVec3(mesh_.Uniform("uSunDir"), toSun);
    SetColor(mesh_.Uniform("uSunColor"), light.sunColor, light.sunIntensity);
    SetColor(mesh_.Uniform("uAmbSky"), light.ambientSky);
    SetColor(mesh_.Uniform("uAmbGround"), light.ambientGround);
    SetColor(mesh_.Uniform("uFogColor"), light.fogColor);
    glUniform2f(mesh_.Uniform("uFog"), light.fogStart, light.fogEnd);
    glUniform1f(mesh_.Uniform("uTime"), static_cast<float>(engine_.time().time()));
    glUniform1i(mesh_.Uniform("uShadows"), shadowsThisFrame_ ? 1 : 0);
    BindMeshTextures();
    glUniform1f(mesh_.Uniform("uPatternRepeat"), 1.f / kPatternPeriod);
    // BindMeshTextures ended on unit 1.
    glActiveTexture(GL_TEXTURE0);

    // Meshes are wound counter-clockwise in the engine's left-handed world, which the view
    // matrix mirrors into OpenGL's right-handed space.
    glFrontFace(GL_CW);
    // Culling is on for the opaque meshes only; blended ones show their back faces too.
    glEnable(GL_CULL_FACE);
    DrawBatches(false, false);
    glDisable(GL_CULL_FACE);
    Mark("opaque");
    // Sky.
    // Drawn after the opaque meshes at the far plane, so only the pixels they leave are shaded.
    glDepthMask(GL_FALSE);
    sky_.Use();
    // Gives the sky shader the way back from clip space to the world.
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, Inverse(viewProj_).data());
    SetVec3(sky_.Uniform("uEye"), eye);
    SetColor(sky_.Uniform("uSkyTop"), light.skyTop);
    SetColor(sky_.Uniform("uSkyHorizon"), light.skyHorizon);
    SetColor(sky_.Uniform("uFogColor"), light.fogColor);
    SetVec3(sky_.Uniform("uSunDir"), toSun);
    SetColor(sky_.Uniform("uSunColor"), light.sunColor);
    glBindVertexArray(skyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Mark("sky");

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they do not
    // cut each other out.
    glDepthMask(GL_FALSE);
    DrawBatches(false, true);
    DrawEffects(*camera);
    if (flushEachBatch_) glFlush();
    Mark("blended");
    // Put back because glClear obeys the depth mask, so a later depth clear would do nothing
    // without it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return camera;
}

// Builds particles and trails as triangles on the CPU and draws each kind in one call. It relies
// on the blending and depth state set by Draw and on viewProj_.
void SceneRenderer::DrawEffects(const platform::Camera& camera) {
    std::vector<float> round, ribbons;
    // Quads are spanned by the camera's own axes, so particles lie parallel to the screen.
    Vec3 right = camera.transform().right(), up = camera.transform().up();
    Vec3 eye = camera.transform().position();
    auto vertex = [](std::vector<float>& out, Vec3 p, float u, float v, Color c) {
        out.insert(out.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    for (platform::ParticleSystem* ps : engine_.FindObjectsOfType<platform::ParticleSystem>()) {
        for (const platform::Particle& p : ps->particles()) {
            // Runs from 0 at birth to 1 at the end; a particle without a lifetime stays at 0
            // instead of dividing by zero.
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 0.f;
            Color c = p.color;
            // Fades slowly at first: three quarters of the alpha remain at half life and none at
            // the end.
            c.a *= 1.f - life * life;
            // Half the edge length, growing from 0.3 to 0.6 of the particle's size over its life.
            float h = p.size * (0.6f + 0.6f * life) * 0.5f;
            Vec3 a = p.position - right * h - up * h, b = p.position + right * h - up * h;
            Vec3 d = p.position + right * h + up * h, e = p.position - right * h + up * h;
            vertex(round, a, 0, 0, c), vertex(round, b, 1, 0, c), vertex(round, d, 1, 1, c);
            vertex(round, a, 0, 0, c), vertex(round, d, 1, 1, c), vertex(round, e, 0, 1, c);
            stats_.particles++;
        }
    }
    for (platform::TrailRenderer* t : engine_.FindObjectsOfType<platform::TrailRenderer>()) {
        const auto& pts = t->points();
        // A ribbon needs two points, and this also keeps n - 1 below from being 0.
        if (pts.size() < 2) continue;
        size_t n = pts.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            // Oldest point is 0: it takes the end width and colour.
            float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
            auto width = [&](float f) { return t->endWidth + (t->startWidth - t->endWidth) * f; };
            auto color = [&](float f) {
                Color a = t->endColor, b = t->startColor;
                return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                             a.a + (b.a - a.a) * f};
            };
            Vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
            // At right angles to both the segment and the line to the eye, so the ribbon turns its
            // width towards the viewer.
            Vec3 side = platform::Cross(p1 - p0, eye - p0).Normalized();
            Vec3 s0 = side * (width(t0) * 0.5f), s1 = side * (width(t1) * 0.5f);
            Color c0 = color(t0), c1 = color(t1);
            // Two triangles per segment, with u running from the oldest point to the newest and v
            // across the width.
            vertex(ribbons, p0 - s0, t0, 0, c0), vertex(ribbons, p1 - s1, t1, 0, c1);
            vertex(ribbons, p1 + s1, t1, 1, c1);
            vertex(ribbons, p0 - s0, t0, 0, c0), vertex(ribbons, p1 + s1, t1, 1, c1);
            vertex(ribbons, p0 + s0, t0, 1, c0);
        }
    }
    if (round.empty() && ribbons.empty()) return;
    billboard_.Use();
    glUniformMatrix4fv(billboard_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.data());
    glBindVertexArray(fxVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, fxBuffer_.get());
    // Both lists go through one buffer, each uploaded just before its own draw; particles come
    // first, then ribbons.
    for (auto* list : {&round, &ribbons}) {
        if (list->empty()) continue;
        glUniform1i(billboard_.Uniform("uRound"), list == &round ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, list->size() * sizeof(float), list->data(), GL_STREAM_DRAW);
        // Nine floats make a vertex, so one particle's 54 floats are 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list->size() / 9));
        stats_.drawCalls++;
    }
}

}  // namespace render
