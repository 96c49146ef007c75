/*
 * Makes Animator and AnimationPlayer known to the component registry under the type names that
 * scene files use for them.
 */
#include "platform/animation/animation_components.h"

#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"

namespace platform {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<AnimationPlayer>("AnimationPlayer");
}

}  // namespace platform
