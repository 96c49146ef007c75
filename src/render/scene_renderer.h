// scene_renderer.h: draws the 3D world as the camera on screen sees it: the sky gradient, every
// mesh and figure renderer (instanced per primitive), one sun with shadows, ambient light and
// fog, then particles and trails.
//
// The camera on screen is the enabled camera of the highest depth (a scope, bullet or
// heavy-object camera over the player's); every camera covers the whole screen, so only that
// one is drawn.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/math/color.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/ui/rect.h"
#include "render/gl.h"
#include "render/mat4.h"

namespace platform {
class Camera;
class Engine;
class Transform;
}  // namespace platform

namespace render {

struct SceneStats {
    int instances = 0;
    int drawCalls = 0;
    int particles = 0;
    /// Shapes left out as wholly outside the view.
    int culled = 0;
    /// Milliseconds of our own work: gathering and ordering what to draw (no driver calls).
    double prepareMs = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(platform::Engine& engine);
    ~SceneRenderer();

    /// Draws into the bound framebuffer of `width` x `height` pixels; returns the camera drawn,
    /// or nullptr when no camera is on (the screen is then cleared to the sky's colour).
    /// Only the pixels inside `visible` (of the target) are drawn when it is given: the rest is
    /// covered (by the scope's dark surround).
    /// Nothing is drawn inside `hidden` (of the target) when it is given: the UI covers it, and
    /// it keeps the clear colour.
    /// The target is cleared to `surround` when it is given (what lies outside `visible` keeps
    /// it; inside, the sky and the shapes cover every pixel), else to the fog's colour.
    platform::Camera* Draw(int width, int height, GLuint target = 0,
                           const platform::Rect* visible = nullptr,
                           const platform::Rect* hidden = nullptr,
                           const platform::Color* surround = nullptr);
    /// Draws every pass once into `target` (and the shadow map), with one shape of no size: a
    /// software rasteriser compiles a shader for each set of states at its first draw, which
    /// would otherwise fall on the first frames of a mission. Leaves `target` cleared.
    void WarmUp(GLuint target, int width, int height);
    /// The camera Draw shows: the enabled camera of the highest depth, or nullptr.
    platform::Camera* CameraOnScreen() const;
    /// Shadows on or off (on by default).
    void SetShadows(bool on) { shadowsOn_ = on; }
    /// Redraw the shadow map only every second frame (the one before, with the sun's view it was
    /// drawn with, serves between), for a software rasteriser; a change of camera redraws it.
    void SetShadowMapEveryOtherFrame(bool on) { shadowEveryOther_ = on; }
    /// Hand the driver each batch of opaque shapes as soon as it is drawn, and the finished 3D
    /// picture (glFlush), for a software rasteriser: its threads shade only what was handed
    /// over, so they shade one batch while this thread sends the next instead of waiting for
    /// the whole picture.
    void SetFlushEachBatch(bool on) { flushEachBatch_ = on; }
    const SceneStats& stats() const { return stats_; }
    /// Called after each pass with its name (for timing passes with glFinish); none by default.
    void SetPassMarker(std::function<void(const char*)> marker) { marker_ = std::move(marker); }
    /// View-projection of the last drawn camera.
    const Mat4& viewProj() const { return viewProj_; }

private:
    struct Instance {
        std::array<float, 16> model;
        float color[4];
        float params[4];
        float color2[4];
        float emission[4];
        float outline[4];
    };
    struct Batch {
        VertexArray vao;
        Buffer mesh;
        Buffer indices;
        Buffer instances;
        GLsizei indexCount = 0;
        std::vector<Instance> opaque, blended, casters;
    };
    void Collect(const platform::Camera& camera);
    /// Near and small first, so the large ground is mostly hidden before it is shaded.
    void SortFrontToBack(platform::Vec3 eye);
    void Add(platform::PrimitiveShape shape, const Mat4& world, const platform::Material& material,
             platform::Color tint, bool castShadows, const platform::Material* fallback = nullptr);
    void DrawBatches(bool shadowPass, bool blended);
    void DrawEffects(const platform::Camera& camera);
    /// The sun's view of a box around `focus`, snapped to shadow texels.
    Mat4 ShadowViewProj(platform::Vec3 focus) const;
    void RenderShadowMap(GLuint target);
    /// Into the shadow map: its target, cleared, its states and shader around `draw`; `target`
    /// bound after.
    void ShadowPass(GLuint target, const std::function<void()>& draw);
    /// The mesh shader's textures (the shadow map, the pattern layers) bound to its units; the
    /// shader in use. Leaves unit 1 active.
    void BindMeshTextures();
    /// Draws every generated texture once into the layers of `patterns_`.
    void BakePatterns();

    platform::Engine& engine_;
    /// Per primitive (box, sphere, capsule, cylinder, cone, plane) a coarse and a fine mesh.
    std::array<Batch, 12> batches_;
    platform::Vec3 eye_;
    float lodScale_ = 1;  // screen height per metre at one metre away
    Program mesh_, shadow_, sky_, billboard_;
    VertexArray skyVao_, fxVao_;
    Buffer fxBuffer_;
    Texture shadowMap_;
    /// The generated textures, one layer per pattern (and one for stripes on floors).
    Texture patterns_;
    Framebuffer shadowFbo_;
    int shadowSize_ = 1024;
    bool shadowsOn_ = true;
    bool shadowsThisFrame_ = false;
    /// The shadow map is drawn this frame (so shadow casters are gathered).
    bool castersThisFrame_ = false;
    bool shadowEveryOther_ = false;
    bool flushEachBatch_ = false;
    bool shadowMapValid_ = false;
    int shadowAge_ = 0;  // frames since the shadow map was drawn
    const platform::Camera* shadowCamera_ = nullptr;
    Mat4 viewProj_ = Mat4::Identity();
    Mat4 shadowViewProj_ = Mat4::Identity();
    Frustum viewFrustum_{Mat4::Identity()}, shadowFrustum_{Mat4::Identity()};
    SceneStats stats_;
    std::function<void(const char*)> marker_;
    void Mark(const char* pass) {
        if (marker_) marker_(pass);
    }
};

/// The world matrix of a transform (its parents' matrices times its own).
Mat4 WorldMatrix(const platform::Transform& t);

}  // namespace render
