// End to end: the headless game runs the SDK scenario (start, both full-screen formats, failed
// loads) and the log carries the SDK's texts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

TEST(SdkScenario, TheHeadlessGameDrivesTheSdkThroughItsScenario) {
    const std::filesystem::path binary = std::filesystem::path(HIVE_BINARY_DIR) / "app" / "hive-island";
    ASSERT_TRUE(std::filesystem::exists(binary)) << "build hive-island first: " << binary;
    const std::string scenario = std::string(HIVE_CONTENT_DIR) + "/../tests/sdk/scenarios/sdk-ads.json";
    const auto prefs = std::filesystem::temp_directory_path() / "hive-sdk-scenario.sqlite3";
    std::filesystem::remove(prefs);
    std::string command =
        binary.string() + " --headless --scenario " + scenario + " --prefs " + prefs.string() + " 2>&1";
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) output.append(buffer.data(), n);
    int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << output;
    for (const char* text : {"[TIDEWELL][INFO] Show Interstitial", "[TIDEWELL][INFO] Show Rewarded",
                             "[TIDEWELL][INFO] Interstitial ad is not loaded yet", "sdk-ads.json: passed"})
        EXPECT_NE(output.find(text), std::string::npos) << text;
}

}  // namespace
