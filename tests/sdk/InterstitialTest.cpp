// The interstitial: the interval from application start and from each close, loading before
// showing, the retry schedule, display failures and the header-bidding first load.
#include <any>

#include "SdkFixture.h"
#include "sdk/Ads/AdTypes/Interstitial.h"
#include "sdk/services/HeaderBiddingSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// Drives the interstitial through the simulated mediation service and checks the log, the event
// handlers and the recorded service calls. Time moves only when a test steps frames, so moments
// are compared with a tolerance of a few frames. Settings and knobs that shape the first load have
// to be in place before the SDK is started. Several tests read the stored time of the last close:
// it stays 0 until a close restarts the interval, so 0 doubles as proof that no restart happened.
const std::string kPleaseWait =
    "[TIDEWELL][INFO] You are trying to show interstitial ad too frequently.\nPlease wait ";

float Now() { return engine::Time::realtimeSinceStartup; }

// The seconds of the last "Please wait" message, or -1.
float LastWait(const World& w) {
    float seconds = -1;
    // Searching backwards from position 0 matches only a line that starts with the prefix, so the
    // number begins right behind it and stof ignores text after the number. The loop does not stop
    // at a match, which lets a later message replace an earlier one.
    for (auto& line : w.Lines())
        if (line.rfind(kPleaseWait, 0) == 0) seconds = std::stof(line.substr(kPleaseWait.size()));
    return seconds;
}

// Works on a copy of the current knobs and writes the whole set back, so knobs the caller does not
// name keep their values, also when this is called in the middle of a test.
void SetMediation(World& w, const std::function<void(services::MediationKnobs&)>& change) {
    auto k = w.max().knobs();
    change(k);
    w.max().SetKnobs(k);
}

TEST(Interstitial, NoneIsShownDuringTheFirstIntervalAfterApplicationStart) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }));
    int before = 0;
    AdsManager::OnBeforeInterstitial.Add([&] {
        ++before;
        EXPECT_EQ(w.max().calls().Count("ShowInterstitial"), 0);  // raised before the hand-over
    });
    // The interval is 30 seconds, so at 10 seconds 30 - 10 = 20 remain, both in the message and in
    // the getter.
    w.AdvanceTo(10);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    EXPECT_NEAR(LastWait(w), 20, 2 * kFrame);
    EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 20, 2 * kFrame);
    EXPECT_EQ(before, 0);
    w.AdvanceTo(30);
    EXPECT_TRUE(AdsManager::ShowInterstitial());
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(w.Has(Info("Show Interstitial")));
    EXPECT_EQ(w.max().calls().Count("ShowInterstitial"), 1);
    EXPECT_TRUE(w.max().Fullscreen().showing);
}

TEST(Interstitial, EachCloseAndEachRewardedCloseRestartTheInterval) {
    World w;
    // Shown at 30 and lasting 5 seconds, the first interstitial closes at about 35.
    SetMediation(w, [](auto& k) { k.adDuration = 5; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.AdvanceTo(30);
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::interstitial()->lastInterstitialTimestamp() > 0; }));
    const float closedAt = AdsManager::interstitial()->lastInterstitialTimestamp();
    EXPECT_NEAR(closedAt, 35, 3 * kFrame);
    // One second short of the interval. Readiness is asserted first so that the refusal can only
    // come from the timer.
    w.AdvanceTo(closedAt + 29);
    ASSERT_TRUE(AdsManager::IsInterstitialReady());
    EXPECT_FALSE(AdsManager::ShowInterstitial());

    // A rewarded advertisement closed later moves the next allowed time to its close + 30.
    ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    // The old timestamp is already above 0, so the wait needs a bound that only a newer close can
    // pass.
    ASSERT_TRUE(
        w.RunUntil([&] { return AdsManager::interstitial()->lastInterstitialTimestamp() > closedAt + 20; }));
    const float rewardedAt = AdsManager::interstitial()->lastInterstitialTimestamp();
    // More than 30 seconds after the interstitial's own close, so only the rewarded close can
    // still hold the next one back. AdvanceTo does nothing if the clock is already past its
    // target.
    w.AdvanceTo(closedAt + 31);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    w.AdvanceTo(rewardedAt + 30);
    EXPECT_TRUE(AdsManager::ShowInterstitial());
}

TEST(Interstitial, WithoutResetOnRewardedARewardedCloseLeavesTheIntervalAlone) {
    World w;
    w.ads().resetTimerOnRewarded = false;
    SetMediation(w, [](auto& k) { k.adDuration = 5; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    // Ten seconds cover the five-second advertisement, so a 0 afterwards means its close was not
    // recorded.
    w.Advance(10);
    EXPECT_EQ(AdsManager::interstitial()->lastInterstitialTimestamp(), 0);
}

TEST(Interstitial, ShowingWhenNothingIsLoadedStartsALoadAndRaisesNothing) {
    World w;
    SetMediation(w, [](auto& k) { k.fillRate = 0; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    // Goes past the first 30 seconds, so that the request is refused for want of a loaded ad and
    // not for being too early.
    w.Advance(40);
    bool before = false;
    AdsManager::OnBeforeInterstitial.Add([&] { before = true; });
    // Counted right before the request, which keeps the earlier automatic attempts out of the
    // comparison.
    int loads = w.max().calls().Count("LoadInterstitial");
    w.ClearLog();
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    // Compares the entire log since the clearing, so a "Please wait" or "Show Interstitial" line
    // would fail here too.
    EXPECT_EQ(w.Lines(), std::vector<std::string>{Info("Interstitial ad is not loaded yet")});
    EXPECT_EQ(w.max().calls().Count("LoadInterstitial"), loads + 1);
    EXPECT_FALSE(before);
}

TEST(Interstitial, FailedLoadsRetryAfter25Then50Then75SecondsAndASuccessStartsOver) {
    World w;
    w.ads().AOS_RV_AdUnitID = "";
    w.ads().AOS_BN_AdUnitID = "";
    // Four failures make the fifth load the successful one, which gives five start times and four
    // gaps.
    SetMediation(w, [](auto& k) {
        k.failNextLoads = 4;
        k.loadLatency = 1;
    });
    std::vector<float> loadTimes;
    // Adds entries until the list is as long as the call count, so the number of loads stays
    // right. The noted time is that of the polled frame.
    auto noteLoads = [&] {
        while (static_cast<int>(loadTimes.size()) < w.max().calls().Count("LoadInterstitial"))
            loadTimes.push_back(Now());
    };
    // Calls the start hook directly because StartAndCreateFormats steps frames by itself, and a
    // first load made during them would be noted too late.
    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil(
        [&] {
            noteLoads();
            return AdsManager::IsInterstitialReady();
        },
        400));
    ASSERT_EQ(loadTimes.size(), 5u);
    // The delays are 25, 50, 75 and 75: the fourth equals the third, so growth stops at 75.
    // Together the gaps make 229 seconds, hence the limit of 400 above.
    const float expectedGaps[] = {26, 51, 76, 76};  // one second of loading, then the retry delay
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expectedGaps[i], 2 * kFrame) << i;
    EXPECT_EQ(AdsManager::interstitial()->retryAttempt(), 0);

    // After a success the next failure waits 25 seconds again.
    SetMediation(w, [](auto& k) {
        // An interstitial is already loaded, so this failure falls on the load that follows its
        // close. The one-second load latency set earlier still applies.
        k.failNextLoads = 1;
        k.adDuration = 1;
    });
    w.Advance(30);
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    loadTimes.clear();
    int already = w.max().calls().Count("LoadInterstitial");
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // Subtracting the earlier calls makes entry 0 the reload after the close and entry 1
            // its retry, 1 + 25 = 26 seconds later.
            while (static_cast<int>(loadTimes.size()) < w.max().calls().Count("LoadInterstitial") - already)
                loadTimes.push_back(Now());
            return loadTimes.size() == 2;
        },
        60));
    EXPECT_NEAR(loadTimes[1] - loadTimes[0], 26, 2 * kFrame);
}

TEST(Interstitial, AfterShowHandlersRunBeforeTheIntervalRestartsOnClose) {
    World w;
    SetMediation(w, [](auto& k) { k.adDuration = 2; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.AdvanceTo(30);
    // Starts at -1 because 0 is the value expected inside the handler; the wait below could not
    // tell the two apart otherwise.
    float seenInHandler = -1;
    AdsManager::OnAfterInterstitial.Add(
        [&] { seenInHandler = AdsManager::interstitial()->lastInterstitialTimestamp(); });
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    ASSERT_TRUE(w.RunUntil([&] { return seenInHandler >= 0; }));
    // The handler still sees the time from before this close. Code in such a handler must not
    // expect the interval to have restarted.
    EXPECT_EQ(seenInHandler, 0);
    EXPECT_GT(AdsManager::interstitial()->lastInterstitialTimestamp(), 30);
}

TEST(Interstitial, ADisplayFailureActsLikeACloseWithoutRestartingTheInterval) {
    World w;
    SetMediation(w, [](auto& k) { k.failNextDisplays = 1; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.AdvanceTo(30);
    int after = 0;
    AdsManager::OnAfterInterstitial.Add([&] { ++after; });
    int loads = w.max().calls().Count("LoadInterstitial");
    // The request returns true although the display fails: the result only says that the ad was
    // handed over, and the failure is reported afterwards.
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    w.Frames(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(w.max().calls().Count("LoadInterstitial"), loads + 1);
    EXPECT_EQ(AdsManager::interstitial()->lastInterstitialTimestamp(), 0);
}

TEST(Interstitial, TheFirstLoadGoesThroughHeaderBiddingWithTheBidOrItsError) {
    for (double bidFill : {1.0, 0.0}) {
        World w;
        w.ads().AOS_APS_AppID = "TEST-APS-APP";
        w.ads().AOS_APS_IS_SlotID = "TEST-APS-IS-SLOT";
        auto hb = services::HeaderBiddingSdk::Get().knobs();
        hb.fillRate = bidFill;
        services::HeaderBiddingSdk::Get().SetKnobs(hb);
        ASSERT_TRUE(w.StartAndCreateFormats());
        EXPECT_TRUE(w.Has(Info("Initializing APS")));
        EXPECT_TRUE(w.Has(Info("Loading APS Interstitial")));
        EXPECT_EQ(services::HeaderBiddingSdk::Get().appId(), "TEST-APS-APP");
        auto aps = services::HeaderBiddingSdk::Get().calls().All();
        ASSERT_GE(aps.size(), 4u);
        EXPECT_EQ(aps[1].name, "SetMediationNetwork");
        EXPECT_EQ(aps[1].args, std::vector<std::string>{"Mediation"});
        EXPECT_EQ(aps[2].args, std::vector<std::string>{"true"});
        EXPECT_EQ(aps[3].args, (std::vector<std::string>{"Video", "320x480", "TEST-APS-IS-SLOT"}));
        auto extras = w.max().LocalExtraParameters(kInterId);
        const char* key = bidFill > 0 ? services::MediationSdk::kHeaderBiddingResponseKey
                                      : services::MediationSdk::kHeaderBiddingErrorKey;
        ASSERT_EQ(extras.count(key), 1u) << key;
        if (bidFill > 0)
            EXPECT_EQ(std::any_cast<services::BidResponse>(extras[key]).slotId, "TEST-APS-IS-SLOT");
        else
            EXPECT_EQ(std::any_cast<services::BidError>(extras[key]).code, 204);
        ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }));
        EXPECT_EQ(services::HeaderBiddingSdk::Get().calls().Count("LoadAd"), 1);
    }
}

}  // namespace
