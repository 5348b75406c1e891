// Every scenario under tests/scenarios runs headless from a fresh store and passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/HeadlessRunner.h"
#include "support/TempPath.h"

namespace fs = std::filesystem;

namespace {

// Looks at the top folder only, without descending, so scenarios inside subfolders are not picked
// up here.
std::vector<std::string> ScenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(HIVE_SCENARIOS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting keeps the test order the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

class ScenarioFile : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ScenarioFile, PassesFromAFreshStore) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("scenario-file");
    app::Options o;
    o.headless = true;
    o.scenario = (fs::path(HIVE_SCENARIOS_DIR) / GetParam()).string();
    // The store lives in this test's own folder, so no scenario sees preferences written by
    // another.
    o.prefs = (dir / "prefs.sqlite3").string();
    // Stderr is captured around the run so that a failure can show the runner's own message.
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
}

// The folder is listed when the tests are registered, so a new scenario file becomes a test
// without any change here.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioFile, testing::ValuesIn(ScenarioFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             // Test names may hold only letters, digits and underscores, so "a-b"
                             // becomes "a_b". Two files that differ only in such characters would
                             // clash.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A bot's run keeps no more than the last game minute of the recordings made for scenario checks:
// the sounds and log lines of the launch are gone after a few minutes.
TEST(AutoplayRun, KeepsOnlyTheLastMinuteOfTheRecordedSoundsAndLines) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("autoplay-recordings");
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.untilMinutes = 3.5f;
    o.prefs = (dir / "prefs.sqlite3").string();
    size_t sounds = 0;
    bool launchLines = true;
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o, [&](engine::World&, app::RuntimeServices& s) {
        sounds = s.recorded->audio->played.size();
        launchLines = false;
        for (auto& [level, line] : s.recorded->log->Lines())
            launchLines |= line.find("Test Mode") != std::string::npos;
        return 0;
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(launchLines) << "the SDK's start-up lines are still recorded";
    EXPECT_LT(sounds, 150u) << sounds << " sounds recorded, more than the last half minute makes";
}
