// End to end: the headless game runs the SDK scenarios (start, both full-screen formats, failed
// loads, the network's reward faults) and takes its knobs from the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TempPath.h"

namespace {

// Runs the built game as a child process and judges it from outside, by its exit status and by
// text in its output. Each test passes one argument string to Headless, which adds a preference
// store of its own, reads the pipe to its end and returns status and text together. Scenario only
// builds the path of a scenario file, and the scenario's own checks run inside the child.
struct HeadlessRun {
    // Stays at -1 when the process could not be started, so a test expecting 0 fails instead of
    // passing on an empty run.
    int status = -1;
    std::string output;
};

// Runs the headless game with these arguments on a fresh preference store.
HeadlessRun Headless(const std::string& arguments) {
    const std::filesystem::path binary = std::filesystem::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The run goes
    // on and then fails on its status too.
    EXPECT_TRUE(std::filesystem::exists(binary)) << "build hive-island first: " << binary;
    const testing_support::TempPath store = testing_support::TempPath::Folder("sdk-scenario");
    // Folding the error stream into standard output matters because popen captures standard output
    // alone.
    std::string command = binary.string() + " --headless " + arguments + " --prefs " +
                          (store / "prefs.sqlite3").string() + " 2>&1";
    HeadlessRun run;
    // The deleter closes the pipe if appending to the output throws; on the normal path the
    // pointer is released first.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) run.output.append(buffer.data(), n);
    // Released so that the deleter does not close the pipe a second time. The result is a wait
    // status, not the bare exit code: an exit with 1 reads as 256 on Linux, and 0 means a normal
    // exit with code 0.
    run.status = pclose(pipe.release());
    return run;
}

std::string Scenario(const std::string& name) {
    return std::string(HIVE_CONTENT_DIR) + "/../tests/sdk/scenarios/" + name;
}

TEST(SdkScenario, TheHeadlessGameDrivesTheSdkThroughItsScenario) {
    HeadlessRun run = Headless("--scenario " + Scenario("sdk-ads.json"));
    EXPECT_EQ(run.status, 0) << run.output;
    // Each search starts at the beginning of the output, so presence is checked but not order.
    for (const char* text : {"[TIDEWELL][INFO] Show Interstitial", "[TIDEWELL][INFO] Show Rewarded",
                             "[TIDEWELL][INFO] Interstitial ad is not loaded yet", "sdk-ads.json: passed"})
        EXPECT_NE(run.output.find(text), std::string::npos) << text;
}

TEST(SdkScenario, TheSdkPaysEachReportedRewardOnceWhateverTheNetworksOrder) {
    HeadlessRun run = Headless("--scenario " + Scenario("sdk-rewards.json"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("sdk-rewards.json: passed"), std::string::npos) << run.output;
}

TEST(SdkScenario, KnobsFromTheCommandLineAreInForceBeforeTheSdkStarts) {
    const testing_support::TempPath knobs("sdk-cli-knobs.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(knobs.path()) << R"({"mediatedNetwork": {"present": false}})";
    HeadlessRun run = Headless("--scene demo --seconds 0.1 --sdk-knobs " + knobs.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("java.lang.ClassNotFoundException"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[FIX] Setting HyBid skip offset"), std::string::npos) << run.output;
}

}  // namespace

TEST(SdkScenario, TheAudioAdFollowsEveryOtherClosedInterstitialAndKeepsAMissedTurn) {
    HeadlessRun run = Headless("--scenario " + Scenario("sdk-audio.json"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("sdk-audio.json: passed"), std::string::npos) << run.output;
}

TEST(SdkScenario, TheReviewPromptPollsItsStepsInStepWithTheFrames) {
    HeadlessRun run = Headless("--scenario " + Scenario("sdk-review.json"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("sdk-review.json: passed"), std::string::npos) << run.output;
}
