// The return reminder scheduled at every start, on the persistent notification store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "GameWorld.h"
#include "game/world/NotificationController.h"
#include "platform/store/SqliteNotifications.h"

namespace {

namespace fs = std::filesystem;

// Runs whole game starts against a SQLite notification store in a temporary folder, then reopens
// the store to see what was kept. Each Start builds a new world, plugs the store in and runs one
// frame, so two calls act as two launches that share only the file. Times are wall-clock seconds
// since the Unix epoch, to compare with fireAtUnixSeconds.
double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class Reminder : public testing::Test {
protected:
    Reminder() {
        std::string name = (fs::temp_directory_path() / "hive-reminder-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X's, so it needs the
        // string's own writable buffer.
        folder = mkdtemp(name.data());
    }
    ~Reminder() override {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::shared_ptr<platform::SqliteNotifications> Open() {
        return platform::SqliteNotifications::Open((folder / "notifications.sqlite3").string(), nullptr);
    }
    // One start of the game scene on the store.
    void Start() {
        game_tests::GameWorld w;
        w.world.services().notifications = Open();
        w.Create("Notifications").AddComponent<game::NotificationController>();
        w.Begin();
        w.Frames(1);
    }
    fs::path folder;
};

}  // namespace

TEST_F(Reminder, TwoStartsWithinAMinuteLeaveOneReminderDueTwelveHoursAfterTheSecond) {
    Start();
    double before = Now();
    Start();
    double after = Now();
    auto pending = Open()->Scheduled();
    ASSERT_EQ(pending.size(), 1u);
    const engine::Notification& n = pending[0].second;
    EXPECT_GE(n.fireAtUnixSeconds, before + 12 * 3600);
    EXPECT_LE(n.fireAtUnixSeconds, after + 12 * 3600);
    EXPECT_EQ(n.channel, "channel_id");
    EXPECT_EQ(n.title, "Hey\xF0\x9F\x91\x8B");
    EXPECT_EQ(n.text, "Your honey is waiting for you!\xF0\x9F\x8D\xAF");
    EXPECT_EQ(n.largeIcon, "icon_0");
    auto channels = Open()->Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, engine::NotificationImportance::High);
}

TEST_F(Reminder, AReminderAlreadyShownIsClearedAtTheStart) {
    {
        // The block drops this handle before Start opens the same file again.
        auto store = Open();
        store->RegisterChannel(game::NotificationController::Channel());
        store->Schedule(game::NotificationController::Reminder(Now() - 13 * 3600));  // due an hour ago
        ASSERT_EQ(store->Displayed().size(), 1u);
    }
    Start();
    EXPECT_TRUE(Open()->Displayed().empty());
    EXPECT_EQ(Open()->Scheduled().size(), 1u);
}
