// The audio manager: one live manager per scene (a newcomer stays silent), volumes from the
// stored settings, and play / stop / swap by name.
#include <gtest/gtest.h>

#include "game/core/audio_manager.h"
#include "game/core/audio_on_click.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace {

using game::core::Audio_Manager;
using game::core::Audio_Variables;
using game::core::TypeOfAudio;
using platform::AudioClip;

// Runs the audio manager in a bare engine with four short clips and checks its sources directly:
// which exist, which play, how loud and how far in. Entry builds one sound description, and the
// Audio fixture gathers four into a manager that is filled while inactive and then switched on.
// The sources exist as soon as it is switched on, but stored volumes and self-starting entries
// take effect only after a frame, so most tests step one first. Static calls such as ClickSound
// and SetVolumes go through the one live manager.
Audio_Variables Entry(std::string name, std::string clip, TypeOfAudio type = TypeOfAudio::Sound,
                      bool loop = false, bool awake = false) {
    Audio_Variables e;
    e.name = std::move(name);
    e.clip = AudioClip{std::move(clip)};
    // Differs from the 0.5 and 0.6 that the manager applies, so a test can tell an entry's own
    // volume from a setting.
    e.vloume = 0.9f;
    e.loop = loop;
    e.awake = awake;
    e.AudioType = type;
    return e;
}

struct Audio {
    Audio() {
        auto& system = engine.Module<platform::AudioSystem>();
        // The lengths, in seconds, matter to the timing tests: a voice is still playing after 0.5,
        // a shot is over after 1.5, and the music does not wrap within 2.
        system.DefineClip("shot", 1.f);
        system.DefineClip("shot_b", 1.f);
        system.DefineClip("music", 10.f);
        system.DefineClip("voice", 2.f);
    }
    /// A manager with the usual entries, set up before it is created (as a scene does).
    Audio_Manager& AddManager(std::string objectName = "Audio_Manager") {
        auto& obj = engine.CreateObject(objectName);
        // Must stay inactive until Audios is filled, because the sources are made from that list
        // when the object is switched on.
        obj.SetActive(false);
        auto& m = obj.AddComponent<Audio_Manager>();
        // The tests address sources by position: 0 is the first GunFire, 1 the looping music, 2
        // the voice, and 3 a second GunFire whose name is already taken.
        m.Audios = {Entry("GunFire", "shot"), Entry("MissionBG", "music", TypeOfAudio::Music, true),
                    Entry("PlayerMoveVoice", "voice"), Entry("GunFire", "shot_b")};
        obj.SetActive(true);
        return m;
    }
    // Needs a manager that has made its sources; a newcomer that stayed silent has none to return.
    // An index past the list throws.
    platform::AudioSource& Source(Audio_Manager& m, size_t i) { return *m.Audios.at(i).source; }
    platform::Engine engine;
};

TEST(AudioManager, TheFirstManagerMakesOneSourcePerEntryANewcomerStaysSilent) {
    Audio a;
    Audio_Manager& first = a.AddManager("First");
    Audio_Manager& second = a.AddManager("Second");
    a.engine.RunFrames(1);
    EXPECT_EQ(Audio_Manager::Class(a.engine).instance.get(), &first);
    EXPECT_EQ(first.gameObject().GetComponents<platform::AudioSource>().size(), 4u);
    EXPECT_TRUE(second.gameObject().GetComponents<platform::AudioSource>().empty());

    second.PlaySound("GunFire");  // nothing to play, and no failure
    // Goes to the live manager, so the first one plays although the second was created later.
    Audio_Manager::ClickSound(a.engine, "GunFire");
    EXPECT_TRUE(a.Source(first, 0).isPlaying());

    // The instance is checked after a frame, which gives the destruction time to take effect.
    a.engine.Destroy(first.gameObject());
    a.engine.RunFrames(1);
    EXPECT_FALSE(Audio_Manager::Class(a.engine).instance) << "a destroyed manager reads as none";
    Audio_Manager::ClickSound(a.engine, "GunFire");  // no manager: ignored

    // With no live manager left, the new one takes over at once, without a frame in between.
    Audio_Manager& next = a.AddManager("NextScene");
    EXPECT_EQ(Audio_Manager::Class(a.engine).instance.get(), &next);
    EXPECT_EQ(next.gameObject().GetComponents<platform::AudioSource>().size(), 4u);
}

// Switched on, sounds play at 0.5 and music at 0.6; switched off, either kind goes to 0.
struct VolumeCase {
    const char* name;
    int storedSound;  // -1: never written
    int storedMusic;
    float soundVolume;
    float musicVolume;
};

class AudioVolumes : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(AudioVolumes, FollowTheStoredSettings) {
    const VolumeCase& c = GetParam();
    Audio a;
    // A negative value skips the write, so the key is really absent and the manager has to fall
    // back to on.
    if (c.storedSound >= 0) a.engine.prefs().SetInt("_Sound", c.storedSound);
    if (c.storedMusic >= 0) a.engine.prefs().SetInt("_Music", c.storedMusic);
    Audio_Manager& m = a.AddManager();
    EXPECT_FLOAT_EQ(a.Source(m, 0).volume, 0.9f) << "the entry's own volume until it starts";
    a.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(a.Source(m, 0).volume, c.soundVolume);
    EXPECT_FLOAT_EQ(a.Source(m, 1).volume, c.musicVolume);
    // A second Sound entry, to show that the setting reaches the whole kind and not just one
    // source.
    EXPECT_FLOAT_EQ(a.Source(m, 2).volume, c.soundVolume);
}

INSTANTIATE_TEST_SUITE_P(Settings, AudioVolumes,
                         ::testing::Values(VolumeCase{"NeverSetReadsOn", -1, -1, 0.5f, 0.6f},
                                           VolumeCase{"BothOn", 1, 1, 0.5f, 0.6f},
                                           VolumeCase{"SoundOff", 0, 1, 0.f, 0.6f},
                                           VolumeCase{"MusicOff", 1, 0, 0.5f, 0.f},
                                           VolumeCase{"BothOff", 0, 0, 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioManager, MutingKeepsSourcesPlayingAndUnmutingRestoresWithoutRestart) {
    Audio a;
    Audio_Manager& m = a.AddManager();
    a.engine.RunFrames(1);
    m.PlaySound("MissionBG");
    a.engine.RunFor(1.0);
    a.engine.prefs().SetInt("_Music", 0);
    // Changing the stored value does nothing by itself here; SetVolumes is the call that applies
    // it to the live manager.
    Audio_Manager::SetVolumes(a.engine);
    EXPECT_FLOAT_EQ(a.Source(m, 1).volume, 0.f);
    EXPECT_TRUE(a.Source(m, 1).isPlaying());
    a.engine.prefs().SetInt("_Music", 1);
    Audio_Manager::SetVolumes(a.engine);
    EXPECT_FLOAT_EQ(a.Source(m, 1).volume, 0.6f);
    EXPECT_TRUE(a.Source(m, 1).isPlaying());
    // No time passes between muting and unmuting, so the position is still 1.0. A restart would
    // show 0.
    EXPECT_NEAR(a.Source(m, 1).time(), 1.0, 0.05) << "not restarted";
}

TEST(AudioManager, AwakeEntriesPlayByThemselves) {
    Audio a;
    auto& obj = a.engine.CreateObject("Audio_Manager");
    obj.SetActive(false);
    auto& m = obj.AddComponent<Audio_Manager>();
    // Only the first entry is marked awake. Nothing calls PlaySound, so the second must stay
    // quiet.
    m.Audios = {Entry("MenuBG", "music", TypeOfAudio::Music, true, true), Entry("GunFire", "shot")};
    obj.SetActive(true);
    a.engine.RunFrames(1);
    EXPECT_TRUE(a.Source(m, 0).isPlaying());
    EXPECT_FALSE(a.Source(m, 1).isPlaying());
}

TEST(AudioManager, PlaySoundRestartsAPlayingLoopFromTheStart) {
    Audio a;
    Audio_Manager& m = a.AddManager();
    a.engine.RunFrames(1);
    m.PlaySound("MissionBG");
    a.engine.RunFor(2.0);
    // Proves the loop is well under way first; otherwise the check for a position near 0 below
    // would say nothing about a restart.
    ASSERT_GT(a.Source(m, 1).time(), 1.5f);
    m.PlaySound("MissionBG");
    EXPECT_LT(a.Source(m, 1).time(), 0.05f);
    m.StopSound("MissionBG");
    EXPECT_FALSE(a.Source(m, 1).isPlaying());
}

TEST(AudioManager, OnlyTheFirstEntryOfANameIsAddressedAndUnknownNamesAreIgnored) {
    Audio a;
    Audio_Manager& m = a.AddManager();
    a.engine.RunFrames(1);
    m.PlaySound("GunFire");
    // None of the next three calls may fail, and none may start the duplicate at index 3.
    m.PlaySound("gunfire");
    m.PlaySound("NoSuchSound");
    m.SetSoundClip("NoSuchSound", AudioClip{"voice"});
    EXPECT_TRUE(a.Source(m, 0).isPlaying());
    EXPECT_FALSE(a.Source(m, 3).isPlaying()) << "the duplicate is never addressed";
    m.StopSound_All();
    for (size_t i = 0; i < m.Audios.size(); ++i)
        EXPECT_FALSE(a.Source(m, i).isPlaying()) << i;
}

TEST(AudioManager, PlaySoundClipLeavesAPlayingEntryAloneWhenAskedToCheck) {
    Audio a;
    Audio_Manager& m = a.AddManager();
    a.engine.RunFrames(1);
    m.PlaySound("PlayerMoveVoice");
    a.engine.RunFor(0.5);

    // With the check on, a playing entry keeps both its clip and its place: still the voice, 0.5
    // seconds in.
    m.PlaySound_Clip("PlayerMoveVoice", AudioClip{"shot"}, true);
    EXPECT_EQ(a.Source(m, 2).clip.assetName, "voice");
    EXPECT_NEAR(a.Source(m, 2).time(), 0.5, 0.05);

    // Without the check the clip is swapped at once and plays from 0, even though the voice had
    // 1.5 seconds to go.
    m.PlaySound_Clip("PlayerMoveVoice", AudioClip{"shot"}, false);
    EXPECT_EQ(a.Source(m, 2).clip.assetName, "shot");
    EXPECT_LT(a.Source(m, 2).time(), 0.05f);

    // The shot lasts 1 second, so after 1.5 the entry is idle and the same checked call now swaps
    // and plays.
    a.engine.RunFor(1.5);  // "shot" has ended
    m.PlaySound_Clip("PlayerMoveVoice", AudioClip{"voice"}, true);
    EXPECT_EQ(a.Source(m, 2).clip.assetName, "voice");
    EXPECT_TRUE(a.Source(m, 2).isPlaying());

    m.PlaySound_Clip("PlayerMoveVoice", AudioClip{}, false);  // no clip given: keeps its clip
    EXPECT_EQ(a.Source(m, 2).clip.assetName, "voice");
    m.SetSoundClip("PlayerMoveVoice", AudioClip{});
    EXPECT_EQ(a.Source(m, 2).clip.assetName, "voice");
    m.SetSoundClip("GunFire", AudioClip{"shot_b"});
    EXPECT_EQ(a.Source(m, 0).clip.assetName, "shot_b");
    EXPECT_FALSE(a.Source(m, 0).isPlaying()) << "setting a clip does not play it";
}

TEST(AudioOnClick, AButtonClickPlaysTheBuySoundWhenThereIsAManager) {
    Audio a;
    a.engine.Module<platform::AudioSystem>().DefineClip("click", 0.2f);
    auto& buttonObject = a.engine.CreateObject("BuyButton");
    buttonObject.AddComponent<platform::RectTransform>();
    auto& button = buttonObject.AddComponent<platform::Button>();
    button.gameObject().AddComponent<game::core::Audio_OnClick>();
    a.engine.RunFrames(1);
    // The press must succeed with nothing to play the sound.
    EXPECT_TRUE(button.Press()) << "no manager yet: the click is still fine";

    auto& obj = a.engine.CreateObject("Audio_Manager");
    obj.SetActive(false);
    auto& m = obj.AddComponent<Audio_Manager>();
    // The click component asks for its sound by this name. The manager appears after the button
    // was set up, so it has to be looked up at the click.
    m.Audios = {Entry("BuyBtnSound", "click")};
    obj.SetActive(true);
    a.engine.RunFrames(1);
    button.Press();
    EXPECT_TRUE(a.Source(m, 0).isPlaying());
}

TEST(AudioManager, ButtonsBindClickSoundByNameWithTheSoundsName) {
    Audio a;
    Audio_Manager& m = a.AddManager();
    a.engine.RunFrames(1);
    const platform::MethodEntry* play = m.Methods().Find("ClickSound");
    const platform::MethodEntry* stop = m.Methods().Find("ClickSoundOff");
    // Asserted, not expected, because both entries are dereferenced below.
    ASSERT_TRUE(play && play->callWith);
    ASSERT_TRUE(stop && stop->callWith);
    play->callWith(m, std::string("PlayerMoveVoice"));
    EXPECT_TRUE(a.Source(m, 2).isPlaying());
    stop->callWith(m, std::string("PlayerMoveVoice"));
    EXPECT_FALSE(a.Source(m, 2).isPlaying());
}

}  // namespace
