#include "platform/host/advertising_id.h"

#include <cctype>

namespace platform {

std::string RedactIdentifier(std::string_view id) {
    std::string out(id);
    size_t alnum = 0;
    for (char c : out)
        if (std::isalnum(static_cast<unsigned char>(c))) ++alnum;
    size_t keep = alnum >= 12 ? 4 : 0;  // a short id would be given away by its last four
    for (size_t i = out.size(); i-- > 0;) {
        if (!std::isalnum(static_cast<unsigned char>(out[i]))) continue;
        if (keep > 0) {
            --keep;
            continue;
        }
        out[i] = '*';
    }
    return out;
}

}  // namespace platform
