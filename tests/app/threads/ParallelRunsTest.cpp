// Several games in one process on several threads give the state a separate process gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ParallelRuns.h"
#include "support/TempPath.h"

namespace {

// Runs one scenario eight times inside this process, then once more per run as a child process
// with the same seed, and compares the state dumps as raw bytes. Every output goes to a temporary
// folder, under names that keep the two sides apart.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ParallelRuns, EightGamesOnEightThreadsDumpWhatEightProcessesDump) {
    testing_support::TempPath folder("parallel-runs");
    std::filesystem::create_directories(folder.path());
    const std::string scenario = std::string(HIVE_SCENARIOS_DIR) + "/first-worker-bee.json";
    app::Options o;
    o.headless = true;
    o.runs = 8;
    o.seed = 11;
    o.scenario = scenario;
    o.prefs = (folder.path() / "together").string();
    o.dumpState = (folder.path() / "together.json").string();
    ASSERT_EQ(app::RunHeadlessInParallel(o), 0);

    // The separate processes run side by side, each waited for on a thread of its own.
    const std::filesystem::path binary = std::filesystem::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    std::vector<std::string> commands;
    std::vector<std::future<int>> exits;
    for (int k = 0; k < o.runs; ++k) {
        const app::Options run = app::OptionsOfRun(o, k);
        EXPECT_EQ(run.seed, 11u + static_cast<unsigned>(k));
        commands.push_back(binary.string() + " --headless --seed " + std::to_string(run.seed) +
                           " --scenario " + scenario + " --prefs " +
                           (folder.path() / ("alone." + std::to_string(k))).string() + " --dump-state " +
                           (folder.path() / ("alone.json." + std::to_string(k))).string() + " 2>/dev/null");
    }
    for (const std::string& command : commands) {
        exits.push_back(std::async(std::launch::async, [&command] { return std::system(command.c_str()); }));
    }
    for (int k = 0; k < o.runs; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(exits[static_cast<std::size_t>(k)].get(), 0) << commands[static_cast<std::size_t>(k)];
        const std::string together = Read(app::OptionsOfRun(o, k).dumpState);
        ASSERT_FALSE(together.empty());
        EXPECT_TRUE(together == Read(folder.path() / ("alone.json." + std::to_string(k))))
            << "run " << k << " differs from its separate process";
    }
}
