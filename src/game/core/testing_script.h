// testing_script.h: the developer level-jump panel: a text field with two buttons. Jump stores
// the typed level number and starts that mission; Restart reloads the current scene.
//
// The typed text is trimmed and must be a whole number above 0 (anything else, including a
// number too large for the store's integers, is refused with a log line). A number past the
// last mission of the running set is stored as the last one.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/component.h"

namespace platform {
class InputField;
}

namespace game::core {

/// The whole number in `text` after trimming blanks, or nothing.
std::optional<int> ParseLevelNumber(std::string_view text);

class testingScript : public platform::Component {
public:
    /// Missions of the older and the newer mission set.
    static constexpr int OldMissionCount = 36;
    static constexpr int NewMissionCount = 56;

    /// Where the level number is typed.
    platform::Ref<platform::InputField> LevelField;

    /// Stores the typed level and loads the controller scene.
    void Jump();
    /// Reloads the active scene.
    void Restart();

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::core
