// The end of a world's SDK: its threads, dispatcher, simulations and values go in one order
// whichever way the run ends, and the next run, in the next world or the same one, starts as the
// first did.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../SdkFixture.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/Review.h"
#include "sdk/Core/SdkState.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/SimulationState.h"
#include "sdk/services/StoreReviewService.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// What went, in the order it went (written from the callback thread too).
struct Ends {
    void Add(std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    }
    std::mutex mutex;
    std::vector<std::string> order;
};
Ends ends;

// A value of the SDK or of the simulations that notes when it goes, and whether a review worker
// was still polling then.
struct Probe {
    std::string name;
    ~Probe() {
        if (!name.empty()) ends.Add(name + (Review::workers() > 0 ? " (a review worker still polling)" : ""));
    }
};
SdkLocal<Probe> sdkProbe;
services::SimulationLocal<Probe> simulationProbe;

// Readies a run to be ended: both probes in place, a review step waited for on a worker thread,
// and a callback on the background thread that is still running when the end begins. The
// callback posts to the dispatcher, which must never run what it posts.
void ArmRun(std::atomic<bool>& started, std::atomic<bool>& posted) {
    sdkProbe->name = "the SDK's values";
    simulationProbe->name = "the simulations";
    MainThreadDispatcher::Instance();
    SdkRuntime::SetRunClock(RunClock::Wall);
    auto knobs = services::StoreReviewService::Get().knobs();
    knobs.requestDuration = 30;
    services::StoreReviewService::Get().SetKnobs(knobs);
    Review::RequestReview();
    ASSERT_EQ(Review::workers(), 1);
    services::SimScheduler::Instance().Deliver(services::CallbackThreadKind::Background,
                                               [&started, &posted, main = MainThreadDispatcher::Main()] {
                                                   started = true;
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                                   main.Post([&posted] { posted = true; });
                                                   ends.Add("the callback");
                                               });
    while (!started) std::this_thread::yield();
}

const std::vector<std::string> kOrder = {"the callback", "the simulations", "the SDK's values"};

TEST(SdkRuntime, AWorldEndsItsSdkThreadsFirstThenTheSimulationsThenTheSdksValues) {
    ends.order.clear();
    std::atomic<bool> started{false}, posted{false};
    {
        World w;
        ArmRun(started, posted);
    }
    EXPECT_EQ(ends.order, kOrder);
    EXPECT_EQ(Review::workers(), 0);
    EXPECT_FALSE(posted);
}

TEST(SdkRuntime, AFreshStartEndsTheRunInTheSameOrderAndTheNextRunStartsClean) {
    ends.order.clear();
    std::atomic<bool> started{false}, posted{false};
    World w;
    ArmRun(started, posted);
    const uint64_t run = SdkState::run();
    SdkRuntime::StartFresh();
    EXPECT_EQ(ends.order, kOrder);
    EXPECT_EQ(SdkState::run(), run + 1);
    // The new run's values start from their initial ones, and the old run's post went nowhere.
    EXPECT_TRUE(sdkProbe->name.empty());
    EXPECT_TRUE(simulationProbe->name.empty());
    w.Frames(3);
    EXPECT_FALSE(posted);
}

// One run of the SDK from its start to a shown rewarded ad, with every outside SDK calling back on
// the background thread; the world ends with a load still in flight. Returns its log.
std::vector<std::string> RunToTheEnd() {
    World w;
    EXPECT_TRUE(services::SimulatedServices::ApplyJson(R"({
        "mediation": {"callbackThread": "background", "adDuration": 2},
        "headerBidding": {"callbackThread": "background"},
        "social": {"callbackThread": "background"}})",
                                                       "threads"));
    int paid = 0;
    EXPECT_TRUE(w.StartAndCreateFormats());
    EXPECT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    EXPECT_TRUE(AdsManager::ShowRewarded([&paid] { ++paid; }));
    w.Advance(3);
    EXPECT_EQ(paid, 1);
    // The next load is under way on the simulations' clock and thread as the world goes.
    w.Frames(1);
    return w.Lines();
}

TEST(SdkRuntime, AnSdkEndedWithItsWorldStartsInTheNextWorldAsInTheFirst) {
    const std::vector<std::string> first = RunToTheEnd();
    ASSERT_FALSE(first.empty());
    for (int k = 0; k < 2; ++k) EXPECT_EQ(RunToTheEnd(), first) << "run " << k + 2;
}

}  // namespace
