// Where the game finds its files on the desktop: its content next to the program, and the user's
// data folder as the XDG base-directory rules say.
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

    // The content folder of the program in `programFolder`: "content" beside it (a portable copy),
    // else "../share/hive-island" (an installed copy); a folder counts when it holds "scenes".
    // Only a program inside `buildFolder`, the tree it was built in, falls back to `builtContent`.
    // Empty when none is found.
    static std::string ContentFolder(const std::string& programFolder, const std::string& buildFolder,
                                     const std::string& builtContent);
    // The folder of the running program; empty when the system does not say.
    static std::string ProgramFolder();
};

}  // namespace platform
