/*
 * Holds the state and visuals of a single chest, while the manager decides whether it may open and
 * what is inside. A tap travels from ButtonOnClick to the manager's OpenBtn, which calls back
 * MarkOpening and SetButton; when the key lands, the manager calls ButtonClicked to reveal the
 * prize. The flags opening_ and IsOpened cover the time before and after that reveal, so from the
 * accepted tap on one of them is set. SetButton has to run before ButtonClicked, because the
 * reveal shows whatever was filled in.
 */
#include "game/rewards/chest_and_key_button.h"

#include "game/rewards/chest_and_key_manager.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::rewards {

// IsOpened, Index, TypeIs and AmmountValue are not visited: they are run-time state, written by
// Awake, SetButton and ButtonClicked.
void ChestAndKeyButton::Fields(platform::FieldVisitor& v) {
    v("myButton", myButton);
    v("ChestAnimation", ChestAnimation);
    v("MultiValueBase", MultiValueBase);
    v("MultiValueText", MultiValueText);
    v("ShowIcon", ShowIcon);
    v("ShowIconToMove", ShowIconToMove);
    v("ShowIconToMoveSpeed", ShowIconToMoveSpeed);
    v("AmmountText", AmmountText);
    v("OpenedObjs", OpenedObjs);
    v("ChestImage", ChestImage);
    v("OpenSprite", OpenSprite);
}

const platform::MethodTable& ChestAndKeyButton::Methods() const {
    using T = ChestAndKeyButton;
    static const platform::MethodTable table{
        platform::Method<&T::ButtonOnClick>("ButtonOnClick"),
        platform::Method<&T::ShowIconToMoving_Done>("ShowIconToMoving_Done"),
    };
    return table;
}

void ChestAndKeyButton::Awake() {
    IsOpened = false;
    if (platform::Button* button = myButton.get()) {
        platform::Ref<ChestAndKeyButton> self = platform::RefTo(*this);
        // The listener holds a Ref instead of `this` and resolves it at the tap, because
        // RemoveButtons can destroy the chest.
        button->onClick.AddListener([self] {
            if (ChestAndKeyButton* chest = self.get()) chest->ButtonOnClick();
        });
    }
}

// Changes nothing itself. If the manager refuses, for example with no key held, the chest stays
// closed and can be tapped again.
void ChestAndKeyButton::ButtonOnClick() {
    if (IsOpened || opening_) return;
    if (ChestAndKeyManager* manager = ChestAndKeyManager::Class(engine()).instance.get())
        manager->OpenBtn(*this);
}

void ChestAndKeyButton::MarkOpening() {
    opening_ = true;
    if (platform::Button* button = myButton.get()) button->SetInteractable(false);
}

void ChestAndKeyButton::SetButton(const platform::Sprite& ShowIconSprite, ChestAndKeyType TypeIsX,
                                  const std::string& AmmountTextString, int AmmountValueX,
                                  int IndexX) {
    if (auto* icon = ShowIcon.get()) icon->sprite = ShowIconSprite;
    if (auto* copy = ShowIconToMove.get()) copy->sprite = ShowIconSprite;
    TypeIs = TypeIsX;
    if (auto* text = AmmountText.get()) text->text = AmmountTextString;
    AmmountValue = AmmountValueX;
    Index = IndexX;
}

// A chest whose key is still in flight gets no badge, since its amount was already fixed with the
// earlier multiplier.
void ChestAndKeyButton::ShowMultiValue(const std::string& MultiValue) {
    if (IsOpened || opening_) return;
    if (auto* badge = MultiValueBase.get()) badge->SetActive(true);
    if (auto* text = MultiValueText.get()) text->text = MultiValue;
}

void ChestAndKeyButton::ButtonClicked(platform::Vec3 ToMovePos, bool CanMoveShow) {
    IsOpened = true;
    opening_ = false;
    if (auto* badge = MultiValueBase.get()) badge->SetActive(false);
    if (auto* animation = ChestAnimation.get()) animation->Play();
    if (platform::Button* button = myButton.get()) button->SetInteractable(false);
    // Without an asset name in OpenSprite the chest keeps its closed picture.
    if (auto* image = ChestImage.get(); image && !OpenSprite.assetName.empty())
        image->sprite = OpenSprite;
    if (auto* opened = OpenedObjs.get()) opened->SetActive(true);
    if (CanMoveShow) StartCoroutine(FlyAfterASecond(ToMovePos));
}

// The target is taken by value because the coroutine resumes after ButtonClicked has returned.
platform::Routine ChestAndKeyButton::FlyAfterASecond(platform::Vec3 to) {
    co_await platform::WaitForSeconds{1.0f};
    ShowIconToMoving(to);
}

void ChestAndKeyButton::ShowIconToMoving(platform::Vec3 ToMovePos) {
    platform::Image* copy = ShowIconToMove.get();
    if (!copy) return;
    copy->gameObject().SetActive(true);
    // The copy flies on unscaled time, so a time scale of 0 does not hold it up; the Ref is
    // checked again on arrival before the copy is hidden.
    platform::Ref<ChestAndKeyButton> self = platform::RefTo(*this);
    engine()
        .Module<platform::Tweens>()
        .Move(copy->transform(), ToMovePos, ShowIconToMoveSpeed, platform::Ease::InOutFlash)
        .SetIgnoreTimeScale(true)
        .SetLink(*this)
        .OnComplete([self] {
            if (ChestAndKeyButton* chest = self.get()) chest->ShowIconToMoving_Done();
        });
}

void ChestAndKeyButton::ShowIconToMoving_Done() {
    if (auto* copy = ShowIconToMove.get()) copy->gameObject().SetActive(false);
}

}  // namespace game::rewards
