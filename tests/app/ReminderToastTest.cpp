// The window's reminder toast: what came due while the game was closed is listed at the start,
// and a reminder that comes due while it runs shows at once, emoji drawn with a font that has them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ReminderToast.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

const engine::Notification kReminder{"channel_id", "Hey\xF0\x9F\x91\x8B",
                                     "Your honey is waiting for you!\xF0\x9F\x8D\xAF", 0};

// Registers the channel before scheduling on it, since the reminder refers to it by id. The
// returned id is what Deliver needs to make the reminder come due without waiting.
int Schedule(TestWorld& w) {
    w.services.notifications->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
    return w.services.notifications->Schedule(kReminder);
}

}  // namespace

TEST(ReminderToast, ListsWhatCameDueWhileClosedThenHidesItself) {
    TestWorld w;
    // Delivered before the toast exists, which is how a reminder that came due while the game was
    // closed looks at the start.
    w.services.notifications->Deliver(Schedule(w));
    auto& toast = app::ReminderToast::Create(w.world);
    // No frame has run yet, so Create itself must have looked for delivered reminders.
    ASSERT_TRUE(toast.showing());
    EXPECT_NE(toast.shownText().find("While you were away"), std::string::npos);
    EXPECT_NE(toast.shownText().find(kReminder.title), std::string::npos);
    EXPECT_NE(toast.shownText().find(kReminder.text), std::string::npos);
    // The extra tenth of a second steps past the limit, so frame rounding cannot leave the toast
    // up.
    w.Advance(app::ReminderToast::kShowSeconds + 0.1f);
    EXPECT_FALSE(toast.showing());
}

TEST(ReminderToast, ShowsAReminderThatComesDueWhileTheGameRunsOnce) {
    TestWorld w;
    int id = Schedule(w);
    auto& toast = app::ReminderToast::Create(w.world);
    EXPECT_FALSE(toast.showing());
    w.Advance(2);
    EXPECT_FALSE(toast.showing()) << "nothing due yet";
    w.services.notifications->Deliver(id);
    // This time the toast already exists and finds the delivery by polling, so a full poll
    // interval has to pass before it must be visible.
    w.Advance(app::ReminderToast::kPollSeconds + 0.1f);
    ASSERT_TRUE(toast.showing());
    // A reminder caught live is title, two spaces and text, without the "While you were away"
    // heading.
    EXPECT_EQ(toast.shownText(), kReminder.title + "  " + kReminder.text);
    EXPECT_TRUE(w.services.notifications->Displayed().empty()) << "seen, so not listed at the next start";
    w.Advance(app::ReminderToast::kShowSeconds + 0.1f);
    EXPECT_FALSE(toast.showing());
}

TEST(ReminderToast, ShowsTheLargeIconOfTheReminderBesideItsText) {
    for (const char* icon : {"icon_0", ""}) {
        SCOPED_TRACE(*icon ? icon : "no icon");
        TestWorld w;
        engine::Notification reminder = kReminder;
        reminder.largeIcon = icon;
        w.services.notifications->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
        w.services.notifications->Deliver(w.services.notifications->Schedule(reminder));
        auto& toast = app::ReminderToast::Create(w.world);
        ASSERT_TRUE(toast.showing());
        EXPECT_EQ(toast.shownIcon(), icon);
    }
}

TEST(ReminderToast, DrawsWithTheEmojiFontWhenTheSystemHasIt) {
    TestWorld w;
    auto& toast = app::ReminderToast::Create(w.world);
    auto* text = toast.transform().GetChild(0).GetChild(0).gameObject().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    bool installed = std::filesystem::exists(app::ReminderToast::kEmojiFont);
    EXPECT_EQ(text->font, installed ? app::ReminderToast::kEmojiFont : "");
    if (!installed) {
        EXPECT_FALSE(w.services.log->Lines().empty()) << "says why the emoji will not show";
    }
}
