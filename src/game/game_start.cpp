/*
 * Activates the analytics service, loads the scene list and, when that list has no problems,
 * requests the splash scene. The caller must look at the returned issues, because a non-empty list
 * means that no scene is coming.
 */
#include "game/game_start.h"

#include "game/core/gameplay_scenes.h"
#include "kit/analytics/appmetrica_analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace game {

std::vector<platform::ContentIssue> StartGame(platform::Engine& engine) {
    // The engine's start-up hook, before the first scene.
    KorvaneMediation::AppMetricaActivator::Activate(engine);
    std::vector<platform::ContentIssue> issues = engine.scenes().LoadBuildIndex();
    if (issues.empty()) engine.scenes().LoadScene(static_cast<int>(core::GameplayScenes::Splash));
    return issues;
}

}  // namespace game
