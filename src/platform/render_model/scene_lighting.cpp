/*
 * Serializes the lighting settings and picks the lighting in force: OnEnable stamps each component
 * from a counter shared across the engine, and Current compares the stamps.
 */
#include "platform/render_model/scene_lighting.h"

#include "platform/engine/engine.h"
#include "platform/render_model/render_model_state.h"

namespace platform {

void SceneLighting::Fields(FieldVisitor& v) {
    v("sunDirection", sunDirection);
    v("sunColor", sunColor);
    v("sunIntensity", sunIntensity);
    v("ambientSky", ambientSky);
    v("ambientGround", ambientGround);
    v("skyTop", skyTop);
    v("skyHorizon", skyHorizon);
    v("fogColor", fogColor);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
    v("shadows", shadows);
}

void SceneLighting::OnEnable() {
    // Enabling again takes a fresh, higher number, so a re-enabled lighting moves back to the
    // front.
    enabledOrder_ = engine().Module<RenderModelState>().NextOrder();
}

const SceneLighting* SceneLighting::Current(const Engine& engine) {
    const SceneLighting* best = nullptr;
    for (const SceneLighting* l : engine.FindObjectsOfType<SceneLighting>())
        if (l->enabled() && (!best || l->enabledOrder() > best->enabledOrder())) best = l;
    return best;
}

}  // namespace platform
