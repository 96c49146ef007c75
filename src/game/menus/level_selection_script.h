// level_selection_script.h: the level list of the main menu: numbered buttons in two columns,
// from the highest level shown down to the row of the current level, and one play button that
// always starts the current level (the stored "SS_MN").
//
// The list is built once, at the first activation, from the level stored then; the main menu is
// reloaded after every mission, so it always shows the current level. It always holds whole rows
// of two and at least 10 levels above the current one.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/sprite.h"

namespace platform {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace game::core {
class GameAnalyticsHandler;
}

namespace game::menus {

class LevelButton;

class LevelSelectionScript : public platform::Component {
public:
    platform::Ref<platform::Button> PlayBtn;
    /// The template copied for each level's button.
    platform::TemplateRef levelButton;
    /// The buttons made so far, each once.
    std::vector<platform::Ref<LevelButton>> allLevelButtons;
    /// Where the copies go (a two-column grid in the scroll view).
    platform::Ref<platform::RectTransform> LevelButtonParent;
    platform::Ref<platform::ScrollRect> scrollRect;
    /// Level images of the current, passed and locked levels.
    platform::Sprite SelectedSprite, UnlockedSprite, LockedSprite;
    /// Number of the highest level shown.
    int TotalLevels = 0;
    /// The current level.
    int UnlockedLevel = 0;
    platform::Ref<game::core::GameAnalyticsHandler> gameAnalyticsHandler;

    void SetTotalNumberOfLevels();
    void MakeLevelButtons();
    /// Binds OnPlayBtn to the play button.
    void SetUiData();
    /// Starts the current level (once per screen: the scene is replaced right after).
    void OnPlayBtn();
    /// Starts the current level at once when the remote flag RemoveLevelSelection is on.
    void CheckSkipLevelSelectionScreen();
    /// Scrolls the list to the current level 0.1 s later.
    void SetLevelSelectionValues();
    void SetScrollValue();

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    bool playPressed_ = false;
};

}  // namespace game::menus
