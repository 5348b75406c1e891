// A prepared SQLite statement.
#include "platform/store/SqliteStatement.h"

#include <utility>

namespace platform {

// Owns one sqlite3_stmt from preparation to finalising. A failed preparation leaves stmt_ null,
// which ok() reports. A caller binds parameters and then either calls Run, which discards rows and
// resets, or calls Step and reads columns row by row, calling Reset before the next use.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-assignment would finalise the handle and then keep the dead
    // pointer.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's string may go away before Step.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteStatement::BindReal(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

void SqliteStatement::BindValue(int index, const sqlite3_value* value) {
    sqlite3_bind_value(stmt_, index, value);
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

int SqliteStatement::Run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    // rc already holds the outcome, so the repeated error code from sqlite3_reset can be ignored.
    Reset();
    return rc;
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps old bindings; clearing them makes a parameter left unbound next time
    // NULL instead of a stale value.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::Text(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // SQL NULL gives a null pointer and so an empty string. The byte count is read after the text
    // conversion, so it measures the UTF-8 form and keeps embedded zeros.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

sqlite3_value* SqliteStatement::Value(int column) const { return sqlite3_column_value(stmt_, column); }

}  // namespace platform
