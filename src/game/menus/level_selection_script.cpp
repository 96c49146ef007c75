/*
 * Builds the menu's level list and starts the current level. Awake reads the stored level, then
 * Start sizes the list, creates the buttons and binds the play button, in that order, because the
 * building loop needs the final TotalLevels. The play button and the remote skip flag both lead to
 * OnPlayBtn, which acts once.
 */
#include "game/menus/level_selection_script.h"

#include <algorithm>
#include <climits>

#include "game/core/game_analytics_handler.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/mission_ports.h"
#include "game/core/strings_script.h"
#include "game/menus/level_button.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace game::menus {

using KorvaneMediation::CustomAdsScript;
using S = game::core::StringsScript;

namespace {
// One fixed position serves a list of any length, because building stops at the current level's
// row and that row is always the last.
constexpr platform::Vec2 kListPosition{0.4f, 0.f};
}

void LevelSelectionScript::Fields(platform::FieldVisitor& v) {
    v("PlayBtn", PlayBtn);
    v("levelButton", levelButton);
    v("allLevelButtons", allLevelButtons);
    v("LevelButtonParent", LevelButtonParent);
    v("scrollRect", scrollRect);
    v("SelectedSprite", SelectedSprite);
    v("UnlockedSprite", UnlockedSprite);
    v("LockedSprite", LockedSprite);
    v("TotalLevels", TotalLevels);
    v("UnlockedLevel", UnlockedLevel);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
}

// SetScrollValue is also invoked by its name from SetLevelSelectionValues, so the two strings must
// match.
const platform::MethodTable& LevelSelectionScript::Methods() const {
    using T = LevelSelectionScript;
    static const platform::MethodTable table{{
        platform::Method<&T::OnPlayBtn>("OnPlayBtn"),
        platform::Method<&T::CheckSkipLevelSelectionScreen>("CheckSkipLevelSelectionScreen"),
        platform::Method<&T::SetLevelSelectionValues>("SetLevelSelectionValues"),
        platform::Method<&T::SetScrollValue>("SetScrollValue"),
    }};
    return table;
}

void LevelSelectionScript::Awake() {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    // Replaces any value the scene gave the field. Without the facade the shorter list is used.
    TotalLevels = facade && facade->newLevels ? 60 : 40;
    platform::KeyValueStore& prefs = engine().prefs();
    // Level numbers start at 1, so a missing or zero entry is stored as 1 before it is read back.
    if (prefs.GetInt(S::Pref_LevelNumber, 0) == 0) prefs.SetInt(S::Pref_LevelNumber, 1);
    UnlockedLevel = prefs.GetInt(S::Pref_LevelNumber, 0);
}

void LevelSelectionScript::Start() {
    SetTotalNumberOfLevels();
    MakeLevelButtons();
    SetUiData();
}

// Extends the list when the current level comes within 10 of its end. Level 29 of 40 keeps 40;
// level 30 gives 50; level 31 gives 51, rounded up to 52 so that the two columns stay full. The
// sums use a wider type so that a huge stored level cannot overflow them.
void LevelSelectionScript::SetTotalNumberOfLevels() {
    const long long level = engine().prefs().GetInt(S::Pref_LevelNumber, 0);
    long long total = TotalLevels;
    if (total - level <= 10) total = level + 20;
    if (total % 2 != 0) total += 1;
    // A stored level near the top of the integer range still gives a list that ends.
    TotalLevels = static_cast<int>(std::min<long long>(total, INT_MAX - 1));
}

void LevelSelectionScript::MakeLevelButtons() {
    if (levelButton.empty()) return;
    platform::Transform* parent = LevelButtonParent ? &LevelButtonParent->transform() : nullptr;
    int n = 0;
    // Counts down, so the highest level is created first and the current level's row last.
    for (int i = TotalLevels; i >= 1; --i) {
        ++n;
        platform::GameObject& copy =
            engine().Instantiate(levelButton, platform::Vec3{}, platform::Quat::Identity(), parent);
        copy.SetName(copy.name() + std::string(S::Gernal__StartBracket) + std::to_string(i) +
                     std::string(S::Gernal_EndBracket));
        copy.transform().SetLocalPosition({});
        copy.transform().SetLocalRotation(platform::Quat::Identity());
        if (LevelButton* button = copy.GetComponent<LevelButton>()) {
            // Must precede SetButtonState, which takes its sprites from this list.
            button->levelSelectionScript = platform::RefTo(*this);
            button->SetButtonState(i, UnlockedLevel);
            auto ref = platform::RefTo(*button);
            // Keeps each button once, even if the list already had entries.
            if (std::find(allLevelButtons.begin(), allLevelButtons.end(), ref) ==
                allLevelButtons.end())
                allLevelButtons.push_back(ref);
        }
        // Stops only at the end of a full row. With 40 levels and current level 30, button 30 is
        // the 11th, so 29 is still made as the 12th and the loop ends there; lower levels get no
        // button.
        if (n % 2 == 0 && i <= UnlockedLevel) break;
    }
    SetScrollValue();
}

void LevelSelectionScript::SetUiData() {
    if (platform::Button* play = PlayBtn.get()) {
        // The listener holds a reference instead of a raw pointer, so a click after this object is
        // gone does nothing.
        platform::Ref<LevelSelectionScript> self = platform::RefTo(*this);
        play->onClick.AddListener([self] {
            if (LevelSelectionScript* list = self.get()) list->OnPlayBtn();
        });
    }
}

void LevelSelectionScript::OnPlayBtn() {
    if (playPressed_) return;
    // Set before any other work and never cleared, so a second press, or a press after the
    // automatic skip, cannot load the level twice.
    playPressed_ = true;
    // The loading screen goes up before the scene switch is requested. Each partner after it is
    // optional and is skipped when missing.
    game::core::LoadingScreen::SetActive(engine(), true, 0);
    if (game::core::GameplayManager* switcher =
            game::core::GameplayManager::Class(engine()).instance.get())
        switcher->LoadController();
    if (auto* chest = engine().FindObjectOfType<game::core::ChestAndKeyPort>())
        chest->InMainMenuActive(false);
    if (game::core::GameAnalyticsHandler* analytics = gameAnalyticsHandler.get())
        analytics->Send_LevelActions({"LevelScreen", "PlayButton"});
}

void LevelSelectionScript::CheckSkipLevelSelectionScreen() {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (facade && facade->RemoveLevelSelection) OnPlayBtn();
}

void LevelSelectionScript::SetLevelSelectionValues() {
    Invoke("SetScrollValue", 0.1f);
}

void LevelSelectionScript::SetScrollValue() {
    platform::ScrollRect* scroll = scrollRect.get();
    if (!scroll) return;
    // The list's size follows its buttons only once laid out; a position set before would be
    // taken against the empty list.
    platform::Canvas::ForceUpdateCanvases(engine());
    scroll->SetNormalizedPosition(kListPosition);
}

}  // namespace game::menus
