/*
 * Checks audio playback against the engine's clock, and the reading of WAV files. The playback
 * tests share a fixture that owns an engine and registers clips by name and length, so no sound
 * file is needed; they change a source, step fixed frames, then read back its state, the active
 * voices and the ordered event history held by AudioSystem. One test goes through a JSON template,
 * and one compares shipped clips with the lengths the system reports. The last group builds small
 * WAV files byte by byte and hands their paths to the reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio_components.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        audio.DefineClip("half", 0.5f);
        audio.DefineClip("tick", 0.1f);
    }
    // playOnAwake is off unless asked for, so a test's own Play is the first event in the history.
    // The engine owns the object; the returned reference is good until the object is destroyed.
    AudioSource& MakeSource(std::string clip, bool playOnAwake = false) {
        auto& obj = engine.CreateObject("speaker");
        auto& s = obj.AddComponent<AudioSource>();
        s.clip = AudioClip{std::move(clip)};
        s.playOnAwake = playOnAwake;
        return s;
    }
    // Frames of 1/100 s keep the clock on round numbers.
    void Run(double seconds) { engine.RunFor(seconds, 100.0); }
    // Reduces the shared history to the kinds of one clip's events, oldest first, so a test can
    // compare a whole sequence and catch an extra or missing event.
    std::vector<AudioEventKind> Kinds(std::string_view clip) const {
        std::vector<AudioEventKind> out;
        for (auto& e : audio.history())
            if (e.clip == clip) out.push_back(e.kind);
        return out;
    }

    // Must stay above audio, whose initializer asks this engine for its module; members are built
    // in declaration order.
    Engine engine;
    AudioSystem& audio = engine.Module<AudioSystem>();
};

using K = AudioEventKind;

TEST_F(AudioTest, PlaysForTheClipLengthThenRecordsTheEndAtItsTime) {
    auto& s = MakeSource("half");
    engine.Tick(0.01);
    s.Play();
    const double started = engine.time().unscaledTime();
    Run(0.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 0.011);
    Run(0.25);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::End}));
    // The event carries start plus clip length to within 1e-9, however far the clock has run on
    // since (0.55 s here).
    EXPECT_NEAR(audio.history().back().time, started + 0.5, 1e-9);
}

TEST_F(AudioTest, PlayWhilePlayingRestartsFromTheBeginning) {
    auto& s = MakeSource("half");
    s.Play();
    Run(0.3);
    s.Play();
    Run(0.3);  // 0.6 s after the first start, 0.3 after the restart
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 0.011);
    Run(0.25);
    EXPECT_FALSE(s.isPlaying());
    // The restart adds a second Play and no End or Stop for the cut-off first run; the one End
    // comes 0.5 s after the second Play.
    EXPECT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::Play, K::End}));
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStopped) {
    auto& s = MakeSource("half");
    s.loop = true;
    s.Play();
    Run(1.7);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 0.011);  // wrapped three times
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // Wrapping records nothing: three passes through the end leave no End event, and the history
    // closes with Stop.
    EXPECT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::Stop}));
}

TEST_F(AudioTest, OneShotSoundsOverTheSourceWithoutTouchingItsClip) {
    auto& s = MakeSource("half");
    s.PlayOneShot(AudioClip{"tick"}, 0.5f);
    EXPECT_TRUE(s.isPlaying());
    // A one-shot has its own voice, so the position of the source's clip stays at 0 while
    // isPlaying already counts the one-shot.
    EXPECT_EQ(s.time(), 0.f);
    auto voices = audio.ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    Run(0.15);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Kinds("tick"), (std::vector<K>{K::OneShot, K::End}));
    EXPECT_TRUE(Kinds("half").empty());
}

TEST_F(AudioTest, StopAlsoSilencesOneShots) {
    auto& s = MakeSource("half");
    s.Play();
    s.PlayOneShot(AudioClip{"half"});
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio.ActiveVoices().empty());
}

TEST_F(AudioTest, PlayOnEnableUsesTheSettingsMadeInTheSameFrame) {
    // A manager adds a source, then sets its clip and flags; the source must start all the same.
    auto& obj = engine.CreateObject("manager");
    engine.Tick(0.01);
    const double enabledAt = engine.time().unscaledTime();
    auto& playing = obj.AddComponent<AudioSource>();
    auto& silent = obj.AddComponent<AudioSource>();
    playing.clip = AudioClip{"half"};
    playing.playOnAwake = true;
    silent.clip = AudioClip{"tick"};
    silent.playOnAwake = false;
    // No frame has run since the component was added, yet the source already answers as playing
    // from the clip and flag set after AddComponent.
    EXPECT_TRUE(playing.isPlaying());
    engine.Tick(0.01);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_FALSE(silent.isPlaying());
    ASSERT_EQ(Kinds("half"), (std::vector<K>{K::Play}));
    EXPECT_DOUBLE_EQ(audio.history().front().time, enabledAt);
    // The chance passes with the frame: turning the flag on later starts nothing.
    silent.playOnAwake = true;
    engine.Tick(0.01);
    EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioTest, InactiveSourceStartsWhenItsObjectIsActivated) {
    auto& obj = engine.CreateObject("later");
    obj.SetActive(false);
    auto& s = obj.AddComponent<AudioSource>();
    s.clip = AudioClip{"half"};
    Run(0.2);
    EXPECT_FALSE(s.isPlaying());
    obj.SetActive(true);
    engine.Tick(0.01);
    EXPECT_TRUE(s.isPlaying());
    // Deactivating stops the sound at once, before another tick, and is recorded as Stop rather
    // than End.
    obj.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::Stop}));
}

TEST_F(AudioTest, PauseHoldsThePositionAndDelaysTheEnd) {
    auto& s = MakeSource("half");
    s.Play();
    Run(0.2);
    s.Pause();
    // Twice the clip's length passes while paused; counted as playing time it would have ended the
    // clip.
    Run(1.0);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_NEAR(s.time(), 0.2, 0.011);
    s.UnPause();
    Run(0.2);
    EXPECT_TRUE(s.isPlaying());
    // 0.2 + 0.2 leaves 0.1 s of the clip, so these 0.15 s carry it past the end.
    Run(0.15);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::Pause, K::UnPause, K::End}));
}

TEST_F(AudioTest, PitchScalesTheDurationAndTimeScaleDoesNot) {
    auto& fast = MakeSource("half");
    fast.pitch = 2.f;
    auto& normal = MakeSource("half");
    engine.time().SetTimeScale(0.f);  // audio runs on real time
    fast.Play();
    normal.Play();
    // At pitch 2 the 0.5 s clip lasts 0.25 s, so 0.3 s ends it and not the normal one.
    Run(0.3);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(normal.isPlaying());
}

TEST_F(AudioTest, MutedSourceKeepsPlayingSilently) {
    auto& s = MakeSource("half");
    s.volume = 0.8f;
    s.Play();
    s.mute = true;
    EXPECT_TRUE(s.isPlaying());
    auto voices = audio.ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    // Muting acts on a voice that is already sounding, and the voice stays listed at volume 0
    // instead of being dropped.
    EXPECT_EQ(voices[0].volume, 0.f);
    s.mute = false;
    audio.SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.4f);
}

TEST_F(AudioTest, DisabledSourceRefusesToPlay) {
    auto& s = MakeSource("half");
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Kinds("half").empty());
}

TEST_F(AudioTest, DestroyingThePlayingObjectRecordsTheStop) {
    auto& s = MakeSource("half");
    s.loop = true;
    s.Play();
    // From here on s may be gone, so the checks read the system's history and voices alone.
    engine.Destroy(s.gameObject());
    engine.Tick(0.01);
    EXPECT_EQ(Kinds("half"), (std::vector<K>{K::Play, K::Stop}));
    EXPECT_TRUE(audio.ActiveVoices().empty());
}

TEST_F(AudioTest, UnknownClipHasNoLengthAndPlaysNothing) {
    auto& s = MakeSource("no_such_clip");
    s.Play();
    engine.Tick(0.01);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.ClipLength("no_such_clip"), 0.f);
}

TEST_F(AudioTest, ListenerIsFoundAndSetsTheMasterVolume) {
    EXPECT_EQ(audio.listener(), nullptr);
    auto& l = engine.CreateObject("camera").AddComponent<AudioListener>();
    EXPECT_EQ(audio.listener(), &l);
    l.SetVolume(2.f);
    EXPECT_EQ(audio.listenerVolume(), 1.f);
}

TEST(AudioScene, SourceFromATemplatePlaysItsNamedClipOnCreation) {
    testing_support::TempDir dir("audio");
    dir.Write("scenes/index.json", R"({"scenes": []})");
    dir.Write("templates/Siren.json", R"({"objects": [{"id": "s", "components": [
        {"type": "AudioSource", "fields": {"clip": "siren", "volume": 0.25, "loop": true}}]}]})");
    EngineConfig config;
    config.contentDir = dir.path();
    Engine engine(config);
    // The type name in the template is resolved through the registry, so this comes before
    // InstantiateTemplate; the clip is also defined before the source can start.
    RegisterAudioComponents(engine.registry());
    engine.Module<AudioSystem>().DefineClip("siren", 1.f);
    auto* source = engine.InstantiateTemplate("Siren").GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, AudioClip{"siren"});
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    engine.RunFor(3.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(engine.Module<AudioSystem>().Count("siren", AudioEventKind::Play), 1);
}

// The generated clips the game names must all exist in the shipped format.
TEST(AudioContent, EveryGameClipIsAShortMonoPcmFile) {
    const char* names[] = {"gun_fire",
                           "scope_zoom",
                           "head_shot_1",
                           "head_shot_2",
                           "enemy_hit_1",
                           "enemy_hit_2",
                           "enemy_firing_1",
                           "helicopter",
                           "blast",
                           "coin_in_bank",
                           "coin_count",
                           "screen_change",
                           "player_move_voice_1",
                           "player_move_voice_2",
                           "slowmo_bullet_1",
                           "slowmo_bullet_2",
                           "slowmo_bullet_3",
                           "mission_bg_1",
                           "mission_bg_2",
                           "mission_voice_1",
                           "mission_voice_2",
                           "win_bg",
                           "win_sfx",
                           "win_voice_1",
                           "win_voice_2",
                           "lose_bg",
                           "lose_sfx",
                           "lose_voice_1",
                           "lose_voice_2",
                           "menu_music",
                           "button_click"};
    Engine engine;
    auto& audio = engine.Module<AudioSystem>();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WavInfo info = ReadWavInfo(audio.ClipPath(name));
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.sampleRate, 22050);
        EXPECT_EQ(info.bitsPerSample, 16);
        EXPECT_GT(info.seconds(), 0.02);
        EXPECT_LT(info.seconds(), 8.0);
        // No clip is defined by hand in this engine, so the length must come from the file itself.
        EXPECT_FLOAT_EQ(audio.ClipLength(name), static_cast<float>(info.seconds()));
    }
}

// --- WAV reading ---------------------------------------------------------------------------------

void Put32(std::string& s, uint32_t v) {
    // Low byte first, as RIFF wants it: 16000 is 0x3E80 and is written 80 3E 00 00. Writing byte
    // by byte makes the result independent of the host's byte order.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}

// Describes one test file; the defaults are one second of 16-bit mono PCM at 8000 Hz. The cases
// fill it by position, so the field order matters.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    bool extraChunk = false;
    uint32_t dataBytes = 16000;
};

std::filesystem::path WriteWav(const std::string& name, const WavSpec& w) {
    std::string body = "WAVE";
    if (w.extraChunk) {  // an odd-sized chunk before the format: must be skipped with its pad
        body += "LIST";
        Put32(body, 3);
        body += "abc";
        body.push_back('\0');
    }
    body += "fmt ";
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second: 8000 * 1 * 16 / 8 = 16000 for the default; the next field is the bytes of
    // one frame over all channels, here 2.
    Put32(body, w.rate * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
    body += "data";
    Put32(body, w.dataBytes);
    body.append(w.dataBytes, '\x01');
    std::string file = "RIFF";
    // The RIFF size counts what follows it, including the WAVE tag, so body has to be complete
    // first.
    Put32(file, static_cast<uint32_t>(body.size()));
    file += body;
    std::filesystem::path dir = std::filesystem::path(SNIPER_TEST_TMP) / "media";
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / name;
    // Binary mode keeps a byte of value 10 from being expanded on Windows; the temporary stream
    // closes at the end of the statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

TEST(WavFile, ReadsLengthFromTheHeader) {
    // Seconds are data bytes / (rate * channels * bytes per sample): 16000 / (8000 * 2 * 2) = 0.5
    // for stereo, and 2000 / 4000 = 0.5 for 8-bit mono.
    struct Case {
        const char* name;
        WavSpec spec;
        double seconds;
    } cases[] = {
        {"mono16.wav", {1, 1, 8000, 16, false, 16000}, 1.0},
        {"stereo16.wav", {1, 2, 8000, 16, false, 16000}, 0.5},
        {"mono8_extra.wav", {1, 1, 4000, 8, true, 2000}, 0.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WavInfo info = ReadWavInfo(WriteWav(c.name, c.spec));
        EXPECT_DOUBLE_EQ(info.seconds(), c.seconds);
        EXPECT_EQ(info.channels, c.spec.channels);
    }
    WavInfo info;
    auto samples = ReadWavSamples(WriteWav("eight.wav", {1, 1, 4000, 8, true, 4}), &info);
    ASSERT_EQ(samples.size(), 4u);
    // 8-bit WAV samples are unsigned around 128; the fill byte 1 becomes (1 - 128) * 256 = -32512
    // on the 16-bit scale.
    EXPECT_EQ(samples[0], (1 - 128) * 256);
}

TEST(WavFile, RejectsWhatItCannotRead) {
    auto compressed = WriteWav("adpcm.wav", {2, 1, 8000, 16, false, 100});
    try {
        ReadWavInfo(compressed);
        FAIL() << "compressed data accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.issue().file, compressed.string());
    }
    EXPECT_THROW(ReadWavInfo(std::filesystem::path(SNIPER_TEST_TMP) / "media" / "missing.wav"),
                 ContentError);
}

}  // namespace
