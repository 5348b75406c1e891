// Local notifications kept in an SQLite file, so that scheduled reminders survive restarts.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Services.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace platform {

// Channels and notifications live in their own file (DataPaths::DefaultNotificationsPath()), apart from the
// preferences. A notification whose fire time has passed reads as Delivered; cancelling affects only those
// still due. Channels stay registered across runs. Entries whose fire time is more than 30 days past are
// dropped at opening (their ids then read as Unknown); ids are never reused. Safe to call from any thread.
class SqliteNotifications final : public engine::INotifications {
public:
    using Report = std::function<void(const std::string&)>;
    // The current Unix time in seconds.
    using Clock = std::function<double()>;

    static double SystemClock();
    // Opens or creates the store at path (see SqliteDatabase::Open for damaged files). Problems go to report;
    // returns null when no store can be opened.
    static std::unique_ptr<SqliteNotifications> Open(const std::string& path, Report report,
                                                     Clock clock = SystemClock);

    void RegisterChannel(const engine::NotificationChannel& channel) override;
    // The new id, or -1 for an unknown channel, a fire time that is not a number, or a failed write
    // (reported).
    int Schedule(const engine::Notification& notification) override;
    engine::NotificationStatus Status(int id) override;
    void Cancel(int id) override;
    void CancelAll() override;
    // Notifications still due, in the order they were scheduled.
    std::vector<std::pair<int, engine::Notification>> Scheduled() override;
    std::vector<std::pair<int, engine::Notification>> Displayed() override;
    void CancelAllDisplayed() override;

    std::vector<engine::NotificationChannel> Channels();

private:
    SqliteNotifications(std::unique_ptr<SqliteDatabase> db, Report report, Clock clock);
    // Runs a statement with its parameters bound by bind; reports a failure and returns false.
    bool Run(const char* sql, const std::function<void(SqliteStatement&)>& bind);
    void ReportError(const std::string& doing);
    std::vector<std::pair<int, engine::Notification>> Select(const char* where);

    std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
    Report report_;
    Clock clock_;
};

}  // namespace platform
