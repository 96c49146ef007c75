/*
 * Works out the default content and data folders and builds the version line. Both folder lookups
 * try their candidates in order and end in a fallback, so they return a path even when the
 * environment gives none.
 */
#include <cstdlib>

#include "app/commands.h"
#include "build_id.h"  // generated at every build: SNIPER_BUILD_ID

namespace app {

std::filesystem::path DefaultContentDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "sniper";
        // The scene index itself must be there: /opt/x/bin/sniper picks /opt/x/share/sniper only
        // if that holds scenes/index.json.
        if (std::filesystem::exists(installed / "scenes" / "index.json", ec)) return installed;
    }
    return SNIPER_CONTENT_DIR;
}

std::string VersionText() {
    return std::string("sniper ") + SNIPER_VERSION + " (build " + SNIPER_BUILD_ID + ", " +
           SNIPER_BUILD_TYPE + ")";
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "sniper";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "sniper";
    return std::filesystem::current_path() / ".sniper-data";
}

}  // namespace app
