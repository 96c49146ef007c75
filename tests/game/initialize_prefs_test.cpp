// The first-run values: what a fresh, a half-initialised and an initialised store hold after
// InitializePrefs, and that running it a second time changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/game_starter_script.h"
#include "platform/store/key_value_store.h"

namespace {

using game::core::GameStarter_Script;
using platform::KeyValueStore;
using Stored = std::map<std::string, KeyValueStore::Value>;

// Each case fills an in-memory store, runs InitializePrefs twice and compares the entire contents
// after each run. Fill writes a map into the store and Contents reads it back as one, so an extra
// or missing key fails the test just as a wrong value does.
Stored Contents(const KeyValueStore& store) {
    Stored out;
    for (auto& e : store.List())
        out[e.key] = e.value;
    return out;
}

// Uses the setter that matches the type each value holds. A variant holds one alternative at a
// time, so at most one of the three branches runs.
void Fill(KeyValueStore& store, const Stored& values) {
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
}

// The literal types matter: variants compare equal only when they hold the same alternative, so a
// 0 stored as a float would not match the int 0 here.
const Stored kFreshInstall = {
    {"PrivacyPolicyAccept", 1},
    {"SS_MN", 1},
    {"_Gold", 0},
    {"_Music", 1},
    {"_Sound", 1},
    {"_Vibration", 1},
    {"_Sensitivty", 0.3f},
    {"_Outfit_id", 0},
    {"_Gun_id", 0},
    {"_Bullet_id", 0},
    {"D_OutfitBtns_0", 1},
    {"D_GunBtns_0", 1},
    {"D_BulletBtns_0", 1},
    {"MissionToMenu", 0},
};

struct Case {
    const char* name;
    Stored before;
    Stored after;
};

// Takes base by value, so the shared constants stay unchanged. A key in changes replaces the one
// in base or is added to it.
Stored With(Stored base, const Stored& changes) {
    for (auto& [k, v] : changes)
        base[k] = v;
    return base;
}

// Has no _Outfit_id or _Bullet_id on purpose of the comparison: once PrivacyPolicyAccept is set,
// missing settings must not be filled in.
const Stored kPlayed = {
    {"PrivacyPolicyAccept", 1},
    {"SS_MN", 7},
    {"_Gold", 500},
    {"_Music", 0},
    {"_Sound", 0},
    {"_Vibration", 0},
    {"_Sensitivty", 0.8f},
    {"_Gun_id", 2},
    {"D_GunBtns_0", 1},
    {"D_GunBtns_2", 1},
    {"MissionToMenu", 1},
    {"WinCount", 2},
};

class InitializePrefsTest : public ::testing::TestWithParam<Case> {};

TEST_P(InitializePrefsTest, WritesTheFirstRunValuesOnceAndIsIdempotent) {
    const Case& c = GetParam();
    auto store = KeyValueStore::InMemory();
    Fill(*store, c.before);

    GameStarter_Script::InitializePrefs(*store);
    EXPECT_EQ(Contents(*store), c.after);

    GameStarter_Script::InitializePrefs(*store);
    EXPECT_EQ(Contents(*store), c.after) << "a second run must change nothing";
}

// The last case starts with 90 gold and expects 0: without the guard key the first-run values
// overwrite what is there, and only a non-zero level is spared.
INSTANTIATE_TEST_SUITE_P(
    Stores, InitializePrefsTest,
    ::testing::Values(Case{"FreshInstall", {}, kFreshInstall},
                      // Initialised before, level number lost: only the level is repaired.
                      Case{"InitialisedWithLevelZero", With(kPlayed, {{"SS_MN", 0}}),
                           With(kPlayed, {{"SS_MN", 1}})},
                      Case{"InitialisedAndPlayed", kPlayed, kPlayed},
                      // The first-run guard was cleared but a level survives: the level is kept.
                      Case{"GuardClearedLevelKept",
                           {{"SS_MN", 4}, {"_Gold", 90}},
                           With(kFreshInstall, {{"SS_MN", 4}})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
