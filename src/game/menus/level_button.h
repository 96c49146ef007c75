// level_button.h: one numbered button of the level list: the current level highlighted and
// animated, passed levels open, later levels locked. Display only; the list's play button starts
// the current level.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {
class AnimationPlayer;
class Image;
class Text;
}  // namespace platform

namespace game::menus {

class LevelSelectionScript;

class LevelButton : public platform::Component {
public:
    platform::Ref<LevelSelectionScript> levelSelectionScript;
    /// Played on the current level's button.
    platform::Ref<platform::AnimationPlayer> _animation;
    platform::Ref<platform::GameObject> LockImage, SelectedImage;
    platform::Ref<platform::Image> LevelImage;
    /// The second shows the number.
    platform::Ref<platform::Text> LevelText, LevelNoText;
    /// Colour of both texts on locked levels.
    platform::Color LockedColor = platform::Color{0.5f, 0.5f, 0.5f, 1.f};

    /// Shows button `currentLevel` for the current level `UnlockedLevel`.
    void SetButtonState(int currentLevel, int UnlockedLevel);
    void SetTextColor(platform::Color color);

    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::menus
