/*
 * Hides one list of scene objects and shows another on request, skipping references that resolve
 * to nothing.
 */
#include "game/rewards/remove_ads_videos_script.h"

#include "platform/engine/game_object.h"
#include "platform/engine/method_table.h"

namespace game::rewards {

void RemoveAdsVideos_Script::Fields(platform::FieldVisitor& v) {
    v("ToHide", ToHide);
    v("ToShow", ToShow);
}

const platform::MethodTable& RemoveAdsVideos_Script::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&RemoveAdsVideos_Script::ProcessStart>("ProcessStart"),
    }};
    return table;
}

void RemoveAdsVideos_Script::ProcessStart() {
    for (const auto& object : ToHide)
        if (platform::GameObject* o = object.get()) o->SetActive(false);
    // Showing comes after hiding, so an object in both lists ends up active.
    for (const auto& object : ToShow)
        if (platform::GameObject* o = object.get()) o->SetActive(true);
}

}  // namespace game::rewards
