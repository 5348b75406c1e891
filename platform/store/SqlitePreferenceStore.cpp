// The SQLite preference store.
#include "platform/store/SqlitePreferenceStore.h"

namespace platform {
namespace {

// Serves preferences from values_, an in-memory copy of the whole table that Open loads. SetInt
// changes the copy first and notes the key in unsaved_; Save then writes the noted keys, at once
// or when the outermost batch ends. Keys that fail to save stay noted and are tried again with
// later writes, while reads already see the new values. failing_ carries the state of the last
// attempt between calls. Save expects its caller to hold mutex_.
const SqliteDatabase::Schema& PrefsSchema() {
    static const SqliteDatabase::Schema schema = [] {
        SqliteDatabase::Table prefs;
        prefs.name = "prefs";
        prefs.createSql =
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID";
        prefs.columns = {"key TEXT PK", "value INTEGER"};
        // The range is that of a 32-bit int, so the cast made while loading loses nothing;
        // 2147483648 would count as a bad row.
        prefs.badRowsWhere =
            "typeof(key) <> 'text' OR typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND "
            "2147483647";
        // Exclusive: this connection is the file's only reader and writer, which the in-memory copy relies
        // on.
        return SqliteDatabase::Schema{"Preference store", {prefs}, true};
    }();
    return schema;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path, Report report) {
    auto db = SqliteDatabase::Open(path, PrefsSchema(), report);
    if (!db) return nullptr;
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(std::move(db), std::move(report)));

    SqliteStatement all(store->db_->handle(), "SELECT key, value FROM prefs");
    int rc = all.ok() ? SQLITE_ROW : SQLITE_ERROR;
    while (all.ok() && (rc = all.Step()) == SQLITE_ROW)
        store->values_.emplace(all.Text(0), static_cast<int>(all.Int(1)));
    store->filed_ = store->values_;
    if (rc != SQLITE_DONE || !store->upsert_.ok()) {
        if (store->report_)
            store->report_("Preference store \"" + path + "\" could not be opened (" + store->db_->Error() +
                           ").");
        return nullptr;
    }
    return store;
}

// db_ must be declared before upsert_ in the class, because members are initialised in declaration
// order and upsert_ needs the open handle.
SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<SqliteDatabase> db, Report report)
    : db_(std::move(db)),
      upsert_(db_->handle(),
              "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
              "excluded.value"),
      report_(std::move(report)) {}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(key, value);
    // A value the file already holds needs no write; a write still retries what failed before.
    if (auto filed = filed_.find(key); filed != filed_.end() && filed->second == value)
        unsaved_.erase(key);
    else
        unsaved_.insert(key);
    if (batchDepth_ == 0 && !unsaved_.empty()) Save();
}

void SqlitePreferenceStore::BeginBatch() {
    std::lock_guard lock(mutex_);
    ++batchDepth_;
}

void SqlitePreferenceStore::EndBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (unsaved_.size() < 2) {
        Save();
        return;
    }
    // One transaction, so that a crash keeps every write of the batch or none. Its writes succeed
    // inside the transaction and reach the file only with COMMIT: when that fails, all its keys
    // stay unsaved and go with the next write.
    const auto keys = unsaved_;
    std::vector<std::pair<std::string, int>> written;
    sqlite3* db = db_->handle();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK && Write(&written) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (auto& [key, value] : written) filed_.insert_or_assign(key, value);
        Saved();
        return;
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    unsaved_.insert(keys.begin(), keys.end());
    if (!failing_ && report_)
        report_("Preference store \"" + path() + "\" could not save (" + db_->Error() +
                "); it will try again with the next write.");
    failing_ = true;
}

void SqlitePreferenceStore::Save() {
    if (Write(nullptr)) Saved();
}

bool SqlitePreferenceStore::Write(std::vector<std::pair<std::string, int>>* inTransaction) {
    while (!unsaved_.empty()) {
        auto key = unsaved_.begin();
        const int value = values_.at(*key);
        upsert_.BindText(1, *key);
        upsert_.BindInt(2, value);
        if (upsert_.Run() != SQLITE_DONE) {
            if (!failing_ && report_)
                report_("Preference store \"" + path() + "\" could not save \"" + *key + "\" (" +
                        db_->Error() +
                        "); progress is not saved until it can write again (it tries with each write).");
            failing_ = true;
            return false;
        }
        // Outside a transaction each write is a commit of its own, in the file once it returns.
        if (inTransaction)
            inTransaction->emplace_back(*key, value);
        else
            filed_.insert_or_assign(*key, value);
        unsaved_.erase(key);
    }
    return true;
}

void SqlitePreferenceStore::Saved() {
    if (failing_ && report_) report_("Preference store \"" + path() + "\" is saving again.");
    failing_ = false;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

std::vector<std::pair<std::string, int>> SqlitePreferenceStore::All() {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

std::vector<std::string> SqlitePreferenceStore::Unsaved() {
    std::lock_guard lock(mutex_);
    return {unsaved_.begin(), unsaved_.end()};
}

bool SqlitePreferenceStore::Flush() {
    std::lock_guard lock(mutex_);
    // Does not look at batchDepth_, so keys waiting in an open batch are written now, outside the
    // transaction EndBatch would use.
    Save();
    return unsaved_.empty();
}

}  // namespace platform
