// chest_and_key_button.h: one of the nine chests of the chest popup. A tap asks the manager to
// spend a key on it; the manager fills in its prize and, once the key has flown to it, opens it:
// the opening animation plays, the prize shows and (for coins and the other counted prizes) a
// copy of its picture flies to its counter.
//
// A chest that is open or opening ignores taps, so a double tap never spends a second key.
#pragma once

#include "game/rewards/reward_types.h"
#include "platform/engine/component.h"
#include "platform/math/vector.h"
#include "platform/ui/sprite.h"

namespace platform {
class AnimationPlayer;
class Button;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace game::rewards {

class ChestAndKeyButton : public platform::Component {
public:
    platform::Ref<platform::Button> myButton;
    platform::Ref<platform::AnimationPlayer> ChestAnimation;
    /// The multiplier badge and its text.
    platform::Ref<platform::GameObject> MultiValueBase;
    platform::Ref<platform::Text> MultiValueText;
    /// The prize inside the chest and the copy that flies to its counter.
    platform::Ref<platform::Image> ShowIcon, ShowIconToMove;
    /// Flight of the copy, seconds.
    float ShowIconToMoveSpeed = 0.65f;
    platform::Ref<platform::Text> AmmountText;
    /// Shown once the chest is open (the prize and its amount).
    platform::Ref<platform::GameObject> OpenedObjs;
    /// The chest's own picture, and the picture it takes when open.
    platform::Ref<platform::Image> ChestImage;
    platform::Sprite OpenSprite;
    bool IsOpened = false;
    /// Reveal position of its prize.
    int Index = -1;
    ChestAndKeyType TypeIs = ChestAndKeyType::Gold;
    /// Prize amount after the multiplier.
    int AmmountValue = -1;

    /// The chest's button: spends a key on it (ignored while open or opening).
    void ButtonOnClick();
    /// Opens it; with `CanMoveShow` the prize's copy flies to `ToMovePos` after a second.
    void ButtonClicked(platform::Vec3 ToMovePos, bool CanMoveShow);
    void ShowIconToMoving(platform::Vec3 ToMovePos);
    void ShowIconToMoving_Done();
    void SetButton(const platform::Sprite& ShowIconSprite, ChestAndKeyType TypeIsX,
                   const std::string& AmmountTextString, int AmmountValueX, int IndexX);
    /// Shows `MultiValue` (already formatted) on the badge.
    void ShowMultiValue(const std::string& MultiValue);

    /// A key is on its way to it: taps are ignored from now on.
    void MarkOpening();
    bool opening() const { return opening_; }

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    platform::Routine FlyAfterASecond(platform::Vec3 to);
    bool opening_ = false;
};

}  // namespace game::rewards
