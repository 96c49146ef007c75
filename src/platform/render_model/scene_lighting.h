// scene_lighting.h: the light, sky and fog of a scene: one sun, ambient light, a sky gradient
// and distance fog.
//
// The renderer uses the most recently enabled lighting that is still active (a mission's
// environment, loaded on top of the controller scene, brings its own); with none it uses these
// defaults, a clear midday.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {

class SceneLighting final : public Component {
public:
    /// Direction the sunlight travels (pointing down into the scene), any length.
    Vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    Color sunColor{1, 0.96f, 0.88f, 1};
    /// Multiplies the sun colour.
    float sunIntensity = 1.1f;
    /// Ambient light from above and from the ground (hemisphere).
    Color ambientSky{0.45f, 0.52f, 0.62f, 1};
    Color ambientGround{0.3f, 0.27f, 0.22f, 1};
    /// Sky gradient from the zenith to the horizon.
    Color skyTop{0.22f, 0.45f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.9f, 1};
    /// Fog blends towards this colour between fogStart and fogEnd metres from the camera.
    Color fogColor{0.72f, 0.8f, 0.87f, 1};
    float fogStart = 60;
    float fogEnd = 420;
    /// The sun casts shadows.
    bool shadows = true;

    /// The lighting in force: the last enabled one still active, or nullptr for the defaults.
    static const SceneLighting* Current(const Engine& engine);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

    /// Order of enabling, for Current.
    uint64_t enabledOrder() const { return enabledOrder_; }

private:
    uint64_t enabledOrder_ = 0;
};

}  // namespace platform
