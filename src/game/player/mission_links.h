// mission_links.h: how the player's components reach the mission session, its end flags and the
// scene's audio manager. Each link may be absent (a test scene, a scene being unloaded); callers
// skip their step then.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"

namespace game::player {

/// The session of the loaded controller scene, or nullptr.
inline core::GameManager* Session(platform::Engine& engine) {
    return core::GameManager::Class(engine).instance.get();
}

/// The mission is over: movement, firing and the bullet camera stop acting.
inline bool MissionOver(platform::Engine& engine) {
    return core::GameManager::Class(engine).IsGameEnd;
}

/// The mission is won, or its ending is under way through a heavy-object shot.
inline bool MissionWon(platform::Engine& engine) {
    return core::GameManager::Class(engine).IsGameWon;
}

/// Marks the mission as being won (no out-of-bullets defeat can start any more).
inline void MarkMissionWon(platform::Engine& engine) {
    core::GameManager::Class(engine).IsGameWon = true;
}

/// The scene's audio manager, or nullptr.
inline core::Audio_Manager* Audio(platform::Engine& engine) {
    return core::Audio_Manager::Class(engine).instance.get();
}

inline void PlaySound(platform::Engine& engine, std::string_view entry) {
    if (core::Audio_Manager* audio = Audio(engine)) audio->PlaySound(entry);
}

inline void StopSound(platform::Engine& engine, std::string_view entry) {
    if (core::Audio_Manager* audio = Audio(engine)) audio->StopSound(entry);
}

/// "_Vibration" is on.
inline bool VibrationOn(platform::Engine& engine) {
    return engine.prefs().GetInt(core::StringsScript::Pref_Vibration, 0) != 0;
}

}  // namespace game::player
