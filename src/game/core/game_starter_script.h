// game_starter_script.h: the first scene's start-up: it starts the mediation kit, waits until
// the kit is ready, switches the chest-and-key feature by its remote flag and opens the first
// screen (the controller scene directly, or the main menu). Also the first-run initialisation
// of the stored progress.
//
// The start routine runs once per process, from Start, as a step routine on the main thread; its
// two waits test their condition once per frame and have no time-out (the kit bounds its own
// start-up). Without a facade the kit counts as absent: nothing is started, the ready test
// passes and the remote flags read false.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace platform {
class KeyValueStore;
}

namespace game::core {

class GameStarter_Script : public platform::Component {
public:
    /// The object of the chest-and-key manager; may be empty.
    platform::Ref<platform::GameObject> ChestAndKeyManagerObject;

    /// Writes the first-run values: settings, coins and starting items only on a fresh store,
    /// a level number of 0 repaired to 1, and "PrivacyPolicyAccept" = 1. Running it again
    /// changes nothing.
    static void InitializePrefs(platform::KeyValueStore& prefs);

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    platform::Routine StartRoutine();
};

}  // namespace game::core
