// menu_content_rules.h: the rules the loadout catalogue and the scenes that use it must keep,
// checked by `sniper content check`.
//
// The catalogue (content/catalogues/): every record readable, item 0 of each kind free and
// bought with coins (it is owned from the first start), prices rising along each list, every
// gun's sound a clip of content/audio/ and every material one of content/materials/, every try
// pack naming a gun and a bullet of the catalogue. The scenes: every loadout's catalogue exists
// and its button lists, scope sprites and try-and-unlock lists have one entry per item; each item
// button shows its own item; every index a scene gives (shown items, effects, the video buttons'
// items) is an item of its list; every button and slider binding calls a method its target has.
// Each problem names file, object and field.
#pragma once

#include <vector>

#include "platform/engine/content_error.h"

namespace platform {
class Engine;
}

namespace game::menus {

/// Every problem of the loadout's content; empty when all is well. Builds the scenes in
/// `engine` without waking them and removes them again.
std::vector<platform::ContentIssue> CheckMenuContent(platform::Engine& engine);

}  // namespace game::menus
