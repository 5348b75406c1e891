// The SDK with outside SDKs that call back on a background thread: start-up, reward and
// after-show events reach the game on the main thread, once each; the logger from threads.
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "../SdkFixture.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/CallbackThread.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/SocialSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

TEST(SdkCallbackThreads, EverythingTheGameSeesRunsOnTheMainThread) {
    World w;
    w.ads().AOS_APS_AppID = "TEST-APS-APP";
    w.ads().AOS_APS_RV_SlotID = "TEST-APS-RV-SLOT";
    ASSERT_TRUE(services::SimulatedServices::ApplyJson(R"({
        "mediation": {"callbackThread": "background", "adDuration": 3},
        "headerBidding": {"callbackThread": "background"},
        "social": {"callbackThread": "background"}})",
                                                       "threads"));
    // Atomic because a handler run on the wrong thread, the very case being counted, could
    // increment it alongside the main thread.
    std::atomic<int> offMain{0};
    auto check = [&] {
        if (!MainThreadDispatcher::IsMainThread()) ++offMain;
    };
    // Plain ints suffice as long as the handlers run on the main thread, which is also where the
    // test reads them.
    int paid = 0, afterRewarded = 0, loaded = 0, afterInterstitial = 0;
    TideWell::OnTidewellInitialized.Add(check);
    AdsManager::OnRewardedAdLoaded.Add([&] {
        check();
        ++loaded;
    });
    AdsManager::OnAfterRewarded.Add([&] {
        check();
        ++afterRewarded;
    });
    AdsManager::OnAfterInterstitial.Add([&] {
        check();
        ++afterInterstitial;
    });
    // The handlers are added before start-up, so the initialization event and the first rewarded
    // load are both observed.
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_EQ(services::SocialSdk::Get().calls().Count("ActivateApp"), 1);
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    // Readiness and the load event are waited for separately, so the test does not rely on both
    // arriving in the same frame.
    ASSERT_TRUE(w.RunUntil([&] { return loaded == 1; }));
    ASSERT_TRUE(AdsManager::ShowRewarded([&] {
        check();
        ++paid;
    }));
    // Five outlasts the configured adDuration of 3, leaving 2 over for the closing callbacks to
    // reach the main thread.
    w.Advance(5);
    w.AdvanceTo(AdsManager::interstitial()->lastInterstitialTimestamp() + 30);
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }));
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    w.Advance(5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(afterRewarded, 1);
    EXPECT_EQ(afterInterstitial, 1);
    // One load came before the show and at least one more must follow it; the exact number of
    // reloads is left open.
    EXPECT_GE(loaded, 2);
    EXPECT_EQ(offMain, 0);
}

TEST(SdkCallbackThreads, AFrameRunsTheCallbacksDueInItWhateverTheBackgroundThreadsTiming) {
    World w;
    // A dispatcher made before the frames, as the SDK's start makes it.
    MainThreadDispatcher::Instance();
    auto& scheduler = services::SimScheduler::Instance();
    std::vector<std::pair<int, int>> ran;  // frame due, frame run
    for (int k = 1; k <= 4; ++k) {
        scheduler.After(k * 0.1f, [&scheduler, &ran, main = MainThreadDispatcher::Main()] {
            const int due = engine::Time::frameCount;
            scheduler.Deliver(services::CallbackThreadKind::Background, [&ran, main, due] {
                // A slow outside SDK: the frame goes on only once its callback has been handed over.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                main.Post([&ran, due] { ran.emplace_back(due, engine::Time::frameCount.value()); });
            });
        });
    }
    w.Advance(0.5f);
    ASSERT_EQ(ran.size(), 4u);
    for (auto [due, run] : ran) EXPECT_EQ(run, due) << "a callback due in a frame ran in a later one";
}

// A log back end that may be written from several threads.
struct LockedLog final : engine::ILog {
    void Write(engine::LogLevel, const std::string& message) override {
        std::lock_guard lock(mutex);
        lines.push_back(message);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST(SdkCallbackThreads, ACallbackThatThrowsIsLoggedInItsWorldAndTheNextOneStillRuns) {
    World w;
    w.ClearLog();
    std::atomic<bool> after{false};
    {
        services::CallbackThread thread;
        thread.Post([] { throw std::runtime_error("the handler broke"); });
        thread.Post([] { throw 7; });
        thread.Post([&after] { after = true; });
        thread.WaitIdle();
    }
    EXPECT_TRUE(after);
    EXPECT_EQ(w.Count("the handler broke"), 1);
    EXPECT_EQ(w.Count("An SDK callback failed with an unknown error"), 1);
}

TEST(SdkCallbackThreads, TheLoggerMayBeCalledFromAnyThreadWhileTheLevelChanges) {
    platform::HeadlessServices headless(HIVE_SDK_TEST_CONTENT);
    engine::Services s = headless.Get();
    auto log = std::make_shared<LockedLog>();
    s.log = log;
    engine::World world(s);
    TidewellSettings::Instance();  // loaded on the world's own thread before others log
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&world] {
            engine::World::Scope scope(world);  // threads of this world's run
            for (int i = 0; i < 300; ++i) TidewellLogger::Warn("w");
        });
    // Odd steps set Warning and even ones None, so the last step, 299, leaves Warning. How many of
    // the 900 warnings get through depends on timing, so only the text of each line is checked,
    // not the count.
    for (int i = 0; i < 300; ++i) TidewellSettings::SetLogLevel(i % 2 ? LogLevel::Warning : LogLevel::None);
    // Joining first makes it sound to read the lines below without taking the mutex.
    for (auto& t : writers) t.join();
    for (auto& line : log->lines) EXPECT_EQ(line, "[TIDEWELL][WARN] w");
}

}  // namespace
