// FramePoller, the review prompt's wait in the browser build: a look at the step when the wait
// starts and then once per period of the clock, however many frames ask; each look that finds the
// step pending logs the message, and the first that finds it done finishes the wait.
#include <chrono>

#include "SdkFixture.h"
#include "sdk/Core/FramePoller.h"

using namespace sdk;
using namespace std::chrono_literals;

TEST(FramePoller, LooksOncePerPeriodLoggingWhilePendingAndFinishesAtTheFirstLookThatFindsItDone) {
    sdk_test::World w;
    auto now = std::chrono::steady_clock::time_point{} + 10s;
    bool done = false;
    FramePoller poller([&] { return done; }, "waiting", LogLevel::Info, 200ms, [&] { return now; });
    const std::string line = sdk_test::Info("waiting");
    EXPECT_EQ(w.Count(line), 1) << "the first look is at the start";

    // Frames every 16 ms for 0.5 s: looks at 0.2 s and 0.4 s only.
    for (int frame = 0; frame < 31; ++frame) {
        now += 16ms;
        EXPECT_FALSE(poller.finished());
    }
    EXPECT_EQ(w.Count(line), 3);

    // Done between looks: still waiting until the look at 0.6 s, which logs nothing.
    done = true;
    now += 50ms;  // 0.546 s
    EXPECT_FALSE(poller.finished());
    now += 60ms;  // 0.606 s
    EXPECT_TRUE(poller.finished());
    EXPECT_EQ(w.Count(line), 3);

    // A long frame catches up one look per period missed while pending, as the worker would.
    done = false;
    FramePoller slow([&] { return done; }, "slow", LogLevel::Info, 200ms, [&] { return now; });
    now += 650ms;
    EXPECT_FALSE(slow.finished());
    EXPECT_EQ(w.Count(sdk_test::Info("slow")), 4);

    // Below the Info level nothing is logged, and the looks go on.
    FramePoller quiet([&] { return done; }, "quiet", LogLevel::Warning, 200ms, [&] { return now; });
    now += 200ms;
    done = true;
    EXPECT_TRUE(quiet.finished());
    EXPECT_EQ(w.Count(sdk_test::Info("quiet")), 0);
}
