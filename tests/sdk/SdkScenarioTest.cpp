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

namespace {

struct HeadlessRun {
    int status = -1;
    std::string output;
};

// Runs the headless game with these arguments on a fresh preference store.
HeadlessRun Headless(const std::string& arguments) {
    const std::filesystem::path binary = std::filesystem::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    EXPECT_TRUE(std::filesystem::exists(binary)) << "build hive-island first: " << binary;
    // One store per test and process: ctest runs these side by side, as do concurrent builds.
    const auto prefs = std::filesystem::temp_directory_path() /
                       ("hive-sdk-scenario-" + std::to_string(getpid()) + "-" +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3");
    std::filesystem::remove(prefs);
    std::string command =
        binary.string() + " --headless " + arguments + " --prefs " + prefs.string() + " 2>&1";
    HeadlessRun run;
    struct Remove {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove(path); }
    } cleanup{prefs};
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) run.output.append(buffer.data(), n);
    run.status = pclose(pipe.release());
    return run;
}

std::string Scenario(const std::string& name) {
    return std::string(HIVE_CONTENT_DIR) + "/../tests/sdk/scenarios/" + name;
}

TEST(SdkScenario, TheHeadlessGameDrivesTheSdkThroughItsScenario) {
    HeadlessRun run = Headless("--scenario " + Scenario("sdk-ads.json"));
    EXPECT_EQ(run.status, 0) << run.output;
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
    const auto knobs =
        std::filesystem::temp_directory_path() / ("hive-sdk-cli-knobs-" + std::to_string(getpid()) + ".json");
    std::ofstream(knobs) << R"({"mediatedNetwork": {"present": false}})";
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
