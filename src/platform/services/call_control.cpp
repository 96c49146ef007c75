/*
 * Converts outcomes to and from their scenario-file words through one shared table, so writing and
 * parsing cannot drift apart; a new outcome needs a row.
 */
#include "platform/services/call_control.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

constexpr EnumNames<Outcome, 4> kOutcomeNames = {{
    {Outcome::Succeed, "succeed"},
    {Outcome::Fail, "fail"},
    {Outcome::Throw, "throw"},
    {Outcome::NeverAnswer, "never_answer"},
}};

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
    return NameIn(kOutcomeNames, outcome);
}

bool ParseOutcome(std::string_view text, Outcome& out) {
    return ParseIn(kOutcomeNames, text, out);
}

}  // namespace platform
