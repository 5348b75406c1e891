// The SDK logger: prefixes, engine channels and level filtering read on every call.
#include <filesystem>

#include "SdkFixture.h"
#include "sdk/Core/TidewellLogger.h"
#include "support/TempPath.h"

using namespace sdk;
using sdk_test::World;

namespace {

// Checks which messages pass the SDK logger at each level, and on which engine channel they
// arrive. A table row pairs a level with the calls it lets through; the expected lines are built
// from that row and compared with the whole captured log, so an extra, missing or misplaced line
// fails. The level is held by TidewellSettings, not by the logger, and tests set it after creating
// their World.
struct LevelCase {
    LogLevel level;
    bool error, warn, info, debug;
};

TEST(TidewellLogger, WritesOnlyMessagesAtOrAboveTheLevelWithTheirPrefixesAndChannels) {
    const LevelCase cases[] = {
        {LogLevel::None, false, false, false, false},  {LogLevel::Error, true, false, false, false},
        {LogLevel::Warning, true, true, false, false}, {LogLevel::Info, true, true, true, false},
        {LogLevel::Debug, true, true, true, true},
    };
    for (const LevelCase& c : cases) {
        World w;
        TidewellSettings::SetLogLevel(c.level);
        TidewellLogger::Error("e");
        TidewellLogger::Warn("w");
        TidewellLogger::Info("i");
        TidewellLogger::Debug("d");
        std::vector<std::pair<engine::LogLevel, std::string>> expected;
        if (c.error) expected.push_back({engine::LogLevel::Error, "[TIDEWELL][ERROR] e"});
        if (c.warn) expected.push_back({engine::LogLevel::Warning, "[TIDEWELL][WARN] w"});
        if (c.info) expected.push_back({engine::LogLevel::Info, "[TIDEWELL][INFO] i"});
        if (c.debug) expected.push_back({engine::LogLevel::Info, "[TIDEWELL][DEBUG] d"});
        EXPECT_EQ(w.services.log->Lines(), expected) << "level " << LogLevelName(c.level);
    }
}

TEST(TidewellLogger, ALevelChangeAppliesToTheNextMessage) {
    World w;
    TidewellSettings::SetLogLevel(LogLevel::Warning);
    TidewellLogger::Info("dropped");
    // Raising the level does not bring back the message dropped before.
    TidewellSettings::SetLogLevel(LogLevel::Info);
    TidewellLogger::Info("kept");
    EXPECT_EQ(w.Lines(), std::vector<std::string>{"[TIDEWELL][INFO] kept"});
}

TEST(TidewellLogger, AnObjectIsWrittenThroughItsTextForm) {
    World w;
    TidewellLogger::Error(42);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{"[TIDEWELL][ERROR] 42"});
}

TEST(TidewellLogger, WithoutSettingsTheLevelIsWarningAndTheSearchErrorShowsOnce) {
    const testing_support::TempPath empty("sdk-no-settings");
    // The folder exists but holds no settings, so the search runs and finds nothing.
    std::filesystem::create_directories(empty / "sdk");
    World w(empty.string());
    TidewellLogger::Info("dropped");
    TidewellLogger::Warn("kept");
    TidewellLogger::Warn("kept again");
    // Three calls need the level, yet the two search lines appear once and ahead of the first
    // warning. The missing Info line shows that the fallback level is Warning.
    EXPECT_EQ(w.Lines(),
              (std::vector<std::string>{
                  "NOT found, search all",
                  "Found 0 or multiple TidewellSettingss in Resources folder. There should only be one.",
                  "[TIDEWELL][WARN] kept", "[TIDEWELL][WARN] kept again"}));
}

}  // namespace
