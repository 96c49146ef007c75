/*
 * Jumps to a level number typed into a field. Jump parses the text, caps and stores the number,
 * then loads the controller scene through the gameplay manager, or directly when there is none.
 * Bad input is logged and leaves the stored level as it was.
 */
#include "game/core/testing_script.h"

#include <charconv>

#include <fmt/format.h>

#include "game/core/gameplay_manager.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/strings_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/input_field.h"

namespace game::core {

namespace {
constexpr std::string_view kTag = "[LevelJump] ";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

// Takes one whole decimal int, with blanks around it allowed: " 7 " gives 7, while "7 8", "12a",
// empty text and an overflowing number give no value.
std::optional<int> ParseLevelNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars rejects a plus sign, so one is dropped first; "+-5" then parses as -5, which Jump
    // refuses.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

void testingScript::Fields(platform::FieldVisitor& v) {
    v("LevelField", LevelField);
}

void testingScript::Jump() {
    platform::Log& log = engine().log();
    const platform::InputField* field = LevelField.get();
    // A missing field reads as empty text and so ends in the same message as bad input.
    const std::optional<int> level = ParseLevelNumber(field ? field->text() : std::string_view());
    if (!level || *level <= 0) {
        log.Info(fmt::format("{}Enter a valid level number (> 0).", kTag));
        return;
    }
    const auto* facade = KorvaneMediation::CustomAdsScript::Class(engine()).Instance.get();
    const int total = facade && facade->newLevels ? NewMissionCount : OldMissionCount;
    platform::KeyValueStore& prefs = engine().prefs();
    // With a total of 40, entering 55 stores 40.
    if (*level > total) {
        prefs.SetInt(StringsScript::Pref_LevelNumber, total);
        log.Info(fmt::format("{}Level {} exceeds max ({}) — playing random.", kTag, *level, total));
    } else {
        prefs.SetInt(StringsScript::Pref_LevelNumber, *level);
        log.Info(fmt::format("{}Jumping to level {}...", kTag, *level));
    }
    prefs.Save();
    // Time scale belongs to the engine, not the scene, so a paused or slowed value could otherwise
    // carry over into the new run.
    engine().time().SetTimeScale(1.f);
    if (GameplayManager* switcher = GameplayManager::Class(engine()).instance.get()) {
        switcher->LoadController();
        return;
    }
    engine().scenes().LoadScene(static_cast<int>(GameplayScenes::Controller));
}

void testingScript::Restart() {
    engine().scenes().ReloadActiveScene();
}

const platform::MethodTable& testingScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&testingScript::Jump>("Jump"),
        platform::Method<&testingScript::Restart>("Restart"),
    }};
    return table;
}

}  // namespace game::core
