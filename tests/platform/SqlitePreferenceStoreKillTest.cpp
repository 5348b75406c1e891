// Every write the store acknowledged survives a SIGKILL of the writing process at a random moment, and
// a batch of writes survives whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/store/SqlitePreferenceStore.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;

constexpr int kKeys = 40;

std::string KeyOf(int n) { return "Key" + std::to_string(n % kKeys); }

// The child writes n = first, first + 1, ... to KeyOf(n) and sends n over the pipe once SetInt has returned.
[[noreturn]] void WriteForever(const std::string& path, int first, int ackFd) {
    auto store = SqlitePreferenceStore::Open(path, {});
    if (!store) _exit(2);
    for (int n = first;; ++n) {
        store->SetInt(KeyOf(n), n);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

// Kills and reaps the writer if a failed assertion leaves the round early.
struct Reaper {
    pid_t pid;
    ~Reaper() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(PrefsKillTest, AcknowledgedWritesSurviveSigkill) {
    const testing_support::TempPath folder = testing_support::TempPath::Folder("kill");
    const std::string path = (folder / "prefs.sqlite3").string();
    std::mt19937 random(std::random_device{}());

    int next = 1;  // the first value of the next round; rounds continue on the same file
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(path, next, fds[1]);
        }
        close(fds[1]);
        Reaper reaper{child};

        // Let some writes through so that every key has been written, then kill after a random pause.
        int acked = 0, n;
        while (acked < next + 2 * kKeys && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            acked = n;
        ASSERT_GE(acked, next + 2 * kKeys) << "the writer stopped early";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 50000)(random)));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe were written before the kill; read them all.
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reaper.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own: " << status;

        // Each key holds its last acknowledged value, or the value of the one write in flight at the kill.
        std::vector<std::string> messages;
        auto store = SqlitePreferenceStore::Open(path, [&](const std::string& m) { messages.push_back(m); });
        ASSERT_TRUE(store);
        EXPECT_TRUE(messages.empty());
        for (int k = 0; k < kKeys; ++k) {
            int lastAcked = acked - ((acked - k) % kKeys + kKeys) % kKeys;
            int inFlight = acked + 1;
            int stored = store->GetInt(KeyOf(k), -1);
            if (!(KeyOf(inFlight) == KeyOf(k) && stored == inFlight)) {
                EXPECT_EQ(stored, lastAcked) << KeyOf(k) << " after " << acked << " acknowledged writes";
            }
        }
        next = acked + 2;  // past the write in flight, so every value stays unique to one write
    }
}

// The child writes n to every key in one batch, for n = 1, 2, ..., and sends n once the batch has ended.
[[noreturn]] void WriteBatchesForever(const std::string& path, int ackFd) {
    auto store = SqlitePreferenceStore::Open(path, {});
    if (!store) _exit(2);
    for (int n = 1;; ++n) {
        store->BeginBatch();
        for (int k = 0; k < kKeys; ++k) store->SetInt(KeyOf(k), n);
        store->EndBatch();
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

TEST(PrefsKillTest, ABatchSurvivesSigkillWholeOrNotAtAll) {
    std::string name = (fs::temp_directory_path() / "hive-kill-XXXXXX").string();
    const fs::path folder = mkdtemp(name.data());
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = (folder / ("prefs" + std::to_string(round) + ".sqlite3")).string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteBatchesForever(path, fds[1]);
        }
        close(fds[1]);
        Reaper reaper{child};
        int acked = 0, n;
        while (acked < 3 && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
        ASSERT_GE(acked, 3) << "the writer stopped early";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 50000)(random)));
        kill(child, SIGKILL);
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
        close(fds[0]);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        reaper.pid = 0;

        auto store = SqlitePreferenceStore::Open(path, {});
        ASSERT_TRUE(store);
        int first = store->GetInt(KeyOf(0), -1);
        EXPECT_TRUE(first == acked || first == acked + 1) << first << " after " << acked << " batches";
        for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store->GetInt(KeyOf(k), -1), first) << KeyOf(k);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
