// The recording log read while another thread writes to it, as a test reads the lines of a run
// whose review worker is still polling.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/headless/HeadlessServices.h"

namespace {

TEST(RecordingLogThreads, ItsLinesAreACopyTakenUnderItsLock) {
    platform::RecordingLog log;
    constexpr size_t kLines = 5000;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (size_t i = 0; i < kLines; ++i) log.Write(engine::LogLevel::Info, "line " + std::to_string(i));
        writing = false;
    });
    size_t seen = 0;
    while (writing) {
        auto lines = log.Lines();
        ASSERT_GE(lines.size(), seen);
        seen = lines.size();
        if (!lines.empty()) {
            EXPECT_EQ(lines.back().second, "line " + std::to_string(lines.size() - 1));
        }
    }
    writer.join();
    EXPECT_EQ(log.Lines().size(), kLines);
}

}  // namespace
