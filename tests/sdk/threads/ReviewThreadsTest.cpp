// The review prompt: its two steps waited for by polling workers while frames go on, refused
// overlapping requests, failed steps logged by their error code's name. Frames run at the pace
// of the clock here, since the workers poll in real time.
#include <chrono>
#include <thread>

#include "../SdkFixture.h"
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

// Frames paced by the clock until the review is over; false when it is not within the limit.
bool RunReviewToItsEnd(World& w, float limitSeconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limitSeconds);
    while (Review::isWorking() && std::chrono::steady_clock::now() < until) {
        w.world.Step(kFrame);
        std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
    }
    return !Review::isWorking();
}

const std::string kWaitingForRequest = Info("Waiting for review flow operation to finish");
const std::string kWaitingForLaunch = Info("Waiting for launch flow operation to finish");

TEST(Review, ASecondRequestWhileOneRunsIsRefusedAndAFinishedOneAllowsTheNext) {
    World w;
    SetStore(0.1f, 0.1f);
    Review::RequestReview();
    Review::RequestReview();
    EXPECT_EQ(w.Count(Warn("Review is already working")), 1);
    ASSERT_TRUE(RunReviewToItsEnd(w));
    EXPECT_EQ(Store().calls().Count("RequestReviewFlow"), 1);
    EXPECT_EQ(Store().dialogsShown(), 1);
    Review::RequestReview();
    EXPECT_TRUE(Review::isWorking());
    ASSERT_TRUE(RunReviewToItsEnd(w));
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
        ASSERT_TRUE(RunReviewToItsEnd(w));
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

TEST(Review, AStepOfOneSecondIsPolledAboutFiveTimesWhileFramesGoOn) {
    World w;
    SetStore(1.0f, 0.1f);
    Review::RequestReview();
    int framesBefore = engine::Time::frameCount;
    ASSERT_TRUE(RunReviewToItsEnd(w));
    EXPECT_GE(w.Count(kWaitingForRequest), 4);
    EXPECT_LE(w.Count(kWaitingForRequest), 7);
    EXPECT_GE(w.Count(kWaitingForLaunch), 1);
    EXPECT_LE(w.Count(kWaitingForLaunch), 2);
    EXPECT_GE(engine::Time::frameCount - framesBefore, 60);  // the frame loop never waited
}

TEST(Review, AWorldEndingDuringAReviewStopsItsWorker) {
    auto w = std::make_unique<World>();
    SetStore(30, 30);
    Review::RequestReview();
    w->Frames(3);
    w.reset();  // must not hang or touch the gone world
    SUCCEED();
}

}  // namespace
