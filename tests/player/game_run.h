// game_run.h: the whole game, headless, started on a stored level with the controller scene
// opened straight after the start-up (as `sniper sim --level N` does), with helpers to find the
// player's pieces and to drive the real input.
#pragma once

#include <functional>
#include <string>

#include "game/core/game_manager.h"
#include "game/core/start_options.h"
#include "game/game_components.h"
#include "game/player/firing_system.h"
#include "game/player/player_camera_rotation.h"
#include "game/player/player_movement.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/ui/ui_driver.h"

namespace player_test {

class GameRun {
public:
    explicit GameRun(int level, uint64_t seed = 1) : engine(Config(seed)) {
        game::RegisterGameComponents(engine.registry());
        engine.Module<platform::Services>().SetSettleEachFrame(true);
        engine.prefs().SetInt("SS_MN", level);
        game::core::StartOptions::Of(engine).openControllerDirectly = true;
        engine.scenes().LoadBuildIndex();
        engine.scenes().LoadScene(0);
    }

    static platform::EngineConfig Config(uint64_t seed) {
        platform::EngineConfig c;
        c.seed = seed;
        c.logFile = false;
        return c;
    }

    /// Runs frames at 60 per second until `until` holds or `seconds` of real time have passed;
    /// true when it held.
    /// A try-pack or perk-bullet offer (on the loader's offer levels) is declined on sight, as
    /// a player in a hurry does: it holds the first move until it is answered. Free perk
    /// bullets cannot be declined: the fire bullets are taken, unless `answerFreePerks` is off.
    bool RunUntil(const std::function<bool()>& until, double seconds = 30) {
        engine.RunFor(seconds, 60.0, [&] {
            static const char* const kAnswers[] = {
                "MissionCanvas/InGameTryPacks/Panel/NoThanksButton",
                "MissionCanvas/PerkBulletsPopup/Panel/PerkNoThanksButton",
                "MissionCanvas/PerkBulletsPopup/Panel/FireBulletButton"};
            for (const char* answer : kAnswers) {
                if (!answerFreePerks && answer == kAnswers[2]) continue;
                if (platform::UiDriver::IsShown(engine, answer)) {
                    platform::UiDriver::Click(engine, answer);
                    break;
                }
            }
            return until();
        });
        return until();
    }
    void Frames(int n) { engine.RunFrames(n); }

    /// Runs until the mission's environment is loaded and the player stands at its first firing
    /// position with aiming allowed.
    bool ReachFirstFiringPosition() {
        return RunUntil([this] {
            auto* rig = movement();
            return rig && rig->MovePoint >= 1 && rig->CanAim;
        });
    }

    game::player::PlayerMovement* movement() {
        return game::player::PlayerMovement::Class(engine).instance.get();
    }
    game::player::FiringSystem* firing() {
        auto* rig = movement();
        return rig ? rig->GunCameraFiring.get() : nullptr;
    }
    game::core::GameManager* session() {
        return game::core::GameManager::Class(engine).instance.get();
    }
    platform::ScriptedInput& input() { return engine.Module<platform::Input>().scripted(); }

    platform::Engine engine;
    /// RunUntil takes the free perk bullets offered on level 4.
    bool answerFreePerks = true;
};

}  // namespace player_test
