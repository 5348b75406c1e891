// A headless run on a full disk (a file-size limit on the process): it warns, lists what is not stored,
// exits 4, and loses nothing it reported stored.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kValues = 200;
using testing::HasSubstr;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs hive-island with args; every file it writes stops growing at limitBytes. Returns the exit status.
int RunLimited(const std::vector<std::string>& args, rlim_t limitBytes, const fs::path& out,
               const fs::path& err) {
    const fs::path binary = fs::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    pid_t child = fork();
    if (child == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(100);
        std::signal(SIGXFSZ, SIG_IGN);  // ignored across exec: writes past the limit fail as on a full disk
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limitBytes;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(101);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(102);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(FullDisk, HeadlessRunWarnsListsUnsavedValuesAndExitsFour) {
    ASSERT_TRUE(fs::exists(fs::path(HIVE_BINARY_DIR) / "app" / "hive-island"));
    std::string name = (fs::temp_directory_path() / "hive-full-XXXXXX").string();
    const fs::path dir = mkdtemp(name.data());
    const fs::path prefs = dir / "prefs.sqlite3";
    platform::SqlitePreferenceStore::Open(prefs.string(), {})->SetInt("Money", 1);

    // Each value is its own commit: the first few fit in the room left, the rest do not.
    nlohmann::json steps = nlohmann::json::array();
    for (int i = 0; i < kValues; ++i) steps.push_back({{"setPrefs", {{"Bee" + std::to_string(i), i + 1}}}});
    std::ofstream(dir / "s.json") << nlohmann::json{{"steps", steps}}.dump();
    // Room for the 32 KiB shared-memory index SQLite makes while it checks the file, and a few commits more.
    const rlim_t room = 40 * 1024;
    int code = RunLimited({"--headless", "--content", std::string(HIVE_FIXTURES_DIR) + "/content", "--scene",
                           "clock", "--prefs", prefs.string(), "--scenario", (dir / "s.json").string(),
                           "--dump-state", "-", "--dump-objects", "Turntable"},
                          room, dir / "out.json", dir / "err.txt");
    const std::string err = ReadAll(dir / "err.txt");
    EXPECT_EQ(code, 4) << err;
    EXPECT_THAT(err, HasSubstr("could not save"));
    EXPECT_THAT(err, HasSubstr("progress not saved"));

    auto dump = nlohmann::json::parse(ReadAll(dir / "out.json"));
    std::set<std::string> unsaved = dump["unsavedPrefs"].get<std::set<std::string>>();
    EXPECT_FALSE(unsaved.empty());
    EXPECT_LT(unsaved.size(), kValues) << "some writes should have fitted";
    EXPECT_EQ(dump["prefs"]["Bee" + std::to_string(kValues - 1)], kValues)
        << "unsaved values still read back";

    // Every value not listed as unsaved is in the file.
    auto store = platform::SqlitePreferenceStore::Open(prefs.string(), {});
    ASSERT_TRUE(store);
    for (int i = 0; i < kValues; ++i) {
        std::string key = "Bee" + std::to_string(i);
        if (unsaved.count(key))
            EXPECT_THAT(err, HasSubstr("\"" + key + "\"")) << "the exit message names it";
        else
            EXPECT_EQ(store->GetInt(key), i + 1) << key;
    }
    store.reset();

    // With room again the same run saves everything and exits 0.
    code = RunLimited({"--headless", "--content", std::string(HIVE_FIXTURES_DIR) + "/content", "--scene",
                       "clock", "--prefs", prefs.string(), "--scenario", (dir / "s.json").string()},
                      RLIM_INFINITY, dir / "out.json", dir / "err.txt");
    EXPECT_EQ(code, 0) << ReadAll(dir / "err.txt");
    EXPECT_EQ(platform::SqlitePreferenceStore::Open(prefs.string(), {})
                  ->GetInt("Bee" + std::to_string(kValues - 1)),
              kValues);
    fs::remove_all(dir);
}
