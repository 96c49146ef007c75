/*
 * Builds one audio source per entry in Awake, then lets Start replace the entries' own volumes
 * with those from the stored settings. Play, stop and clip changes by name all go through
 * FindEntry and SourceOf, so an unknown name and an entry without a source both end quietly. The
 * static methods look up the current manager first and do nothing without one.
 */
#include "game/core/audio_manager.h"

#include "game/core/strings_script.h"
#include "platform/engine/engine.h"

namespace game::core {

void Audio_Manager::Fields(platform::FieldVisitor& v) {
    v("NormalSoundVolume", NormalSoundVolume);
    v("NormalMusicVolume", NormalMusicVolume);
    v("Audios", Audios);
}

void Audio_Manager::Awake() {
    // A manager that loses the claim returns before any source is made, so its entries keep empty
    // references.
    if (!platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this)) return;
    for (Audio_Variables& entry : Audios) {
        // Play-on-enable settles at the end of the frame, so the flags set here still apply.
        auto& source = gameObject().AddComponent<platform::AudioSource>();
        source.clip = entry.clip;
        source.volume = entry.vloume;
        source.pitch = entry.pitch;
        source.loop = entry.loop;
        source.playOnAwake = entry.awake;
        entry.source = platform::RefTo(source);
    }
}

void Audio_Manager::Start() {
    // Awake has made the sources by now. SetVolumes works on the current manager, not necessarily
    // this one.
    SetVolumes(engine());
}

// The pointer leads into Audios, so it must not be kept across a change to that vector's size.
Audio_Variables* Audio_Manager::FindEntry(std::string_view name) {
    for (Audio_Variables& entry : Audios)
        if (entry.name == name) return &entry;
    return nullptr;
}

namespace {
platform::AudioSource* SourceOf(Audio_Variables* entry) {
    return entry ? entry->source.get() : nullptr;
}
}  // namespace

void Audio_Manager::PlaySound(std::string_view Audio_OBJ_name) {
    if (auto* source = SourceOf(FindEntry(Audio_OBJ_name))) source->Play();
}

void Audio_Manager::StopSound(std::string_view Audio_OBJ_name) {
    if (auto* source = SourceOf(FindEntry(Audio_OBJ_name))) source->Stop();
}

void Audio_Manager::StopSound_All() {
    for (Audio_Variables& entry : Audios)
        if (auto* source = entry.source.get()) source->Stop();
}

void Audio_Manager::PlaySound_Clip(std::string_view Audio_OBJ_name, const platform::AudioClip& clip,
                                   bool Check_If_Playing) {
    auto* source = SourceOf(FindEntry(Audio_OBJ_name));
    if (!source) return;
    // Tested before the clip is touched, so a playing entry keeps its clip as well as its
    // position.
    if (Check_If_Playing && source->isPlaying()) return;
    // The swap changes the source, not entry.clip, so later PlaySound calls use the new clip too.
    // An invalid clip leaves the old one, which is then played.
    if (clip.valid()) source->clip = clip;
    source->Play();
}

void Audio_Manager::SetSoundClip(std::string_view Audio_OBJ_name, const platform::AudioClip& clip) {
    auto* source = SourceOf(FindEntry(Audio_OBJ_name));
    if (source && clip.valid()) source->clip = clip;
}

void Audio_Manager::SetVolumes(platform::Engine& engine) {
    Audio_Manager* manager = Class(engine).instance.get();
    if (!manager) return;
    platform::KeyValueStore& prefs = manager->engine().prefs();
    // Only a stored 1 counts as on, and a missing key reads as 1. With sound stored as 0 and no
    // music key, Sound entries get volume 0 and Music entries get NormalMusicVolume.
    const bool soundOn = prefs.GetInt(StringsScript::Pref_Sound, 1) == 1;
    const bool musicOn = prefs.GetInt(StringsScript::Pref_Music, 1) == 1;
    for (Audio_Variables& entry : manager->Audios) {
        auto* source = entry.source.get();
        if (!source) continue;
        if (entry.AudioType == TypeOfAudio::Music)
            source->volume = musicOn ? manager->NormalMusicVolume : 0.f;
        else
            source->volume = soundOn ? manager->NormalSoundVolume : 0.f;
    }
}

void Audio_Manager::ClickSound(platform::Engine& engine, std::string_view SoundVal) {
    if (Audio_Manager* manager = Class(engine).instance.get()) manager->PlaySound(SoundVal);
}

void Audio_Manager::ClickSoundOff(platform::Engine& engine, std::string_view SoundVal) {
    if (Audio_Manager* manager = Class(engine).instance.get()) manager->StopSound(SoundVal);
}

// Lists the instance wrappers, which supply the engine that the static methods need.
const platform::MethodTable& Audio_Manager::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&Audio_Manager::ClickSoundBinding>("ClickSound"),
        platform::Method<&Audio_Manager::ClickSoundOffBinding>("ClickSoundOff"),
    }};
    return table;
}

}  // namespace game::core
