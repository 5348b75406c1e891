// The review prompt on the wall clock (a window to play in): worker threads poll its steps while
// the frames go on, log through the run's log without entering its world, and stop when the run
// ends. Frames run at the pace of the clock here.
#include <chrono>
#include <thread>

#include "../SdkFixture.h"
#include "sdk/Core/Review.h"
#include "sdk/services/StoreReviewService.h"

using namespace sdk;
using namespace sdk_test;

namespace {

services::StoreReviewService& Store() { return services::StoreReviewService::Get(); }

void SetStore(float request, float launch) {
    auto k = Store().knobs();
    k.requestDuration = request;
    k.launchDuration = launch;
    Store().SetKnobs(k);
}

void PacedFrame(engine::World& world) {
    world.Step(kFrame);
    std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
}

const std::string kWaitingForRequest = Info("Waiting for review flow operation to finish");

TEST(Review, OnTheWallClockAWorkerPollsEachStepWhileTheFramesGoOn) {
    World w;
    SdkRuntime::SetRunClock(RunClock::Wall);
    SetStore(1.0f, 0.1f);
    Review::RequestReview();
    EXPECT_EQ(Review::workers(), 1);
    const int framesBefore = engine::Time::frameCount;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Review::isWorking() && std::chrono::steady_clock::now() < limit) PacedFrame(w.world);
    ASSERT_FALSE(Review::isWorking());
    // Polled more than once during the second the step took, and the frame loop never waited.
    EXPECT_GE(w.Count(kWaitingForRequest), 2);
    EXPECT_TRUE(w.Has(Info("Waiting for launch flow operation to finish")));
    EXPECT_EQ(Store().dialogsShown(), 1);
    EXPECT_GE(engine::Time::frameCount - framesBefore, 50);
}

TEST(Review, TheEndOfItsRunStopsAWorkerAndNoLineComesAfter) {
    struct Case {
        const char* end;
        bool freshStart;  // else the world itself ends
    };
    for (const Case& c : {Case{"the world ends", false}, Case{"a fresh start of the SDK", true}}) {
        SCOPED_TRACE(c.end);
        platform::HeadlessServices services(HIVE_SDK_TEST_CONTENT);
        auto world = std::make_unique<engine::World>(services.Get());
        SdkRuntime::SetRunClock(RunClock::Wall);
        SetStore(30, 30);
        Review::RequestReview();
        for (int i = 0; i < 3; ++i) PacedFrame(*world);
        ASSERT_EQ(Review::workers(), 1);
        if (c.freshStart)
            SdkRuntime::StartFresh();
        else
            world.reset();  // must not hang or touch the gone world
        EXPECT_EQ(Review::workers(), 0);
        const size_t lines = services.log->Lines().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * Review::kPollMilliseconds));
        EXPECT_EQ(services.log->Lines().size(), lines) << "a line came after the run's end";
        EXPECT_GE(lines, 1u);
    }
}

}  // namespace
