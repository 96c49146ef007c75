#include "platform/services/call_control.h"

namespace platform {

std::string_view OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Succeed:
            return "succeed";
        case Outcome::Fail:
            return "fail";
        case Outcome::Throw:
            return "throw";
        case Outcome::NeverAnswer:
            return "never_answer";
    }
    return "?";
}

bool ParseOutcome(std::string_view text, Outcome& out) {
    for (Outcome o : {Outcome::Succeed, Outcome::Fail, Outcome::Throw, Outcome::NeverAnswer})
        if (OutcomeName(o) == text) {
            out = o;
            return true;
        }
    return false;
}

}  // namespace platform
