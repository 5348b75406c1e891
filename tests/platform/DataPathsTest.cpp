// The data folder follows XDG_DATA_HOME, then HOME; the content folder is found from the program's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/DataPaths.h"
#include "support/TempPath.h"

namespace {

using platform::DataPaths;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataPathsTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/xdg", "/home/bee", "/data/xdg/hive-island"},
        {nullptr, "/home/bee", "/home/bee/.local/share/hive-island"},
        {"", "/home/bee", "/home/bee/.local/share/hive-island"},
        {"relative/xdg", "/home/bee", "/home/bee/.local/share/hive-island"},  // a relative value is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataPaths::DataFolder(), c.folder);
        EXPECT_EQ(DataPaths::DefaultPrefsPath(), std::string(c.folder) + "/prefs.sqlite3");
        EXPECT_EQ(DataPaths::DefaultNotificationsPath(), std::string(c.folder) + "/notifications.sqlite3");
    }
}

TEST(DataPathsTest, FindsAHomeWithoutTheVariables) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    std::string folder = DataPaths::DataFolder();
    EXPECT_TRUE(folder.ends_with("/.local/share/hive-island")) << folder;
}

// Layouts of a program and its content, under a scratch folder.
TEST(DataPathsTest, FindsTheContentBesideTheProgramThenUnderShareThenOnlyInTheBuildTree) {
    namespace fs = std::filesystem;
    const testing_support::TempPath root("content-layouts");
    auto scenes = [&](const std::string& content) { fs::create_directories(root / content / "scenes"); };
    scenes("portable/content");
    scenes("prefix/share/hive-island");
    fs::create_directories(root / "prefix/bin");
    scenes("both/bin/content");
    scenes("both/share/hive-island");
    fs::create_directories(root / "build/app");
    fs::create_directories(root / "build/tests");
    fs::create_directories(root / "build-other/app");
    fs::create_directories(root / "empty/share/hive-island");  // no scenes in it
    fs::create_directories(root / "empty/bin");
    std::string r = root.string();
    struct Case {
        std::string program;
        std::string found;
    } cases[] = {
        {r + "/portable", r + "/portable/content"},
        {r + "/prefix/bin", r + "/prefix/share/hive-island"},
        {r + "/both/bin", r + "/both/bin/content"},  // beside the program comes first
        {r + "/build/app", "/src/content"},          // the uninstalled build
        {r + "/build/app/", "/src/content"},
        {r + "/build/tests", "/src/content"},
        {r + "/build/../build/app", "/src/content"},
        {r + "/build-other/app", ""},  // outside the build tree, however alike its name
        {r + "/empty/bin", ""},        // an installed copy never falls back to the source tree
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(DataPaths::ContentFolder(c.program, r + "/build", "/src/content"), c.found);
    }
}

TEST(DataPathsTest, KnowsTheRunningProgramsFolder) {
    std::string folder = DataPaths::ProgramFolder();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "platform_tests")) << folder;
}

}  // namespace
