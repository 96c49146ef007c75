/*
 * Joins the pieces of a message, masks the line and writes it at info level. Both Message
 * overloads convert to string views and meet in DisplayMessage.
 */
#include "kit/utilities/print.h"

#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/services/secret.h"
#include "platform/services/service_context.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

// References are resolved once here, so later calls from other threads need no module lookup.
Print::Print(platform::Engine& engine)
    : EngineModule(engine),
      log_(engine.log()),
      prefs_(engine.prefs()),
      flags_(KitFlags::Of(engine)),
      masker_(engine.Module<platform::Services>().context().masker()) {}

Print& Print::Of(platform::Engine& engine) {
    return engine.Module<Print>();
}

bool Print::IsEnabled() const {
    return prefs_.GetInt(kInTestingModeKey, 0) != 0 || flags_.SHOW_VERBOSE.load();
}

void Print::Message(std::initializer_list<std::string_view> messages) const {
    DisplayMessage(std::vector<std::string_view>(messages));
}

void Print::Message(const std::vector<std::string>& messages) const {
    // The views point into the caller's strings, which is enough because the line is built before
    // this returns.
    DisplayMessage(std::vector<std::string_view>(messages.begin(), messages.end()));
}

void Print::DisplayMessage(const std::vector<std::string_view>& messages) const {
    log_.Info(masker_.Mask(JoinLine(messages)));
}

std::string Print::JoinLine(const std::vector<std::string_view>& messages) {
    std::string line;
    for (std::string_view text : messages) {
        // {"Error In", "Ping", "late"} becomes "Error In : Ping : late"; an empty first text adds
        // no separator.
        if (!line.empty()) line += " : ";
        line += text;
    }
    return line;
}

}  // namespace KorvaneMediation
