// The game's data folder.
#include "platform/store/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::string DataPaths::DataFolder() {
    // The rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base =
        xdg && *xdg == '/' ? std::filesystem::path(xdg) : HomeFolder() / ".local" / "share";
    return (base / "hive-island").string();
}

std::string DataPaths::DefaultPrefsPath() {
    return (std::filesystem::path(DataFolder()) / "prefs.sqlite3").string();
}

std::string DataPaths::DefaultNotificationsPath() {
    return (std::filesystem::path(DataFolder()) / "notifications.sqlite3").string();
}

}  // namespace platform
