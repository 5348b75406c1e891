// The recording log: it keeps every line, while its echo to the terminal folds a line repeated on
// consecutive writes into one count, printed when another line comes, after a second of the
// run's clock, or when the log goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Time.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace {

using engine::LogLevel;

struct Write {
    float at;  // the run's seconds
    LogLevel level;
    const char* line;
};

// Writes each line through the world's log at its time, then ends the log; gives the echo.
std::string Echoed(const std::vector<Write>& writes, std::shared_ptr<platform::RecordingLog> log) {
    platform::HeadlessServices services;
    services.log = log;
    engine::World world(services.Get());
    testing::internal::CaptureStderr();
    for (const Write& w : writes) {
        while (engine::Time::realtimeSinceStartup < w.at)
            world.Step(0.125f);  // exact in binary: the times below are met exactly
        log->Write(w.level, w.line);
    }
    return testing::internal::GetCapturedStderr();
}

TEST(RecordingLog, TheEchoFoldsRepeatedLinesAndTheRecordKeepsEveryOne) {
    struct Case {
        const char* what;
        std::vector<Write> writes;
        std::string echo;  // before the log goes
    };
    const LogLevel I = LogLevel::Info, W = LogLevel::Warning;
    const Case cases[] = {
        {"a line repeated on consecutive frames, then another",
         {{0, I, "a"}, {0.125f, I, "a"}, {0.25f, I, "a"}, {0.375f, I, "a"}, {0.5f, I, "b"}},
         "a\n(the last line repeated 3 times)\nb\n"},
        {"one repetition",
         {{0, I, "a"}, {0.125f, I, "a"}, {0.25f, I, "b"}},
         "a\n(the last line repeated 1 time)\nb\n"},
        {"a flood is counted every second of the run's clock",
         {{0, I, "a"},
          {0.5f, I, "a"},
          {1.0f, I, "a"},
          {1.5f, I, "a"},
          {2.0f, I, "a"},
          {2.5f, I, "a"},
          {2.625f, I, "b"}},
         "a\n(the last line repeated 2 times)\n(the last line repeated 2 times)\n"
         "(the last line repeated 1 time)\nb\n"},
        {"lines that alternate, or differ in level only, are not folded",
         {{0, I, "a"}, {0, I, "b"}, {0, I, "a"}, {0, W, "a"}},
         "a\nb\na\na\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = std::make_shared<platform::RecordingLog>(/*echo=*/true);
        EXPECT_EQ(Echoed(c.writes, log), c.echo);
        auto lines = log->Lines();
        ASSERT_EQ(lines.size(), c.writes.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].first, c.writes[i].level);
            EXPECT_EQ(lines[i].second, c.writes[i].line);
        }
    }
}

TEST(RecordingLog, ACountStillPendingIsPrintedWhenTheLogGoes) {
    auto log = std::make_shared<platform::RecordingLog>(/*echo=*/true);
    std::string echo = Echoed({{0, LogLevel::Info, "a"}, {0.125f, LogLevel::Info, "a"}}, log);
    EXPECT_EQ(echo, "a\n");
    testing::internal::CaptureStderr();
    log.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "(the last line repeated 1 time)\n");
}

TEST(RecordingLog, WithoutTheEchoNothingReachesTheTerminal) {
    std::string echo = Echoed({{0, LogLevel::Info, "a"}, {0, LogLevel::Error, "b"}},
                              std::make_shared<platform::RecordingLog>());
    EXPECT_EQ(echo, "");
}

}  // namespace
