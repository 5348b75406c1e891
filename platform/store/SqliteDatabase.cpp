// Opening a store file: checking it, moving a damaged one aside, creating a fresh one.
#include "platform/store/SqliteDatabase.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/store/SqliteStatement.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another connection's lock before it reports failure.
constexpr int kBusyTimeoutMs = 1000;
// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

enum class Verdict { Usable, Damaged, Failed };

using Value = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;

// What a file whose only damage is rows of the wrong kind still holds: its readable rows, to be carried
// into the fresh store, and the rows left behind.
struct Salvage {
    struct Rows {
        const SqliteDatabase::Table* table;
        std::vector<std::vector<Value>> rows;
    };
    std::vector<Rows> tables;
    std::vector<std::string> leftBehind;  // each row's first column as an SQL literal, with its table
    size_t readable = 0;
};

struct Inspection {
    Verdict verdict;
    std::string reason;
    sqlite3* db = nullptr;  // open only when Usable
    Salvage salvage;        // filled only when the damage is rows of the wrong kind
};

void Say(const SqliteDatabase::Report& report, const std::string& message) {
    if (report) report(message);
}

// Error codes that say the bytes are not a store, as opposed to the file being busy or unreachable.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Inspection Fail(sqlite3* db, Verdict verdict, std::string reason) {
    sqlite3_close_v2(db);
    return {verdict, std::move(reason), nullptr, {}};
}

Inspection FailFromCode(sqlite3* db, int rc) {
    std::string reason = sqlite3_errmsg(db);
    if ((rc & 0xff) == SQLITE_BUSY) reason = "another program has it open: " + reason;
    return Fail(db, MeansDamaged(rc) ? Verdict::Damaged : Verdict::Failed, reason);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Quoted(const std::string& identifier) { return "\"" + identifier + "\""; }

// "key TEXT PK" names the column "key".
std::string ColumnName(const std::string& column) { return column.substr(0, column.find(' ')); }

constexpr size_t kOtherShape = static_cast<size_t>(-1);

// How many of the table's added columns a file's table lacks (it ends before them), or kOtherShape.
size_t MissingColumns(const SqliteDatabase::Table& table, const std::vector<std::string>& found) {
    for (size_t missing = 0; missing <= table.added.size(); ++missing)
        if (found.size() + missing == table.columns.size() &&
            std::equal(found.begin(), found.end(), table.columns.begin()))
            return missing;
    return kOtherShape;
}

// What the row checks read: the table, or the table of an older shape with the columns it lacks
// at the values its rows take, so its rows read as rows of today's shape.
std::string Source(const SqliteDatabase::Table& table, size_t missing) {
    if (missing == 0) return Quoted(table.name);
    std::string select = "(SELECT *";
    for (size_t i = table.added.size() - missing; i < table.added.size(); ++i)
        select += ", " + table.added[i].defaultSql + " AS " + Quoted(ColumnName(table.added[i].column));
    return select + " FROM " + Quoted(table.name) + ")";
}

// Reads the names of a table's columns; empty when it has none (no such table) or on an error.
std::vector<std::string> ColumnNames(sqlite3* db, const std::string& table) {
    std::vector<std::string> names;
    SqliteStatement info(db, "PRAGMA table_info(" + Quoted(table) + ")");
    while (info.ok() && info.Step() == SQLITE_ROW) names.push_back(info.Text(1));
    return names;
}

// Opens an existing file and checks it with reads only, so that a file found damaged is moved aside
// unchanged.
Inspection Inspect(const std::string& path, const SqliteDatabase::Schema& schema) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return FailFromCode(db, rc);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing must not fold another program's write-ahead log into a file that is then moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        SqliteStatement check(db, "PRAGMA quick_check");
        if (!check.ok()) return FailFromCode(db, sqlite3_errcode(db));
        rc = check.Step();
        if (rc != SQLITE_ROW) return FailFromCode(db, rc);
        if (std::string first = check.Text(0); first != "ok") return Fail(db, Verdict::Damaged, first);
    }

    std::vector<std::string> tables;
    {
        SqliteStatement list(
            db,
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY name");
        if (!list.ok()) return FailFromCode(db, sqlite3_errcode(db));
        while ((rc = list.Step()) == SQLITE_ROW) tables.push_back(list.Text(0));
        if (rc != SQLITE_DONE) return FailFromCode(db, rc);
    }
    if (tables.empty())
        return {Verdict::Usable, "", db, {}};  // a new, empty database: the tables are made next

    std::vector<std::string> sources;  // per table, what its rows are read from
    for (const auto& table : schema.tables) {
        std::vector<std::string> columns;
        SqliteStatement info(db, "PRAGMA table_info(" + Quoted(table.name) + ")");
        if (!info.ok()) return FailFromCode(db, sqlite3_errcode(db));
        while ((rc = info.Step()) == SQLITE_ROW)
            columns.push_back(info.Text(1) + " " + Upper(info.Text(2)) + (info.Int(5) > 0 ? " PK" : ""));
        if (rc != SQLITE_DONE) return FailFromCode(db, rc);
        if (columns.empty()) return Fail(db, Verdict::Damaged, "it has no table \"" + table.name + "\"");
        size_t missing = MissingColumns(table, columns);
        if (missing == kOtherShape)
            return Fail(db, Verdict::Damaged, "its table \"" + table.name + "\" has other columns");
        sources.push_back(Source(table, missing));
    }

    // The shape is right; rows of the wrong kind are left behind and every other row is carried over.
    std::string reason;
    Salvage salvage;
    for (size_t t = 0; t < schema.tables.size(); ++t) {
        const auto& table = schema.tables[t];
        // Named by their first column, cut short: a key may be a blob of any size.
        SqliteStatement bad(db, "SELECT substr(quote(" + Quoted(ColumnName(table.columns[0])) +
                                    "), 1, 60) FROM " + sources[t] + " WHERE " + table.badRowsWhere);
        if (!bad.ok()) return FailFromCode(db, sqlite3_errcode(db));
        size_t count = 0;
        while ((rc = bad.Step()) == SQLITE_ROW) {
            ++count;
            salvage.leftBehind.push_back(bad.Text(0) + " in \"" + table.name + "\"");
        }
        if (rc != SQLITE_DONE) return FailFromCode(db, rc);
        if (count > 0 && reason.empty())
            reason = "its table \"" + table.name + "\" holds values of the wrong kind (" +
                     std::to_string(count) + (count == 1 ? " row)" : " rows)");

        Salvage::Rows carried{&table, {}};
        SqliteStatement good(db, "SELECT * FROM " + sources[t] + " WHERE NOT (" + table.badRowsWhere + ")");
        if (!good.ok()) return FailFromCode(db, sqlite3_errcode(db));
        while ((rc = good.Step()) == SQLITE_ROW) {
            std::vector<Value> row;
            for (size_t c = 0; c < table.columns.size(); ++c)
                row.emplace_back(sqlite3_value_dup(good.Value(static_cast<int>(c))), &sqlite3_value_free);
            carried.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) return FailFromCode(db, rc);
        salvage.readable += carried.rows.size();
        salvage.tables.push_back(std::move(carried));
    }
    if (!reason.empty()) {
        Inspection damaged = Fail(db, Verdict::Damaged, reason);
        damaged.salvage = std::move(salvage);
        return damaged;
    }
    return {Verdict::Usable, "", db, {}};
}

// Writes the readable rows of a damaged file into the fresh store, all or none; returns "" or the error.
std::string Carry(sqlite3* db, const Salvage& salvage) {
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    for (const auto& carried : salvage.tables) {
        std::string marks;
        for (size_t c = 0; c < carried.table->columns.size(); ++c) marks += c ? ", ?" : "?";
        SqliteStatement insert(db, "INSERT INTO " + Quoted(carried.table->name) + " VALUES (" + marks + ")");
        for (const auto& row : carried.rows) {
            for (size_t c = 0; insert.ok() && c < row.size(); ++c)
                insert.BindValue(static_cast<int>(c) + 1, row[c].get());
            if (!insert.ok() || insert.Run() != SQLITE_DONE) {
                std::string error = sqlite3_errmsg(db);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return error;
            }
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    return "";
}

// Names the rows left behind, the first few of them, for the report.
std::string LeftBehind(const std::vector<std::string>& rows) {
    constexpr size_t kNamed = 20;
    std::string list;
    for (size_t i = 0; i < rows.size() && i < kNamed; ++i) list += (i ? ", " : "") + rows[i];
    if (rows.size() > kNamed) list += " and " + std::to_string(rows.size() - kNamed) + " more";
    return list;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the file and its side files to a name not yet taken; returns the new name, or "" with error set.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string base = path + ".damaged-" + UtcStamp();
    std::string aside = base;
    for (int n = 2;
         Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm") || Exists(aside + "-journal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    for (const char* side : kSideFiles) {
        if (!Exists(path + side)) continue;
        fs::rename(path + side, aside + side, ec);
        // A log left behind would be replayed into the fresh store, so this is as fatal as the main rename.
        if (ec) {
            error = "could not move \"" + path + side + "\": " + ec.message();
            return "";
        }
    }
    return aside;
}

// Sets the journal and locking, makes any missing tables; returns "" or what went wrong.
std::string Prepare(sqlite3* db, const SqliteDatabase::Schema& schema, const std::string& named,
                    const SqliteDatabase::Report& report) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Small pages make each commit a small append; this takes effect only in a new, empty file.
    std::string setup = "PRAGMA page_size = 1024;";
    // Holding the lock for the connection's lifetime spares three lock calls per commit and keeps a second
    // copy of the game from writing behind this one's back.
    if (schema.exclusive) setup += "PRAGMA locking_mode = EXCLUSIVE;";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    // Write-ahead logging makes each commit one append; NORMAL syncing keeps a commit once the call returns
    // even if the process is killed (only a power loss can undo the last commits).
    {
        SqliteStatement journal(db, "PRAGMA journal_mode = WAL");
        if (!journal.ok() || journal.Step() != SQLITE_ROW) return sqlite3_errmsg(db);
        // Without it every commit still reaches the file before the call returns, only more slowly.
        if (std::string mode = journal.Text(0); mode != "wal")
            Say(report, named + " cannot use a write-ahead log here; it keeps the \"" + mode + "\" journal.");
    }
    // BEGIN EXCLUSIVE takes the lock now, so a second copy of the game fails here rather than at its first
    // write.
    std::string script =
        std::string("PRAGMA synchronous = NORMAL;") + (schema.exclusive ? "BEGIN EXCLUSIVE;" : "BEGIN;");
    for (const auto& table : schema.tables) {
        // A table of an older shape gets the columns added since, with the value its rows take.
        std::vector<std::string> names = ColumnNames(db, table.name);
        for (const auto& added : table.added)
            if (!names.empty() &&
                std::find(names.begin(), names.end(), ColumnName(added.column)) == names.end())
                script += "ALTER TABLE " + Quoted(table.name) + " ADD COLUMN " + added.column +
                          " NOT NULL DEFAULT " + added.defaultSql + ";";
        script += table.createSql + ";";
    }
    script += "COMMIT;";
    char* message = nullptr;
    if (int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message); rc != SQLITE_OK) {
        std::string error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        if ((rc & 0xff) == SQLITE_BUSY) error = "another program has it open: " + error;
        return error;
    }
    return "";
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, const Schema& schema,
                                                     const Report& report) {
    const std::string named = schema.what + " \"" + path + "\"";
    std::error_code ec;
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            Say(report, named + " could not be opened (could not create its folder: " + ec.message() + ").");
            return nullptr;
        }
    }

    if (fs::is_directory(path, ec)) {
        Say(report, named + " could not be opened (it is a folder, not a file).");
        return nullptr;
    }

    sqlite3* db = nullptr;
    std::string damage;
    Salvage salvage;
    if (Exists(path)) {
        Inspection found = Inspect(path, schema);
        if (found.verdict == Verdict::Failed) {
            Say(report, named + " could not be opened (" + found.reason + ").");
            return nullptr;
        }
        if (found.verdict == Verdict::Damaged) {
            std::string error;
            std::string aside = MoveAside(path, error);
            if (aside.empty()) {
                Say(report, named + " could not be read (" + found.reason +
                                ") and could not be moved aside (" + error + "); it was left as it is.");
                return nullptr;
            }
            damage = named + " could not be read (" + found.reason + "); moved it to \"" + aside +
                     "\" and started a fresh store";
            salvage = std::move(found.salvage);
            if (salvage.leftBehind.empty()) Say(report, damage + ".");
        }
        db = found.db;
    }
    if (!db) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Say(report, named + " could not be created (" + sqlite3_errmsg(db) + ").");
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    if (std::string error = Prepare(db, schema, named, report); !error.empty()) {
        if (!salvage.leftBehind.empty()) Say(report, damage + ".");
        Say(report, named + " could not be opened (" + error + ").");
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (!salvage.leftBehind.empty()) {
        std::string carried = std::to_string(salvage.readable) + (salvage.readable == 1 ? " row" : " rows");
        if (std::string error = Carry(db, salvage); error.empty())
            Say(report, damage + " with its " + carried +
                            " that could be read; left behind: " + LeftBehind(salvage.leftBehind) + ".");
        else
            Say(report, damage + "; its " + carried + " that could be read were not carried over (" + error +
                            "); left behind: " + LeftBehind(salvage.leftBehind) + ".");
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, path));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

std::string SqliteDatabase::Error() const { return sqlite3_errmsg(db_); }

}  // namespace platform
