// Several games in one process on several threads give the state a separate process gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

    const std::filesystem::path binary = std::filesystem::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    for (int k = 0; k < o.runs; ++k) {
        SCOPED_TRACE(k);
        // Run k's seed and dump path come from the shared options: seed 11 becomes 11 to 18 over
        // the eight runs.
        const app::Options run = app::OptionsOfRun(o, k);
        EXPECT_EQ(run.seed, 11u + static_cast<unsigned>(k));
        const auto alone = folder.path() / ("alone.json." + std::to_string(k));
        const std::string command = binary.string() + " --headless --seed " + std::to_string(run.seed) +
                                    " --scenario " + scenario + " --prefs " +
                                    (folder.path() / ("alone." + std::to_string(k))).string() +
                                    " --dump-state " + alone.string() + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string together = Read(run.dumpState);
        // Read gives empty text for a file it cannot open, so without this check two missing dumps
        // would compare equal.
        ASSERT_FALSE(together.empty());
        // Compared inside EXPECT_TRUE so that a mismatch prints the run number and not both dumps.
        EXPECT_TRUE(together == Read(alone)) << "run " << k << " differs from its separate process";
    }
}
