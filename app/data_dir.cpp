#include <cstdlib>

#include "app/commands.h"

namespace app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "sniper";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "sniper";
    return std::filesystem::current_path() / ".sniper-data";
}

}  // namespace app
