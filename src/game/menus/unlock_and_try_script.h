// unlock_and_try_script.h: the shop's rewarded videos: try a locked gun or bullet for one
// mission, unlock it after a number of videos, unlock a locked outfit with one video, and three
// extra bullets for the next mission.
//
// Every grant runs only from the facade's reward callback; a video closed early changes nothing.
// A trial goes to the mission through stored keys ("TryGun", "Try_Gun_id", ...) that the
// mission's loadout takes and clears when it starts, so it lasts exactly one mission start and
// the item is never marked owned. The videos still needed per unlock-by-video item are stored
// under the item's key prefix followed by its index, written once per installation.
#pragma once

#include <string>
#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace platform {
class Text;
}

namespace game::core {
class GameAnalyticsHandler;
}

namespace game::menus {

class LoadOutForHumanPlayer;

class UnlockAndTryScript : public platform::Component {
public:
    struct ClassState {
        /// The outfit the outfit video unlocks, set by the shop whenever it shows a locked one.
        int OutfitID = 0;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    platform::Ref<LoadOutForHumanPlayer> loadOutForHumanPlayer;
    /// Indexed like the shop's guns and bullets.
    std::vector<ItemData> Guns, Bullets;
    /// Name of the catalogue file in content/catalogues/ that fills Guns and Bullets; empty
    /// keeps the lists as the scene gives them.
    std::string Catalogue;
    platform::Ref<platform::GameObject> GunTryAndUnlockVideoButton;
    platform::Ref<platform::Text> GunTryAndUnlockVideoText;
    platform::Ref<platform::GameObject> BulletsTryAndUnlockVideoButton;
    platform::Ref<platform::Text> BulletTryAndUnlockVideoText;
    /// The gun and bullet the video buttons act on.
    int GunID = 0;
    int BulletID = 0;
    platform::Ref<platform::GameObject> AdBtnOutfit;
    /// Shown for 2 seconds after the extra-bullets video.
    platform::Ref<platform::GameObject> MoreBulletsTxt;
    platform::Ref<game::core::GameAnalyticsHandler> gameAnalyticsHandler;

    /// Clears the trials and writes the video counters (once per installation).
    void InitializeValues();
    void InitGunsData();
    /// Remembers the item and labels the video button ("Try", or the videos still needed).
    void SetGunButton(int id);
    void SetBulletButton(int id);
    void ShowVideo_Gun();
    void ShowVideo_Bullet();
    void ShowVideo_OutFit();
    void ShowVideoMoreBullets();
    void VideoWatchedForGun();
    void VideoWatchedForBullet();
    void VideoWatchedForOutFit();
    void VideoWatchedForMoreBulletsMenu();
    void DisableBulletsTxt();

    /// The lists are filled (from `Catalogue` when it is set); safe to call any time.
    void EnsureCatalogues();

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// Asks the facade for a rewarded video; `grant` runs on this component if it still lives.
    void RequestVideo(std::string_view placement, void (UnlockAndTryScript::*grant)());
    void Label(platform::Text* label, const std::vector<ItemData>& items, int id);
    void Report(std::string_view kind, int id, std::string_view action);

    bool cataloguesFilled_ = false;
};

}  // namespace game::menus
