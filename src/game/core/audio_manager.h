// audio_manager.h: the scene's audio manager: named entries, each with its own source, played,
// stopped and swapped by name, with the stored music and sound settings applied.
//
// One manager per scene; it lives as long as its scene. The first one created becomes `instance`
// and makes the sources; a newcomer while that one lives makes none and stays silent. `instance`
// reads as none once its manager is destroyed, so the next scene's manager takes over. A name
// that matches no entry is ignored; with duplicate names only the first entry is addressed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/audio_variables.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace game::core {

class Audio_Manager : public platform::Component {
public:
    struct ClassState {
        /// The manager of the scene now loaded.
        platform::Ref<Audio_Manager> instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// Volume of every Sound entry while sound is on.
    float NormalSoundVolume = 0.5f;
    /// Volume of every Music entry while music is on.
    float NormalMusicVolume = 0.6f;
    /// The entries, in scene order.
    std::vector<Audio_Variables> Audios;

    /// Plays the entry from its start, restarting it if it was playing.
    void PlaySound(std::string_view Audio_OBJ_name);
    void StopSound(std::string_view Audio_OBJ_name);
    void StopSound_All();
    /// Sets the entry's clip (when `clip` names one) and plays it from the start; with
    /// `Check_If_Playing`, a playing entry is left alone.
    void PlaySound_Clip(std::string_view Audio_OBJ_name, const platform::AudioClip& clip,
                        bool Check_If_Playing);
    /// Sets the entry's clip (when `clip` names one) without playing.
    void SetSoundClip(std::string_view Audio_OBJ_name, const platform::AudioClip& clip);
    /// Applies the stored "_Music" and "_Sound" settings (default on) to every entry of the
    /// current manager; sources keep playing, a muted one at volume 0.
    static void SetVolumes(platform::Engine& engine);
    /// PlaySound on the current manager, if there is one. Scene files bind buttons to it by
    /// name ("ClickSound" with the sound's name).
    static void ClickSound(platform::Engine& engine, std::string_view SoundVal);
    /// StopSound on the current manager, if there is one; bindable as "ClickSoundOff".
    static void ClickSoundOff(platform::Engine& engine, std::string_view SoundVal);

    /// The first entry named `name`, or nullptr.
    Audio_Variables* FindEntry(std::string_view name);

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void ClickSoundBinding(const std::string& SoundVal) { ClickSound(engine(), SoundVal); }
    void ClickSoundOffBinding(const std::string& SoundVal) { ClickSoundOff(engine(), SoundVal); }
};

}  // namespace game::core
