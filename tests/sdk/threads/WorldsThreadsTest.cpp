// Two worlds on two threads, each running the SDK at once: neither sees the other's start-up,
// formats, knobs, records, consent or dispatcher.
#include <barrier>
#include <memory>
#include <mutex>
#include <thread>

#include "../SdkFixture.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SingularAdDataSender.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/SimulatedServices.h"

using namespace sdk;
using namespace sdk_test;

namespace {

struct Outcome {
    bool started = false, shown = false, mainThread = false;
    int initializeCalls = 0, interstitialShows = 0, maxStartLines = 0, interstitialReports = 0;
    std::vector<double> revenues;
    std::string consent;
    const void* mediation = nullptr;
};

// The engine's input and its tween registry are still process-wide: the worlds take turns at
// creating, stepping and ending, and run everything else, their SDK and its threads, at once.
std::mutex engineTurn;

// One whole run: start, show an interstitial, read back what this world recorded.
void RunSdk(const std::string& knobs, double revenue, const std::string& consent, std::barrier<>& sync,
            Outcome& out) {
    std::unique_ptr<World> world;
    {
        std::lock_guard turn(engineTurn);
        world = std::make_unique<World>();
    }
    World& w = *world;
    auto until = [&](auto condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !condition(); ++i) {
            std::lock_guard turn(engineTurn);
            w.world.Step(kFrame);
        }
        return condition();
    };
    out.mediation = &services::MediationSdk::Get();
    services::SimulatedServices::ApplyJson(knobs, "worlds");
    auto mediation = w.max().knobs();
    mediation.revenue = revenue;
    w.max().SetKnobs(mediation);
    sync.arrive_and_wait();  // both worlds exist before either starts its SDK
    Privacy::CCPA_STRING = consent;
    bool created = false;
    AdsManager::OnInitialized.Add([&created] { created = true; });
    SdkRuntime::AfterFirstScene();
    out.started = until([&] { return created; }, 30);
    if (out.started && until([] { return AdsManager::IsInterstitialReady(); }, 60)) {
        until([] { return false; }, 30);  // the interstitial interval
        out.shown = AdsManager::ShowInterstitial();
        until([] { return false; }, 5);
    }
    sync.arrive_and_wait();  // both have run before either reads back
    out.mainThread = MainThreadDispatcher::IsMainThread();
    out.initializeCalls = w.max().calls().Count("InitializeSdk");
    out.interstitialShows = w.max().calls().Count("ShowInterstitial");
    out.maxStartLines = w.Count(Info("Initializing MaxSDK"));
    out.interstitialReports = SingularAdDataSender::IS_COUNT;
    for (auto& r : services::AttributionSdk::Revenues()) out.revenues.push_back(r.revenue);
    out.consent = Privacy::CCPA_STRING;
    sync.arrive_and_wait();  // neither world ends while the other still reads
    std::lock_guard turn(engineTurn);
    world.reset();
}

TEST(WorldsThreads, TwoWorldsOnTwoThreadsEachRunTheirOwnSdk) {
    std::barrier<> sync(2);
    Outcome a, b;
    std::thread first(RunSdk, R"({"mediation": {"callbackThread": "background", "seed": 3}})", 0.25, "1YNN",
                      std::ref(sync), std::ref(a));
    std::thread second(RunSdk, R"({"mediation": {"callbackThread": "main", "seed": 9}})", 0.5, "1NYN",
                       std::ref(sync), std::ref(b));
    first.join();
    second.join();
    EXPECT_NE(a.mediation, b.mediation);
    for (const auto* o : {&a, &b}) {
        SCOPED_TRACE(o == &a ? "first" : "second");
        EXPECT_TRUE(o->started);
        EXPECT_TRUE(o->shown);
        EXPECT_TRUE(o->mainThread) << "each thread is its own world's main thread";
        EXPECT_EQ(o->initializeCalls, 1);
        EXPECT_EQ(o->interstitialShows, 1);
        EXPECT_EQ(o->maxStartLines, 1);
        EXPECT_EQ(o->interstitialReports, 1);
        ASSERT_FALSE(o->revenues.empty());
    }
    for (double r : a.revenues) EXPECT_EQ(r, 0.25);
    for (double r : b.revenues) EXPECT_EQ(r, 0.5);
    EXPECT_EQ(a.consent, "1YNN");
    EXPECT_EQ(b.consent, "1NYN");
}

}  // namespace
