// The game's content and data folders.
#include "platform/store/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// Builds paths from the environment, the user database and the file system, and creates nothing on
// disk. The data folder comes from an absolute XDG_DATA_HOME or else from the home folder, and
// both database paths hang off it. The content folder is found separately, by probing around a
// program folder that the caller passes in. An empty string from either of those program or
// content lookups means the place was not found.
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

std::string DataPaths::ContentFolder(const std::string& programFolder, const std::string& buildFolder,
                                     const std::string& builtContent) {
    namespace fs = std::filesystem;
    if (programFolder.empty()) return "";
    std::error_code ec;
    fs::path program(programFolder);
    // The error_code overload makes a missing folder count as no match instead of throwing.
    // Normalising turns /opt/bin/../share/hive-island into /opt/share/hive-island.
    for (fs::path candidate : {program / "content", program / ".." / "share" / "hive-island"})
        if (fs::is_directory(candidate / "scenes", ec)) return candidate.lexically_normal().string();
    // An installed copy that lost its content must say so rather than read a source tree.
    fs::path inBuild =
        fs::weakly_canonical(program, ec).lexically_relative(fs::weakly_canonical(buildFolder, ec));
    // With /b as the build folder, /b/bin gives "bin" and passes, while /usr/bin gives
    // "../usr/bin" and fails. An empty path has no first element, so that test must come before
    // the dereference.
    bool built = !ec && !buildFolder.empty() && !inBuild.empty() && *inBuild.begin() != "..";
    return built ? builtContent : "";
}

std::string DataPaths::ProgramFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace platform
