// The desktop preference store: integers by key in an SQLite file, each write committed before SetInt
// returns.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Services.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace platform {

// Reads come from an in-memory copy loaded at opening; the file is the truth and this process its only
// writer. Safe to call from any thread.
class SqlitePreferenceStore final : public engine::IPreferenceStore {
public:
    using Report = std::function<void(const std::string&)>;

    // Opens or creates the store at path (see SqliteDatabase::Open for damaged files). Problems go to report;
    // returns null when no store can be opened.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, Report report);

    using engine::IPreferenceStore::GetInt;
    int GetInt(const std::string& key, int defaultValue) override;
    // Commits the value before returning. A failed commit is reported, the value still reads back, and it is
    // committed again with the next write.
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    std::vector<std::pair<std::string, int>> All() override;
    // A batch's writes are committed in one transaction when the outermost batch ends.
    void BeginBatch() override;
    void EndBatch() override;
    std::vector<std::string> Unsaved() override;
    bool Flush() override;

    const std::string& path() const { return db_->path(); }

private:
    SqlitePreferenceStore(std::unique_ptr<SqliteDatabase> db, Report report);
    // Commits every unsaved key, each on its own; reports only the first failure of a run of failures.
    void Save();
    // Writes every unsaved key, stopping at the first failure (reported as Save says). Outside a
    // transaction (inTransaction null) each write is a commit; inside one, the values written are
    // added to inTransaction, to be counted as in the file once the transaction commits.
    bool Write(std::vector<std::pair<std::string, int>>* inTransaction);
    // A commit reached the file: after failures, says that the store is saving again.
    void Saved();

    std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
    SqliteStatement upsert_;  // declared after db_ so that it is finalised before the connection closes
    std::map<std::string, int, std::less<>> values_;  // what reads see
    std::map<std::string, int, std::less<>> filed_;   // what the file holds
    std::set<std::string, std::less<>> unsaved_;      // the keys whose value the file does not hold
    bool failing_ = false;
    int batchDepth_ = 0;
    Report report_;
};

}  // namespace platform
