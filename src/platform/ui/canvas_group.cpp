/*
 * Combines the enabled canvas groups from an object up through its ancestors: alphas multiply (0.5
 * under 0.5 gives 0.25), and one group switching a flag off is enough.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/game_object.h"

namespace platform {

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the whole object, so sibling groups on it still count.
        if (stop) break;
    }
    return s;
}

}  // namespace platform
