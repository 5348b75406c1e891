// The simulated outside SDKs as tests and scenarios drive them: knobs from JSON, the simulated
// user at the full-screen overlay, and the keys that never reach the log.
#include "SdkFixture.h"
#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/Core/Keys.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/SocialSdk.h"

using namespace sdk;
using namespace sdk_test;
using namespace sdk::services;

namespace {

TEST(SimulatedServices, KnobsFromJsonChangeOnlyTheFieldsGivenAndBadOnesAreReported) {
    World w;
    ASSERT_TRUE(SimulatedServices::ApplyJson(R"({
        "mediation": {"fillRate": 0.25, "loadFailureCode": "NoNetwork", "callbackThread": "background", "adDuration": -3},
        "headerBidding": {"latency": 2},
        "social": {"throwOnInitialize": true, "colour": "red"}
    })",
                                             "test.json"));
    auto m = MediationSdk::Get().knobs();
    EXPECT_EQ(m.fillRate, 0.25);
    EXPECT_EQ(m.loadFailureCode, MediationErrorCode::NoNetwork);
    EXPECT_EQ(m.callbackThread, CallbackThreadKind::Background);
    EXPECT_EQ(m.adDuration, 15);     // refused, default kept
    EXPECT_EQ(m.loadLatency, 1.0f);  // not given
    EXPECT_EQ(HeaderBiddingSdk::Get().knobs().latency, 2);
    EXPECT_TRUE(SocialSdk::Get().knobs().throwOnInitialize);
    auto lines = w.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"adDuration\""), std::string::npos);
    EXPECT_NE(lines[1].find("unknown field \"colour\""), std::string::npos);
    EXPECT_FALSE(SimulatedServices::ApplyJson("[1]", "list.json"));
}

TEST(SimulatedServices, ThePackagedKnobsFileIsValid) {
    World w(HIVE_CONTENT_DIR);
    EXPECT_TRUE(SimulatedServices::ApplyPackaged());
    EXPECT_TRUE(w.Lines().empty());
}

TEST(MediationSdk, TheOverlayCountsDownAndAnEarlyCloseForfeitsTheReward) {
    World w;
    HyBidWorkaround::SetOffset();
    auto k = w.max().knobs();
    k.userControlled = true;
    k.adDuration = 10;
    w.max().SetKnobs(k);
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    int paid = 0;
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++paid; }));
    w.Advance(4);
    auto view = w.max().Fullscreen();
    EXPECT_TRUE(view.showing);
    EXPECT_EQ(view.format, "REWARDED");
    EXPECT_NEAR(view.secondsLeft, 6, 2 * kFrame);
    EXPECT_TRUE(view.closeAvailable);
    w.max().UserClose();
    w.Frames(1);
    EXPECT_FALSE(w.max().Fullscreen().showing);
    EXPECT_EQ(paid, 0);

    // An interstitial's close button appears after the skip offset; closing after the end is a
    // normal close.
    w.AdvanceTo(AdsManager::interstitial()->lastInterstitialTimestamp() + 30);  // the rewarded close counts
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }));
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    w.Advance(1);
    EXPECT_FALSE(w.max().Fullscreen().closeAvailable);
    w.max().UserClose();
    EXPECT_TRUE(w.max().Fullscreen().showing);
    w.Advance(5);
    EXPECT_TRUE(w.max().Fullscreen().closeAvailable);
    bool after = false;
    AdsManager::OnAfterInterstitial.Add([&] { after = true; });
    w.max().UserClose();
    w.Frames(1);
    EXPECT_TRUE(after);
}

TEST(MediationSdk, ABannerThatNeverLoadsKeepsABoundedRecordWithItsCounts) {
    World w;
    auto k = w.max().knobs();
    k.fillRate = 0;
    k.loadLatency = 0;  // a failure, and with it a new banner, every frame
    w.max().SetKnobs(k);
    ASSERT_TRUE(w.StartAndCreateFormats());
    const int before = w.max().calls().Count("CreateBanner");
    w.Frames(2000);
    const int created = w.max().calls().Count("CreateBanner");
    EXPECT_GT(created - before, static_cast<int>(CallLog::kRecentCalls));
    auto recent = w.max().calls().All();
    EXPECT_EQ(recent.size(), CallLog::kRecentCalls);
    // The newest calls are the ones kept: the last is the banner just re-created.
    EXPECT_EQ(recent.back().name, "ShowBanner");
    EXPECT_EQ(recent[recent.size() - 2].name, "CreateBanner");
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 1);  // long gone from the recent calls
}

// Hours of play send events and ad revenues without end: the attribution SDK keeps the newest of
// each, while its call log still counts them all.
TEST(AttributionSdk, KeepsTheMostRecentEventsAndRevenues) {
    World w;
    const size_t kept = CallLog::kRecentCalls, sent = 2 * kept + 3;
    for (size_t i = 0; i < sent; ++i) {
        AttributionSdk::Event("Stage" + std::to_string(i));
        AdRevenueRecord r;
        r.revenue = static_cast<double>(i);
        AttributionSdk::AdRevenue(r);
    }
    const auto events = AttributionSdk::Events();
    const auto revenues = AttributionSdk::Revenues();
    ASSERT_EQ(events.size(), kept);
    ASSERT_EQ(revenues.size(), kept);
    EXPECT_EQ(events.front(), "Stage" + std::to_string(sent - kept));
    EXPECT_EQ(events.back(), "Stage" + std::to_string(sent - 1));
    EXPECT_EQ(revenues.front().revenue, static_cast<double>(sent - kept));
    EXPECT_EQ(revenues.back().revenue, static_cast<double>(sent - 1));
    EXPECT_EQ(AttributionSdk::calls().Count("AdRevenue"), static_cast<int>(sent));
}

// Ad unit ids are no secret (the guard messages name them); keys and the header-bidding ids never
// reach the log.
TEST(Sdk, NoKeyEverAppearsInTheLog) {
    World w;
    w.ads().AOS_PlayOnApiKey = "3f2b1c4d-0000-4000-8000-5c1e5c1e5c1e";
    w.ads().AOS_APS_AppID = "TEST-APS-APP-5c1e";
    w.ads().AOS_APS_IS_SlotID = "TEST-APS-IS-SLOT-5c1e";
    w.ads().AOS_APS_RV_SlotID = "TEST-APS-RV-SLOT-5c1e";
    w.ads().AOS_APS_BN_SlotID = "TEST-APS-BN-SLOT-5c1e";
    auto k = w.max().knobs();
    k.adDuration = 2;
    k.failNextLoads = 2;
    w.max().SetKnobs(k);
    AdsManager::ShowInterstitial();  // guard messages on missing formats
    AdsManager::ShowRewarded([] {});
    AdsManager::ShowBanner();
    AdsManager::ShowPlayOn();
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.AdvanceTo(30);
    ASSERT_TRUE(
        w.RunUntil([] { return AdsManager::IsInterstitialReady() && AdsManager::IsRewardedReady(); }, 120));
    AdsManager::ShowRewarded([] {});
    w.Advance(3);
    AdsManager::ShowInterstitial();  // too soon after the rewarded close: "Please wait"
    AdsManager::DisableAdType(AdType::All);
    AdsManager::ShowInterstitial();
    ASSERT_GT(w.Lines().size(), 30u);
    const std::string secrets[] = {
        Keys::TIDEWELL_MAX_KEY(),
        Keys::TIDEWELL_SINGULAR_API_KEY(),
        Keys::TIDEWELL_SINGULAR_SECRET_KEY(),
        "TEST-ADVERTY-KEY-7f3a",
        "5c1e",
    };
    for (const std::string& line : w.Lines())
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
