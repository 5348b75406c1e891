// Scenario sequences: every folder under tests/scenarios holds runs of the program that share one
// store, in file-name order (a restart is the next run), starting from a fresh store; each run
// must pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "support/TempPath.h"

namespace fs = std::filesystem;

namespace {

// Each direct subfolder is one sequence and becomes one test; plain files beside them are passed
// over.
std::vector<std::string> Sequences() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(HIVE_SCENARIOS_DIR))
        if (entry.is_directory()) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> Runs(const std::string& sequence) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(fs::path(HIVE_SCENARIOS_DIR) / sequence))
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    // The sort decides the order of the restarts. It compares names as text, so "10.json" would
    // run before "2.json"; numbers need leading zeros.
    std::sort(out.begin(), out.end());
    return out;
}

class ScenarioSequence : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ScenarioSequence, EveryRunPassesOnTheStoreTheRunBeforeLeft) {
    // Created once, outside the loop: every run opens the same store file, and that file is all
    // that carries over from one run to the next.
    const testing_support::TempPath dir = testing_support::TempPath::Folder("scenario-sequence");
    std::vector<fs::path> runs = Runs(GetParam());
    // Stops an empty folder or a lone run from passing without ever testing a restart.
    ASSERT_GE(runs.size(), 2u) << "a sequence is at least a run and a restart";
    for (const fs::path& run : runs) {
        // Adds the run's file name to any failure, since the test name gives only the folder.
        SCOPED_TRACE(run.filename().string());
        app::Options o;
        o.headless = true;
        o.scenario = run.string();
        o.prefs = (dir / "prefs.sqlite3").string();
        testing::internal::CaptureStderr();
        int code = app::RunHeadless(o);
        std::string err = testing::internal::GetCapturedStderr();
        // Ends the sequence at the first failing run, because later runs build on the store it
        // should have left.
        ASSERT_EQ(code, 0) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioSequence, testing::ValuesIn(Sequences()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // Replaces characters that a test name may not contain, so folder
                             // names must still differ after the change.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
