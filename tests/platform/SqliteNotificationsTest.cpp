// The SQLite notification store: channels, scheduling, cancelling, delivery by time and persistence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/store/SqliteNotifications.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using engine::Notification;
using engine::NotificationStatus;
using platform::SqliteNotifications;
using testing::HasSubstr;

// Checks the notification store against a real SQLite file, with a clock and a message list held
// by the fixture. Open makes a store on the same path each time, so dropping one and opening
// another stands for a restart of the program, and changing now stands for time passing. An entry
// needs a registered channel. It is scheduled until it is cancelled or the clock reaches its fire
// time, after which it reads as delivered and is displayed until cleared.
const std::string kTitle = "Hey\xF0\x9F\x91\x8B";
const std::string kText = "Your honey is waiting for you!\xF0\x9F\x8D\xAF";
// Whole seconds of this size are exact in a double, so stored fire times can be compared for plain
// equality.
constexpr double kStart = 1'700'000'000;
constexpr double kHour = 3600;

class NotificationsTest : public testing::Test {
protected:
    NotificationsTest() : file(folder / "notifications.sqlite3") {}
    std::unique_ptr<SqliteNotifications> Open() {
        // Both callbacks capture the fixture: the clock reads now afresh at each call, so a test
        // can move time under an open store.
        return SqliteNotifications::Open(
            file.string(), [this](const std::string& m) { messages.push_back(m); }, [this] { return now; });
    }
    static Notification Reminder(double at) { return {"channel_id", kTitle, kText, at}; }

    // The folder has to be declared before file, because members are initialised in this order and
    // file is built from it.
    testing_support::TempPath folder = testing_support::TempPath::Folder("notify");
    fs::path file;
    double now = kStart;
    std::vector<std::string> messages;
};

TEST_F(NotificationsTest, ScheduledEntriesAndChannelsSurviveReopening) {
    int kept, cancelled;
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // Without its channel an entry is refused with -1, whereas accepted ones get ids above 0.
        EXPECT_EQ(store->Schedule(Reminder(kStart + 12 * kHour)), -1);  // no channel yet
        store->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
        kept = store->Schedule(Reminder(kStart + 12 * kHour));
        cancelled = store->Schedule(Reminder(kStart + 13 * kHour));
        EXPECT_GT(kept, 0);
        EXPECT_NE(kept, cancelled);
        store->Cancel(cancelled);
        EXPECT_EQ(store->Status(cancelled), NotificationStatus::Cancelled);
    }
    auto store = Open();
    ASSERT_TRUE(store);
    auto scheduled = store->Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].first, kept);
    const Notification& n = scheduled[0].second;
    EXPECT_EQ(n.channel, "channel_id");
    EXPECT_EQ(n.title, kTitle);
    EXPECT_EQ(n.text, kText);
    EXPECT_EQ(n.fireAtUnixSeconds, kStart + 12 * kHour);
    EXPECT_EQ(store->Status(kept), NotificationStatus::Scheduled);
    // A cancelled entry leaves the scheduled list but keeps its record, so its status can still be
    // told after reopening.
    EXPECT_EQ(store->Status(cancelled), NotificationStatus::Cancelled);

    // The channel was kept, and ids of earlier runs are not handed out again.
    ASSERT_EQ(store->Channels().size(), 1u);
    EXPECT_EQ(store->Channels()[0].description, "Generic notifications");
    int later = store->Schedule(Reminder(kStart + 14 * kHour));
    EXPECT_GT(later, cancelled);
    store->CancelAll();
    EXPECT_TRUE(store->Scheduled().empty());
    EXPECT_EQ(store->Status(kept), NotificationStatus::Cancelled);
    EXPECT_EQ(store->Status(later), NotificationStatus::Cancelled);
    // The refusal for the missing channel was not reported as a message either; only the return
    // value tells of it.
    EXPECT_TRUE(messages.empty());
}

TEST_F(NotificationsTest, PassedFireTimesReadAsDeliveredAndStayDelivered) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
    int soon = store->Schedule(Reminder(kStart + kHour));
    int late = store->Schedule(Reminder(kStart + 12 * kHour));
    EXPECT_EQ(store->Status(soon), NotificationStatus::Scheduled);

    now = kStart + kHour;  // the moment it fires counts as passed
    EXPECT_EQ(store->Status(soon), NotificationStatus::Delivered);
    EXPECT_EQ(store->Status(late), NotificationStatus::Scheduled);
    ASSERT_EQ(store->Scheduled().size(), 1u);
    EXPECT_EQ(store->Scheduled()[0].first, late);
    // Delivery is final: neither cancelling by id nor cancelling all turns a delivered entry into
    // a cancelled one.
    store->Cancel(soon);
    store->CancelAll();
    EXPECT_EQ(store->Status(soon), NotificationStatus::Delivered);
    EXPECT_EQ(store->Status(late), NotificationStatus::Cancelled);
    EXPECT_EQ(store->Status(-1), NotificationStatus::Unknown);
    EXPECT_EQ(store->Status(late + 100), NotificationStatus::Unknown);

    // A fire time that is not a number is refused rather than stored.
    EXPECT_EQ(store->Schedule(Reminder(std::nan(""))), -1);
    // A NaN compares false with any clock value, so such an entry would never come due. By now the
    // test has seen exactly one message.
    EXPECT_EQ(messages.size(), 1u);

    // Long-past entries are dropped at opening.
    store.reset();
    // The clock jumps 40 days while no store is open, so the removal must happen at opening. The
    // entry was due one hour after the start.
    now = kStart + 40 * 24 * kHour;
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Status(soon), NotificationStatus::Unknown);
}

TEST_F(NotificationsTest, MovesAFileOfAnotherKindAside) {
    // The temporary preference store is destroyed at the end of this statement, so the foreign
    // file is closed before the notification store opens it.
    platform::SqlitePreferenceStore::Open(file.string(), {})->SetInt("Money", 3);
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("Notification store \"" + file.string() + "\" could not be read"));
    EXPECT_THAT(messages[0], HasSubstr("moved it to \"" + file.string() + ".damaged-"));
    // The replacement file starts without channels, so one is registered before scheduling to show
    // that the new store works.
    store->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
    EXPECT_GT(store->Schedule(Reminder(kStart + kHour)), 0);
}

}  // namespace

TEST_F(NotificationsTest, OneThatCameDueWhileClosedIsDisplayedAtReopeningUntilCleared) {
    int due, pending;
    {
        auto store = Open();
        store->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
        due = store->Schedule(Reminder(kStart + 12 * kHour));
        pending = store->Schedule(Reminder(kStart + 30 * kHour));
        EXPECT_TRUE(store->Displayed().empty());
    }
    // Between the two fire times: the entry for 12 h came due with no store open, and the one for
    // 30 h is still ahead.
    now = kStart + 13 * kHour;
    auto store = Open();
    auto shown = store->Displayed();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, due);
    EXPECT_EQ(shown[0].second.title, kTitle);
    store->CancelAllDisplayed();
    EXPECT_TRUE(store->Displayed().empty());
    // A second store opens the same file while the first is still open, so the clearing must
    // already be in the file and not just in memory.
    EXPECT_TRUE(Open()->Displayed().empty()) << "cleared for good";
    // Being displayed and being delivered are kept apart: clearing ends the first and leaves the
    // status alone.
    EXPECT_EQ(store->Status(due), NotificationStatus::Delivered) << "it was delivered all the same";
    EXPECT_EQ(store->Status(pending), NotificationStatus::Scheduled) << "clearing leaves what is still due";
}
