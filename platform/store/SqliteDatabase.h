// One SQLite connection to a store file of a known shape, opened so that a damaged file never stops the game.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SqliteDatabase {
public:
    using Report = std::function<void(const std::string&)>;

    struct Table {
        std::string name;
        std::string createSql;
        // Expected columns in order, each "name TYPE" with " PK" added for primary-key columns.
        std::vector<std::string> columns;
        // A condition matching rows whose values the store cannot read back.
        std::string badRowsWhere;
        // Columns added since the first files were written, in order: the last of `columns`, each
        // with the SQL value rows of an older file take. A table of a file that ends before some
        // of them is of an older shape, not damaged; opening adds them with that value.
        struct Added {
            std::string column;  // as in `columns`
            std::string defaultSql;
        };
        std::vector<Added> added;
    };
    struct Schema {
        std::string what;  // names the store in messages, e.g. "Preference store"
        std::vector<Table> tables;
        // Lock the file for as long as the connection is open: faster commits, and no other connection.
        bool exclusive = false;
    };

    // Opens or creates the store at path, creating its folders. A file that is not a readable store of this
    // schema is renamed to "<path>.damaged-<UTC time>" (with its -wal and -shm files) and a fresh store is
    // created; both paths are reported. When the only damage is rows of the wrong kind, every other row is
    // carried into the fresh store and the rows left behind are named. Returns null, after reporting why,
    // when no store can be opened.
    static std::unique_ptr<SqliteDatabase> Open(const std::string& path, const Schema& schema,
                                                const Report& report);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    // The connection's last error message.
    std::string Error() const;

private:
    SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

    sqlite3* db_;
    std::string path_;
};

}  // namespace platform
