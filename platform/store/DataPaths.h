// Where the game keeps its files on the desktop: the user's data folder, as the XDG base-directory rules say.
#pragma once

#include <string>

namespace platform {

class DataPaths {
public:
    // $XDG_DATA_HOME/hive-island when that is an absolute path, else $HOME/.local/share/hive-island (the
    // home folder from the user database when HOME is unset, the working folder as a last resort).
    static std::string DataFolder();
    static std::string DefaultPrefsPath();          // <DataFolder>/prefs.sqlite3
    static std::string DefaultNotificationsPath();  // <DataFolder>/notifications.sqlite3
};

}  // namespace platform
