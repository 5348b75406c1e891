// The review prompt on the run's own clock (headless runs): its two steps polled in step with the
// frames, overlapping requests refused, failed steps logged by their error code's name. The wall
// clock's worker threads are tested in threads/ReviewThreadsTest.cpp.
#include <chrono>
#include <thread>

#include "SdkFixture.h"
#include "sdk/Core/Review.h"
#include "sdk/services/StoreReviewService.h"

using namespace sdk;
using namespace sdk_test;
using services::ReviewErrorCode;

namespace {

services::StoreReviewService& Store() { return services::StoreReviewService::Get(); }

void SetStore(float request, float launch, ReviewErrorCode requestError = ReviewErrorCode::NoError,
              ReviewErrorCode launchError = ReviewErrorCode::NoError) {
    auto k = Store().knobs();
    k.requestDuration = request;
    k.launchDuration = launch;
    k.requestError = requestError;
    k.launchError = launchError;
    Store().SetKnobs(k);
}

const std::string kWaitingForRequest = Info("Waiting for review flow operation to finish");
const std::string kWaitingForLaunch = Info("Waiting for launch flow operation to finish");

// The frames at which each waiting line was written, counted from the request's frame, over the
// given seconds of frames of this length.
struct Polls {
    std::vector<int> request, launch;
};
Polls PollFrames(World& w, float frameTime, float seconds) {
    Polls polls;
    size_t seen = 0;
    for (int f = 0; f < static_cast<int>(seconds / frameTime + 0.5f); ++f) {
        if (f > 0) w.world.Step(frameTime);
        auto lines = w.Lines();
        for (; seen < lines.size(); ++seen) {
            if (lines[seen] == kWaitingForRequest) polls.request.push_back(f);
            if (lines[seen] == kWaitingForLaunch) polls.launch.push_back(f);
        }
    }
    return polls;
}

TEST(Review, OnTheRunsClockEachStepIsPolledEveryTwoHundredMillisecondsOfFrameTime) {
    struct Case {
        float frameTime;
        std::vector<int> request, launch;  // frames of the waiting lines
    };
    // A request of 1 s: polls at 0, 0.2 ... 0.8 s, found done at 1 s; then a launch of 0.5 s:
    // polls at 1.0, 1.2 and 1.4 s, found done at 1.6 s.
    const Case cases[] = {
        {1.0f / 60, {0, 12, 24, 36, 48}, {60, 72, 84}},
        {1.0f / 30, {0, 6, 12, 18, 24}, {30, 36, 42}},
        {0.05f, {0, 4, 8, 12, 16}, {20, 24, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        World w;
        SetStore(1.0f, 0.5f);
        w.world.Step(c.frameTime);
        Review::RequestReview();
        // A slow machine changes nothing: the polls follow frame time, not the wall clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Polls polls = PollFrames(w, c.frameTime, 2);
        EXPECT_EQ(polls.request, c.request);
        EXPECT_EQ(polls.launch, c.launch);
        EXPECT_FALSE(Review::isWorking());
        EXPECT_EQ(Store().dialogsShown(), 1);
        EXPECT_EQ(Review::workers(), 0) << "no thread polls on the run's clock";
    }
}

TEST(Review, ASecondRequestWhileOneRunsIsRefusedAndAFinishedOneAllowsTheNext) {
    World w;
    SetStore(0.5f, 1.0f);
    Review::RequestReview();
    Review::RequestReview();
    EXPECT_EQ(w.Count(Warn("Review is already working")), 1);
    w.Advance(1.5f);
    EXPECT_TRUE(Review::isWorking());
    w.Advance(0.2f);  // the launch is found done at the poll of 1.6 s
    EXPECT_FALSE(Review::isWorking());
    EXPECT_EQ(Store().calls().Count("RequestReviewFlow"), 1);
    EXPECT_EQ(Store().dialogsShown(), 1);
    w.Advance(1.3f);
    Review::RequestReview();  // 3 s after the first: accepted
    EXPECT_TRUE(Review::isWorking());
    EXPECT_EQ(Store().calls().Count("RequestReviewFlow"), 2);
    EXPECT_EQ(w.Count(Warn("Review is already working")), 1);
}

TEST(Review, AFailedStepLogsItsErrorCodesNameAndEndsTheAttempt) {
    struct Case {
        ReviewErrorCode requestError, launchError;
        const char* logged;  // nothing for a clean attempt
        int launches;
    };
    const Case cases[] = {
        {ReviewErrorCode::NoError, ReviewErrorCode::NoError, nullptr, 1},
        {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, "PlayStoreNotFound", 0},
        {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, "ErrorRequestingFlow", 0},
        {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow", 1},
        {ReviewErrorCode::NoError, ReviewErrorCode::InvalidRequest, "InvalidRequest", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged ? c.logged : "no error");
        World w;
        SetStore(0.1f, 0.1f, c.requestError, c.launchError);
        Review::RequestReview();
        ASSERT_TRUE(w.RunUntil([] { return !Review::isWorking(); }, 2));
        EXPECT_EQ(Store().calls().Count("LaunchReviewFlow"), c.launches);
        int errors = 0;
        for (auto& [level, line] : w.services.log->Lines()) errors += level == engine::LogLevel::Error;
        EXPECT_EQ(errors, c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(w.Has(Error(c.logged)));
        }
        EXPECT_EQ(Store().dialogsShown(), c.logged ? 0 : 1);
    }
}

}  // namespace
