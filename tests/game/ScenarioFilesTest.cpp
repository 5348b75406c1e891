// Runs every scenario under tests/scenarios headless on a fresh store: each must pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts the built game program once for each .json scenario and judges it by its exit code and
// the word "passed" in its output. RunScenario collects both in a ProgramRun, where code stays -1
// if the pipe cannot be opened or the program does not exit normally. The test gives each run its
// own store in a folder named after the process id.
struct ProgramRun {
    int code;
    std::string output;
};

ProgramRun RunScenario(const fs::path& scenario, const fs::path& prefs) {
    // The quotes keep a path with spaces in one argument, and 2>&1 brings error messages into the
    // captured output.
    std::string command = std::string(HIVE_BINARY_DIR) + "/app/hive-island --headless --scenario '" +
                          scenario.string() + "' --prefs '" + prefs.string() + "' 2>&1";
    ProgramRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose returns a wait status, not the exit code; WEXITSTATUS has meaning only after a normal
    // exit.
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(Scenarios, EveryScenarioFilePassesFromAFreshStore) {
    ASSERT_TRUE(fs::exists(std::string(HIVE_BINARY_DIR) + "/app/hive-island")) << "build the hive-island program first";
    fs::path dir = fs::temp_directory_path() / ("hive-game-scenarios-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int ran = 0;
    for (const auto& entry : fs::directory_iterator(HIVE_SCENARIOS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Named after the scenario, so no run sees what another saved.
        fs::path prefs = dir / (entry.path().stem().string() + ".sqlite3");
        ProgramRun run = RunScenario(entry.path(), prefs);
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("passed"), std::string::npos) << run.output;
        ++ran;
    }
    fs::remove_all(dir);
    // Without this, a folder with no scenarios would pass.
    EXPECT_GT(ran, 0);
}
