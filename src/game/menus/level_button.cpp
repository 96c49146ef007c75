/*
 * Gives a level button one of three looks by comparing its own number with the player's current
 * level. SetButtonState writes the number, picks the sprite from the owning list and passes the
 * text colour to SetTextColor. The list must therefore be assigned before SetButtonState is
 * called, or the sprite stays as it was.
 */
#include "game/menus/level_button.h"

#include <fmt/format.h>

#include "game/menus/level_selection_script.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::menus {

void LevelButton::Fields(platform::FieldVisitor& v) {
    v("levelSelectionScript", levelSelectionScript);
    v("_animation", _animation);
    v("LockImage", LockImage);
    v("SelectedImage", SelectedImage);
    v("LevelImage", LevelImage);
    v("LevelText", LevelText);
    v("LevelNoText", LevelNoText);
    v("LockedColor", LockedColor);
}

void LevelButton::SetButtonState(int currentLevel, int UnlockedLevel) {
    // At least two digits: level 7 reads "07", level 12 reads "12" and level 100 reads "100".
    if (platform::Text* number = LevelNoText.get())
        number->text = fmt::format("{:02d}", currentLevel);
    LevelSelectionScript* list = levelSelectionScript.get();
    auto show = [](const platform::Ref<platform::GameObject>& object, bool shown) {
        if (auto* o = object.get()) o->SetActive(shown);
    };
    // Takes a pointer to member so that each branch only names the sprite it wants; the list is
    // read once both it and the image are known to exist.
    auto sprite = [&](const platform::Sprite LevelSelectionScript::*which) {
        if (platform::Image* image = LevelImage.get(); image && list) image->sprite = list->*which;
    };
    // With UnlockedLevel 12, button 12 takes this branch, button 13 the locked one and button 11
    // the last.
    if (currentLevel == UnlockedLevel) {
        sprite(&LevelSelectionScript::SelectedSprite);
        if (platform::AnimationPlayer* animation = _animation.get()) animation->Play();
        show(LockImage, false);
        show(SelectedImage, true);
        SetTextColor(platform::Color::White());
    } else if (currentLevel > UnlockedLevel) {
        sprite(&LevelSelectionScript::LockedSprite);
        show(LockImage, true);
        show(SelectedImage, false);
        SetTextColor(LockedColor);
    } else {
        sprite(&LevelSelectionScript::UnlockedSprite);
        show(LockImage, false);
        // Passed levels show SelectedImage too; what sets them apart from the current level is the
        // sprite and the animation.
        show(SelectedImage, true);
        SetTextColor(platform::Color::White());
    }
}

void LevelButton::SetTextColor(platform::Color color) {
    if (platform::Text* number = LevelNoText.get()) number->color = color;
    if (platform::Text* label = LevelText.get()) label->color = color;
}

}  // namespace game::menus
