// The data folder follows XDG_DATA_HOME, then HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/store/DataPaths.h"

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

}  // namespace
