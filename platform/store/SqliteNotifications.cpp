// The SQLite notification store.
#include "platform/store/SqliteNotifications.h"

#include <chrono>
#include <cmath>

#include "platform/store/SqliteStatement.h"

namespace platform {
namespace {

// Keeps channels and notifications as table rows and works out each notification's state from its
// row and the clock. Nothing is written when a notification falls due: a row with cancelled 0 is
// pending while fire_at is later than the clock and displayed from then on. Public instance
// methods take mutex_ and then call Run, Select or their own statements; the helpers take no lock,
// because the mutex is not recursive. Database failures go to report_ and come back as -1, Unknown
// or a list that may be short.
constexpr double kKeepPastSeconds = 30 * 24 * 3600;
// The cancelled column: 0 pending or displayed, 1 cancelled before it was due, 2 cleared after.
constexpr int kCleared = 2;

const SqliteDatabase::Schema& NotificationsSchema() {
    static const SqliteDatabase::Schema schema = [] {
        SqliteDatabase::Table channels;
        channels.name = "channels";
        channels.createSql =
            "CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
            "description TEXT NOT NULL, importance INTEGER NOT NULL) WITHOUT ROWID";
        channels.columns = {"id TEXT PK", "name TEXT", "description TEXT", "importance INTEGER"};
        channels.badRowsWhere =
            "typeof(id) <> 'text' OR typeof(name) <> 'text' OR typeof(description) <> 'text' OR "
            "typeof(importance) <> 'integer' OR importance NOT IN (0, 2, 3, 4)";
        // Files written before channels had an importance take the service's default.
        channels.added = {{"importance INTEGER", "3"}};

        // AUTOINCREMENT: an id is never handed out twice, even after its entry is dropped.
        SqliteDatabase::Table notifications;
        notifications.name = "notifications";
        notifications.createSql =
            "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "channel TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, fire_at REAL NOT NULL, "
            "cancelled INTEGER NOT NULL, large_icon TEXT NOT NULL)";
        notifications.columns = {"id INTEGER PK", "channel TEXT",      "title TEXT",     "text TEXT",
                                 "fire_at REAL",  "cancelled INTEGER", "large_icon TEXT"};
        notifications.badRowsWhere =
            "id > 2147483647 OR typeof(channel) <> 'text' OR typeof(title) <> 'text' OR typeof(text) <> "
            "'text' OR typeof(fire_at) <> 'real' OR cancelled NOT IN (0, 1, 2) OR typeof(large_icon) <> "
            "'text'";
        // Notifications written before they had a large icon have none.
        notifications.added = {{"large_icon TEXT", "''"}};
        return SqliteDatabase::Schema{"Notification store", {channels, notifications}};
    }();
    return schema;
}

}  // namespace

double SqliteNotifications::SystemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<SqliteNotifications> SqliteNotifications::Open(const std::string& path, Report report,
                                                               Clock clock) {
    // The report is still needed by the store, so it is moved only after this call has used it.
    auto db = SqliteDatabase::Open(path, NotificationsSchema(), report);
    if (!db) return nullptr;
    std::unique_ptr<SqliteNotifications> store(new SqliteNotifications(
        std::move(db), std::move(report), clock ? std::move(clock) : Clock(SystemClock)));
    // With the clock at 10,000,000 the cutoff is 7,408,000, as 30 days are 2,592,000 seconds. A
    // row exactly at the cutoff stays. Cancelled and cleared rows are dropped by the same test.
    double cutoff = store->clock_() - kKeepPastSeconds;
    // The result is ignored on purpose of control flow: a failed clean-up is reported by Run, and
    // the store is still returned. No lock is taken since no other thread can have the object yet.
    store->Run("DELETE FROM notifications WHERE fire_at < ?1",
               [&](SqliteStatement& s) { s.BindReal(1, cutoff); });
    return store;
}

SqliteNotifications::SqliteNotifications(std::unique_ptr<SqliteDatabase> db, Report report, Clock clock)
    : db_(std::move(db)), report_(std::move(report)), clock_(std::move(clock)) {}

// The text comes from the connection's latest error, so call this before using the connection
// again. After opening, callers hold mutex_, so the report callback must not call back into this
// store.
void SqliteNotifications::ReportError(const std::string& doing) {
    if (report_)
        report_("Notification store \"" + db_->path() + "\" could not " + doing + " (" + db_->Error() + ").");
}

// True means the statement ran to its end, even when it matched no row; cancelling an unknown id
// is therefore silent.
bool SqliteNotifications::Run(const char* sql, const std::function<void(SqliteStatement&)>& bind) {
    SqliteStatement s(db_->handle(), sql);
    if (s.ok()) bind(s);
    if (!s.ok() || s.Run() != SQLITE_DONE) {
        ReportError("write");
        return false;
    }
    return true;
}

void SqliteNotifications::RegisterChannel(const engine::NotificationChannel& c) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO channels (id, name, description, importance) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (id) DO UPDATE SET name = excluded.name, description = excluded.description, "
        "importance = excluded.importance",
        [&](SqliteStatement& s) {
            s.BindText(1, c.id);
            s.BindText(2, c.name);
            s.BindText(3, c.description);
            s.BindInt(4, static_cast<int>(c.importance));
        });
}

int SqliteNotifications::Schedule(const engine::Notification& n) {
    std::lock_guard lock(mutex_);
    if (std::isnan(n.fireAtUnixSeconds)) {
        if (report_)
            report_("Notification store \"" + db_->path() + "\" refused a notification with no fire time.");
        return -1;
    }
    SqliteStatement known(db_->handle(), "SELECT 1 FROM channels WHERE id = ?1");
    if (!known.ok()) {
        ReportError("read its channels");
        return -1;
    }
    known.BindText(1, n.channel);
    int rc = known.Step();
    if (rc == SQLITE_DONE) return -1;
    if (rc != SQLITE_ROW) {
        ReportError("read its channels");
        return -1;
    }
    bool written =
        Run("INSERT INTO notifications (channel, title, text, fire_at, cancelled, large_icon) "
            "VALUES (?1, ?2, ?3, ?4, 0, ?5)",
            [&](SqliteStatement& s) {
                s.BindText(1, n.channel);
                s.BindText(2, n.title);
                s.BindText(3, n.text);
                s.BindReal(4, n.fireAtUnixSeconds);
                s.BindText(5, n.largeIcon);
            });
    return written ? static_cast<int>(sqlite3_last_insert_rowid(db_->handle())) : -1;
}

engine::NotificationStatus SqliteNotifications::Status(int id) {
    std::lock_guard lock(mutex_);
    SqliteStatement s(db_->handle(), "SELECT fire_at, cancelled FROM notifications WHERE id = ?1");
    if (!s.ok()) {
        ReportError("read");
        return engine::NotificationStatus::Unknown;
    }
    s.BindInt(1, id);
    int rc = s.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) ReportError("read");
        return engine::NotificationStatus::Unknown;
    }
    // Only 1 counts as cancelled. A cleared row, 2, goes on to the time test and still reads as
    // Delivered. With fire_at 100, a clock of 99.5 gives Scheduled and 100 gives Delivered.
    if (s.Int(1) == 1) return engine::NotificationStatus::Cancelled;
    return s.Real(0) <= clock_() ? engine::NotificationStatus::Delivered
                                 : engine::NotificationStatus::Scheduled;
}

void SqliteNotifications::Cancel(int id) {
    std::lock_guard lock(mutex_);
    double now = clock_();
    // The conditions leave a notification that is already due, cancelled or cleared as it was.
    Run("UPDATE notifications SET cancelled = 1 WHERE id = ?1 AND cancelled = 0 AND fire_at > ?2",
        [&](SqliteStatement& s) {
            s.BindInt(1, id);
            s.BindReal(2, now);
        });
}

void SqliteNotifications::CancelAll() {
    std::lock_guard lock(mutex_);
    double now = clock_();
    // The strict comparison here and the <= in CancelAllDisplayed split uncancelled rows without
    // overlap: one due exactly now is displayed, not pending.
    Run("UPDATE notifications SET cancelled = 1 WHERE cancelled = 0 AND fire_at > ?1",
        [&](SqliteStatement& s) { s.BindReal(1, now); });
}

std::vector<std::pair<int, engine::Notification>> SqliteNotifications::Scheduled() {
    std::lock_guard lock(mutex_);
    return Select("cancelled = 0 AND fire_at > ?1");
}

std::vector<std::pair<int, engine::Notification>> SqliteNotifications::Displayed() {
    std::lock_guard lock(mutex_);
    return Select("cancelled = 0 AND fire_at <= ?1");
}

void SqliteNotifications::CancelAllDisplayed() {
    std::lock_guard lock(mutex_);
    double now = clock_();
    // Writes kCleared instead of 1 so that Status can tell a dismissed notification from one
    // stopped before it was due.
    Run("UPDATE notifications SET cancelled = ?2 WHERE cancelled = 0 AND fire_at <= ?1",
        [&](SqliteStatement& s) {
            s.BindReal(1, now);
            s.BindInt(2, kCleared);
        });
}

std::vector<std::pair<int, engine::Notification>> SqliteNotifications::Select(const char* where) {
    std::vector<std::pair<int, engine::Notification>> out;
    std::string sql =
        std::string("SELECT id, channel, title, text, fire_at, large_icon FROM notifications WHERE ") +
        where + " ORDER BY id";
    SqliteStatement s(db_->handle(), sql.c_str());
    if (!s.ok()) {
        ReportError("read");
        return out;
    }
    s.BindReal(1, clock_());
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        out.push_back({static_cast<int>(s.Int(0)), {s.Text(1), s.Text(2), s.Text(3), s.Real(4), s.Text(5)}});
    if (rc != SQLITE_DONE) ReportError("read");
    return out;
}

std::vector<engine::NotificationChannel> SqliteNotifications::Channels() {
    std::lock_guard lock(mutex_);
    std::vector<engine::NotificationChannel> out;
    SqliteStatement s(db_->handle(), "SELECT id, name, description, importance FROM channels ORDER BY id");
    if (!s.ok()) {
        ReportError("read");
        return out;
    }
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        out.push_back(
            {s.Text(0), s.Text(1), s.Text(2), static_cast<engine::NotificationImportance>(s.Int(3))});
    if (rc != SQLITE_DONE) ReportError("read");
    return out;
}

}  // namespace platform
