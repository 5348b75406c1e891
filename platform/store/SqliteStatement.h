// A prepared SQLite statement that owns its handle; values reach SQL only as bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares sql on db; check with ok() (the connection's error message says why not).
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1.
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindReal(int index, double value);
    // Binds a copy of a value of any kind, as read by Value.
    void BindValue(int index, const sqlite3_value* value);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Steps to the end and resets; SQLITE_DONE on success, else the error code.
    int Run();
    // Makes the statement ready for new parameters.
    void Reset();

    // Columns of the current row, numbered from 0.
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    // The column's value as stored (valid until the next Step); copy it with sqlite3_value_dup.
    sqlite3_value* Value(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace platform
