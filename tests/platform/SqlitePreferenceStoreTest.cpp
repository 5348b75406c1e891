// The SQLite preference store: values, reopening, literal keys, failed commits and damaged or busy files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/store/SqlitePreferenceStore.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;
using testing::HasSubstr;

// A fresh folder per test, removed afterwards.
struct TempFolder {
    testing_support::TempPath path = testing_support::TempPath::Folder("store");
};

// Binary mode and the stream-buffer iterators keep zero bytes and line ends as they are, so two
// results can be compared byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The temporary stream is flushed and closed at the end of the
// statement, so the bytes are in the file on return. The parent folder must exist; a failed write
// is not reported.
void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Runs SQL through a connection of its own, as another program would.
void RawSql(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the calling test runs on.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs the statements of the string one after another and stops at the first
    // error. The error text belongs to SQLite's allocator, hence sqlite3_free below, which accepts
    // null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // Closed before the caller reads the file or opens it as a store, so this connection holds no
    // lock on it.
    sqlite3_close(db);
}

// Finds files by the mark ".damaged-" in their name. A log moved along with its store carries the
// same mark, so it is listed too.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(entry.path());
    // Directory order is unspecified. Sorted, a store comes before its own log, because "x" sorts
    // before "x-wal"; tests rely on this when they take the first entry as the store.
    std::sort(out.begin(), out.end());
    return out;
}

class PrefsTest : public testing::Test {
protected:
    // Returns null when the store cannot be opened. The callback holds this, so a store must not
    // outlive the fixture; the tests keep theirs in locals, which end first.
    std::unique_ptr<SqlitePreferenceStore> Open() {
        return SqlitePreferenceStore::Open(file.string(),
                                           [this](const std::string& m) { messages.push_back(m); });
    }

    TempFolder folder;
    // Must stay below folder, since members are initialised in the order of their declaration.
    // Neither "nested" nor "folder" exists at the start, so a test that opens the store right away
    // also checks that Open makes both levels.
    fs::path file = folder.path / "nested" / "folder" / "prefs.sqlite3";
    std::vector<std::string> messages;
};

TEST_F(PrefsTest, ReadsDefaultsAndWrittenValuesAndKeepsThemAcrossReopening) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Money"), 0);
        EXPECT_EQ(store->GetInt("Money", 10), 10);
        // Comes after the two reads with defaults: asking for a missing key with default 10 must
        // not create it.
        EXPECT_FALSE(store->HasKey("Money"));
        store->SetInt("Money", 25);
        store->SetInt("Wood", -7);
        store->SetInt("Max", INT_MAX);
        store->SetInt("Min", INT_MIN);
        // Overwrites -7, so the list after reopening must hold Wood once, with 3.
        store->SetInt("Wood", 3);
        EXPECT_EQ(store->GetInt("Money", 10), 25);
        EXPECT_TRUE(store->HasKey("Money"));
    }
    // The block above has destroyed the first store, so these values can come only from the file.
    auto store = Open();
    ASSERT_TRUE(store);
    using Pairs = std::vector<std::pair<std::string, int>>;
    // All returns the pairs ordered by key, not in the order they were written.
    EXPECT_EQ(store->All(), (Pairs{{"Max", INT_MAX}, {"Min", INT_MIN}, {"Money", 25}, {"Wood", 3}}));
    EXPECT_EQ(store->GetInt("Bee3", 4), 4);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrefsTest, StoresKeysLiterally) {
    // Quotes, SQL text, a parameter mark, wildcards, an empty key, bytes outside ASCII, a long key
    // and two keys that differ only in case. Any of them would go wrong if keys were pasted into
    // SQL, matched as patterns or compared without case.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"",          "x'); DROP TABLE prefs; --", "?1",   "%_*",
        "",     "Hey\xF0\x9F\x91\x8B", std::string(2000, 'k'),      "Bee1", "bee1",
    };
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // The value is the position plus 100, so a mix-up shows: "Bee1" at position 8 gets 108 and
        // "bee1" at position 9 gets 109.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    }
    auto store = Open();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    auto all = store->All();
    // An equal count shows that no two keys were merged and that the DROP TABLE text was stored,
    // not run.
    EXPECT_EQ(all.size(), keys.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(PrefsTest, EmptyFileIsANewStoreNotDamage) {
    // WriteBytes does not make folders, so the path has to exist before the file is written.
    fs::create_directories(file.parent_path());
    WriteBytes(file, "");
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
}

// A commit that fails (here: the file-size limit is 0, as on a full disk) is reported, and retried by the
// next write even when that write repeats the same value.
TEST_F(PrefsTest, RetriesAFailedCommitWithTheNextWrite) {
    auto store = Open();
    ASSERT_TRUE(store);
    // This write succeeds, so the store is working and holds 1 for Money before the limit makes
    // commits fail.
    store->SetInt("Money", 1);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error that the store can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Only the soft limit drops. The hard limit stays, because a process without privileges may
    // raise its soft limit again no further than that.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    store->SetInt("Money", 2);
    store->SetInt("Wood", 3);
    // The limit covers every file this process writes, test output included, so it is lifted
    // before the results are checked.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);

    // Reads give the newest value even though its commit failed; the file still holds 1 at this
    // point.
    EXPECT_EQ(store->GetInt("Money"), 2);
    EXPECT_EQ(store->Unsaved(), (std::vector<std::string>{"Money", "Wood"}));
    ASSERT_EQ(messages.size(), 1u) << "a run of failures is reported once";
    EXPECT_THAT(messages[0], HasSubstr("could not save \"Money\""));
    // Money already reads as 2, so a store that skipped unchanged values would not retry here.
    // This one write also saves Wood, as the empty Unsaved list below shows.
    store->SetInt("Money", 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[1], HasSubstr("saving again"));
    EXPECT_TRUE(store->Unsaved().empty());
    // The old store must be gone before Open runs, since a file in use is refused. Plain
    // assignment would call Open first and destroy the old store afterwards.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Money"), 2);
    EXPECT_EQ(store->GetInt("Wood"), 3);
}

// Limits the size of every file this process writes, as a disk that fills up does, until destroyed.
struct FileSizeLimit {
    rlimit saved{};
    void (*previous)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler does; in the other order, a write between
        // the two calls could still raise the signal and end the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
};

// The disk fills while the log grows: the values not stored are listed, Flush stores them once space
// returns, and none is lost.
TEST_F(PrefsTest, ListsTheUnsavedValuesAndFlushesThemWhenSpaceReturns) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("Money", 1);
    // SQLite appends commits to this write-ahead log beside the store, so the size of the log
    // decides when the limit is reached.
    const fs::path log = file.string() + "-wal";
    ASSERT_TRUE(fs::exists(log));
    {
        // Leaves 4096 bytes beyond the present end of the log, far less than 200 commits need.
        FileSizeLimit full(fs::file_size(log) + 4096);
        // The 200 writes go round 20 keys ten times, so the last value of "Bee" + b is 180 + b:
        // Bee0 ends with 180 and Bee19 with 199.
        for (int i = 0; i < 200; ++i) store->SetInt("Bee" + std::to_string(i % 20), i);
        EXPECT_FALSE(store->Unsaved().empty());
        // With the limit still in place Flush has to admit failure; the same call succeeds once
        // the block has ended.
        EXPECT_FALSE(store->Flush());
    }
    EXPECT_EQ(store->GetInt("Bee19"), 199);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Unsaved().empty());
    // One message for the whole run of failures, the failed Flush included, and one for the
    // recovery.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[1], HasSubstr("saving again"));

    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    for (int b = 0; b < 20; ++b) EXPECT_EQ(store->GetInt("Bee" + std::to_string(b)), 180 + b) << b;
    // The value committed before space ran out must come through the failures as well.
    EXPECT_EQ(store->GetInt("Money"), 1);
}

// On a full disk a batch's writes succeed inside its transaction and its COMMIT fails: the store says
// it is saving again only once a commit reaches the file, and lists as unsaved only values the file
// does not hold.
TEST_F(PrefsTest, SaysItIsSavingAgainOnlyWhenACommitReachesTheFileAndListsOnlyWhatTheFileLacks) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("Money", 1);
    {
        FileSizeLimit full(0);
        store->SetInt("Wood", 1);
        for (int i = 0; i < 3; ++i) {
            store->BeginBatch();
            store->SetInt("Money", 2);
            store->SetInt("LotusLeaf", i);
            store->EndBatch();
        }
        store->SetInt("Money", 1);  // what the file holds
        EXPECT_EQ(store->Unsaved(), (std::vector<std::string>{"LotusLeaf", "Wood"}));
        ASSERT_EQ(messages.size(), 1u) << messages.back();
        EXPECT_THAT(messages[0], HasSubstr("could not save \"Wood\""));
    }
    store->BeginBatch();
    store->SetInt("LotusLeaf", 7);
    store->EndBatch();
    EXPECT_TRUE(store->Unsaved().empty());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[1], HasSubstr("is saving again"));
    store.reset();
    store = Open();
    EXPECT_EQ(store->All(),
              (std::vector<std::pair<std::string, int>>{{"LotusLeaf", 7}, {"Money", 1}, {"Wood", 1}}));
}

// A second copy of the game cannot open the store while the first has it, and takes that for a busy file,
// not a damaged one.
TEST_F(PrefsTest, ASecondCopyIsRefusedAndTheFileLeftAlone) {
    auto first = Open();
    ASSERT_TRUE(first);
    first->SetInt("Money", 5);

    EXPECT_FALSE(Open());
    ASSERT_EQ(messages.size(), 1u);
    // A busy file is said to be one that "could not be opened"; a damaged one is reported as
    // "could not be read" and moved.
    EXPECT_THAT(messages[0], HasSubstr("\"" + file.string() + "\" could not be opened"));
    EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
    // The refused attempt must not have disturbed the first store, which still writes and whose
    // last value is found afterwards.
    first->SetInt("Money", 6);
    first.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 6);
}

TEST_F(PrefsTest, ReportsAFolderThatCannotBeMade) {
    fs::create_directories(folder.path);
    // With a plain file named "nested" in the way, the folder below it cannot be created.
    WriteBytes(folder.path / "nested", "a file where the folder should be");
    EXPECT_FALSE(Open());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("\"" + file.string() + "\" could not be opened"));
}

// Each fixture writes a file that is not a readable store.
struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The folder of
    // the file must exist when it is called.
    void (*make)(const fs::path& file);
    const char* reason;  // part of the reported reason
};

std::string Garbage() {
    std::string bytes;
    // A fixed pattern, so each run tests the same bytes: i = 0, 1, 2 give 0, 138, 25, and the
    // sequence repeats after 251. It does not begin with the text that opens a SQLite file.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    return bytes;
}

const Damage kDamages[] = {
    {"garbage bytes with a log beside them",
     [](const fs::path& f) {
         WriteBytes(f, Garbage());
         // A log beside the store has to move with it under the matching name; left behind, it
         // would lie next to the fresh store.
         WriteBytes(f.string() + "-wal", "not a log either");
     },
     "not a database"},
    {"a truncated store",
     [](const fs::path& f) {
         {
             // The inner block closes the store before the cut, and 3000 rows make the file long
             // enough that half of it loses many pages.
             auto store = SqlitePreferenceStore::Open(f.string(), {});
             for (int i = 0; i < 3000; ++i) store->SetInt("key number " + std::to_string(i), i);
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     ""},
    {"a store cut inside its header",
     [](const fs::path& f) {
         // The temporary store is closed at the end of this statement. A SQLite header takes 100
         // bytes, so 50 leave half of it.
         SqlitePreferenceStore::Open(f.string(), {})->SetInt("Money", 1);
         fs::resize_file(f, 50);
     },
     ""},
    {"another program's database",
     [](const fs::path& f) {
         // A sound database to SQLite itself, so reading it raises no error; the store has to
         // notice that its own table is absent.
         RawSql(f, "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('a', 1.5)");
     },
     "no table \"prefs\""},
    {"a prefs table with other columns",
     [](const fs::path& f) { RawSql(f, "CREATE TABLE prefs (key TEXT, value TEXT, extra BLOB)"); },
     "other columns"},
};

TEST_F(PrefsTest, MovesADamagedFileAsideAndStartsFresh) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Each case gets its own folder, so files moved aside in one are not found by the next.
        TempFolder where;
        const fs::path f = where.path / "prefs.sqlite3";
        damage.make(f);
        // Copied before Open, which moves the file away and puts a fresh store under the same
        // name.
        const std::string original = ReadBytes(f);
        const bool hadLog = fs::exists(f.string() + "-wal");
        const std::string originalLog = hadLog ? ReadBytes(f.string() + "-wal") : "";

        std::vector<std::string> said;
        auto store =
            SqlitePreferenceStore::Open(f.string(), [&](const std::string& m) { said.push_back(m); });
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->All().empty());

        auto aside = AsideFiles(where.path);
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(aside[0]), original);
        if (hadLog) {
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalLog);
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_THAT(said[0], HasSubstr("Preference store \"" + f.string() + "\" could not be read ("));
        EXPECT_THAT(said[0], HasSubstr(damage.reason));
        EXPECT_THAT(said[0],
                    HasSubstr("moved it to \"" + aside[0].string() + "\" and started a fresh store"));

        // The fresh store must be usable, not just empty: a value written now has to be there
        // after reopening, with no further message.
        store->SetInt("Money", 11);
        store.reset();
        said.clear();
        store = SqlitePreferenceStore::Open(f.string(), [&](const std::string& m) { said.push_back(m); });
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Money"), 11);
        EXPECT_TRUE(said.empty());
    }
}

// Rows of the wrong kind: the file is moved aside untouched, every readable row carried into the fresh
// store, and the rows left behind named.
TEST_F(PrefsTest, CarriesTheReadableRowsOfAStoreWithRowsOfTheWrongKind) {
    fs::create_directories(file.parent_path());
    // Wood holds 2 to the power 32, which would turn into 0 if cut to 32 bits; Lotus holds text,
    // Honey a fraction, and one key is a blob. That makes 4 bad rows of 7. Bee1 and Level sit
    // exactly on the limits of int and must be kept.
    RawSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
           "INSERT INTO prefs VALUES ('Money', 5), ('Bee1', -2147483648), ('Wood', 4294967296),"
           " ('Lotus', 'many'), (X'00ff', 3), ('Honey', 2.5), ('Level', 2147483647)");
    const std::string original = ReadBytes(file);

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->All(), (std::vector<std::pair<std::string, int>>{
                                {"Bee1", INT_MIN}, {"Level", INT_MAX}, {"Money", 5}}));
    auto aside = AsideFiles(file.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("holds values of the wrong kind (4 rows)"));
    EXPECT_THAT(messages[0], HasSubstr("moved it to \"" + aside[0].string() +
                                       "\" and started a fresh store with its 3 rows that could be read"));
    // Keys are named as SQL literals, so the blob key inserted as X'00ff' appears with capital
    // digits.
    for (const char* left : {"'Wood'", "'Lotus'", "X'00FF'", "'Honey'"})
        EXPECT_THAT(messages[0], HasSubstr(left));
    EXPECT_THAT(messages[0], testing::Not(HasSubstr("'Money'")));

    // The carried rows are stored, not only read back.
    store.reset();
    messages.clear();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 5);
    EXPECT_EQ(store->All().size(), 3u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrefsTest, NeverOverwritesAnEarlierAsideFile) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, "first damaged file");
    // The store returned here is destroyed at the end of the statement, so its file is free to be
    // overwritten.
    ASSERT_TRUE(Open());
    WriteBytes(file, "second damaged file");
    // A log left by the first store does not belong to the new bytes, and if moved along it would
    // count as a further aside file. remove accepts a missing file.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    ASSERT_TRUE(Open());

    auto aside = AsideFiles(file.parent_path());
    ASSERT_EQ(aside.size(), 2u);
    // Compared in any order, since the names need not sort in the order the files were moved.
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first damaged file", "second damaged file"));
    EXPECT_EQ(messages.size(), 2u);
}

}  // namespace
