// The rewarded advertisement: one reward per showing, the pending callback replaced by each
// show request, the before and after events, reloading and retries.
#include "SdkFixture.h"
#include "sdk/Ads/AdTypes/Rewarded.h"
#include "sdk/services/HeaderBiddingSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// Follows a reward callback from the show request to its payment or replacement. RewardedWorld
// starts the SDK in its constructor, so knobs meant for the first load must be passed in as the
// change function. A show request stores its callback, a reward notification spends it, and a
// close raises the after event and starts the next load. Because payment and close are separate
// steps, the tests check them separately.
struct RewardedWorld : World {
    explicit RewardedWorld(std::function<void(services::MediationKnobs&)> change = nullptr) {
        auto k = max().knobs();
        k.adDuration = 5;
        k.closeAfter = 2;
        // Runs after the defaults, so a test can override them as well.
        if (change) change(k);
        max().SetKnobs(k);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(StartAndCreateFormats());
    }
    bool WaitReady() {
        return RunUntil([] { return AdsManager::IsRewardedReady(); });
    }
    // Raises the service's event directly, with no ad involved, to stand for a repeated or late
    // notification.
    void SecondRewardNotification() {
        max().OnRewardedAdReceivedRewardEvent.Invoke(kRewardedId, services::Reward{"x", 1},
                                                     services::AdInfo{});
    }
};

TEST(Rewarded, AWatchedAdvertisementPaysOnceAndALaterRewardNotificationPaysNothing) {
    RewardedWorld w;
    ASSERT_TRUE(w.WaitReady());
    int paid = 0;
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++paid; }));
    EXPECT_TRUE(w.Has(Info("Show Rewarded")));
    w.Advance(6);
    EXPECT_EQ(paid, 1);
    // The first notification has already used up the callback, so this one finds nothing to pay.
    w.SecondRewardNotification();
    EXPECT_EQ(paid, 1);
}

TEST(Rewarded, AShowRequestThatShowsNothingStillReplacesThePendingCallback) {
    RewardedWorld w([](auto& k) { k.fillRate = 0; });
    std::string paid;
    int before = 0;
    AdsManager::OnBeforeRewarded.Add([&] {
        ++before;
        EXPECT_EQ(w.max().calls().Count("ShowRewardedAd"), 0);
    });
    w.ClearLog();
    // Callback "a" is stored although the request returns false. The request for "b" replaces it,
    // so the result is "b" and not "ab".
    EXPECT_FALSE(AdsManager::ShowRewarded([&] { paid += "a"; }));
    EXPECT_TRUE(w.Has(Info("Rewarded ad is not loaded yet")));
    EXPECT_EQ(before, 0);
    auto k = w.max().knobs();
    k.fillRate = 1;
    w.max().SetKnobs(k);
    ASSERT_TRUE(w.WaitReady());
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { paid += "b"; }));
    EXPECT_EQ(before, 1);
    w.Advance(6);
    EXPECT_EQ(paid, "b");
}

TEST(Rewarded, ClosingEarlyPaysNothingAndLeavesTheCallbackPending) {
    RewardedWorld w([](auto& k) { k.watchToEnd = false; });
    ASSERT_TRUE(w.WaitReady());
    int paid = 0, after = 0;
    AdsManager::OnAfterRewarded.Add([&] { ++after; });
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++paid; }));
    // The user leaves after closeAfter, 2 seconds, so 3 seconds cover the close.
    w.Advance(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(AdsManager::rewarded()->hasPendingReward());
    w.SecondRewardNotification();  // a notification for it would still pay the pending callback
    EXPECT_EQ(paid, 1);
}

TEST(Rewarded, AfterACloseANewLoadStartsAtOnceAndRaisesRewardedLoadedAgain) {
    RewardedWorld w;
    ASSERT_TRUE(w.WaitReady());  // the first load raised it already
    int loadedEvents = 0;
    // Added after the first load has finished, so only the reload is counted.
    AdsManager::OnRewardedAdLoaded.Add([&] { ++loadedEvents; });
    ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    int loads = w.max().calls().Count("LoadRewardedAd");
    ASSERT_TRUE(w.RunUntil([&] { return w.max().calls().Count("LoadRewardedAd") > loads; }));
    EXPECT_FALSE(w.max().Fullscreen().showing);  // requested in the frame of the close
    // The load has been requested but not finished, so the event must not have been raised yet.
    EXPECT_EQ(loadedEvents, 0);
    ASSERT_TRUE(w.WaitReady());
    EXPECT_EQ(loadedEvents, 1);
}

TEST(Rewarded, ADisplayFailureRaisesAfterShowAndReloadsWithoutPaying) {
    RewardedWorld w([](auto& k) { k.failNextDisplays = 1; });
    ASSERT_TRUE(w.WaitReady());
    int paid = 0, after = 0;
    AdsManager::OnAfterRewarded.Add([&] { ++after; });
    int loads = w.max().calls().Count("LoadRewardedAd");
    // As with the interstitial, true only means that the ad was handed over; the failure arrives
    // within the next frames.
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++paid; }));
    w.Frames(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(w.max().calls().Count("LoadRewardedAd"), loads + 1);
}

TEST(Rewarded, ARewardCallbackThatAsksForTheNextRewardKeepsThatOnePending) {
    RewardedWorld w;
    ASSERT_TRUE(w.WaitReady());
    std::string paid;
    ASSERT_TRUE(AdsManager::ShowRewarded([&] {
        paid += "first";
        // Asks for a reward while the first callback is still running. This works only if the
        // pending slot is emptied before the callback is called; emptying it afterwards would wipe
        // out the new request.
        AdsManager::ShowRewarded([&] { paid += "+second"; });  // nothing is loaded at this moment
    }));
    w.Advance(6);
    EXPECT_EQ(paid, "first");
    ASSERT_TRUE(AdsManager::rewarded()->hasPendingReward());
    ASSERT_TRUE(w.WaitReady());
    // Replaces the waiting "+second", which is therefore never paid: the text ends as
    // "first+third".
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { paid += "+third"; }));
    w.Advance(6);
    EXPECT_EQ(paid, "first+third");
}

TEST(Rewarded, FailedLoadsRetryWithTheGrowingDelay) {
    World w;
    w.ads().AOS_IS_AdUnitID = "";
    w.ads().AOS_BN_AdUnitID = "";
    auto k = w.max().knobs();
    // Two failures lead to three loads. One second of loading plus delays of 25 and 50 seconds
    // gives the gaps of 26 and 51.
    k.failNextLoads = 2;
    k.loadLatency = 1;
    w.max().SetKnobs(k);
    std::vector<float> loadTimes;
    // Starts without the helper so that the polling below also sees the first load in its own
    // frame.
    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil(
        [&] {
            while (static_cast<int>(loadTimes.size()) < w.max().calls().Count("LoadRewardedAd"))
                loadTimes.push_back(engine::Time::realtimeSinceStartup);
            return AdsManager::IsRewardedReady();
        },
        200));
    ASSERT_EQ(loadTimes.size(), 3u);
    EXPECT_NEAR(loadTimes[1] - loadTimes[0], 26, 2 * kFrame);
    EXPECT_NEAR(loadTimes[2] - loadTimes[1], 51, 2 * kFrame);
}

}  // namespace

namespace {

TEST(Rewarded, TheFirstLoadGoesThroughHeaderBiddingWithTheBidOrItsError) {
    for (double bidFill : {1.0, 0.0}) {
        SCOPED_TRACE(bidFill);
        World w;
        w.ads().AOS_APS_AppID = "TEST-APS-APP";
        w.ads().AOS_APS_RV_SlotID = "TEST-APS-RV-SLOT";
        auto hb = services::HeaderBiddingSdk::Get().knobs();
        hb.fillRate = bidFill;
        services::HeaderBiddingSdk::Get().SetKnobs(hb);
        ASSERT_TRUE(w.StartAndCreateFormats());
        EXPECT_TRUE(w.Has(Info("Loading APS Rewarded Ad")));
        auto requests = services::HeaderBiddingSdk::Get().calls().All();
        ASSERT_FALSE(requests.empty());
        // The bid request is the last call recorded by the time the formats exist; the check above
        // keeps back() off an empty list.
        EXPECT_EQ(requests.back().args, (std::vector<std::string>{"Video", "320x480", "TEST-APS-RV-SLOT"}));
        auto extras = w.max().LocalExtraParameters(kRewardedId);
        const char* key = bidFill > 0 ? services::MediationSdk::kHeaderBiddingResponseKey
                                      : services::MediationSdk::kHeaderBiddingErrorKey;
        ASSERT_EQ(extras.count(key), 1u) << key;
        // Only the rewarded slot was configured, so the bid result must not end up on the
        // interstitial's unit.
        EXPECT_TRUE(w.max().LocalExtraParameters(kInterId).empty()) << "only the rewarded unit bid";
        ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
        EXPECT_EQ(services::HeaderBiddingSdk::Get().calls().Count("LoadAd"), 1);
    }
}

}  // namespace
