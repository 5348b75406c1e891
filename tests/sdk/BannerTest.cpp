// The banner: shown on creation by default, hidden creation, reuse after hiding, re-creation on
// load failure, and the header-bidding first creation.
#include "SdkFixture.h"
#include "sdk/Ads/AdTypes/Banner.h"
#include "sdk/services/HeaderBiddingSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// No setting is changed here, so this pins the defaults. The other tests set showBannerOnLoad or
// the ad unit ids on top of them.
TEST(Banner, IsShownRightAfterCreationByDefault) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_TRUE(AdsManager::IsBannerDisplayed());
    EXPECT_TRUE(AdsManager::IsBannerReady());
    auto view = w.max().Banner(kBannerId);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.position, 7);
    EXPECT_FALSE(w.Has(Info("Banner is not created yet")));
}

TEST(Banner, WithShowOnLoadOffItIsCreatedHiddenUntilShown) {
    World w;
    // Settings have to be changed before StartAndCreateFormats, because the banner is created
    // during that call.
    w.ads().showBannerOnLoad = false;
    w.ads().bannerPosition = 1;
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_FALSE(AdsManager::IsBannerDisplayed());
    // Created and visible are checked apart: the mediation SDK already holds the banner while it
    // is hidden, so ShowBanner only has to reveal it.
    EXPECT_TRUE(w.max().Banner(kBannerId).created);
    EXPECT_FALSE(w.max().Banner(kBannerId).visible);
    EXPECT_EQ(w.max().Banner(kBannerId).position, 1);
    AdsManager::ShowBanner();
    EXPECT_TRUE(AdsManager::IsBannerDisplayed());
    EXPECT_TRUE(w.max().Banner(kBannerId).visible);
}

TEST(Banner, HidingAndShowingAgainReusesTheCreatedBanner) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    // Drops the start-up lines, so the exact comparison below sees the hide and the show alone.
    w.ClearLog();
    AdsManager::HideBanner();
    EXPECT_FALSE(AdsManager::IsBannerDisplayed());
    EXPECT_FALSE(w.max().Banner(kBannerId).visible);
    AdsManager::ShowBanner();
    EXPECT_EQ(w.Lines(), (std::vector<std::string>{Info("Hide Banner"), Info("Show Banner")}));
    // The call record still includes start-up, so a count of 1 is the first creation, and showing
    // again added none.
    EXPECT_EQ(w.max().calls().Count("CreateBanner"), 1);
    EXPECT_TRUE(w.max().Banner(kBannerId).visible);
}

TEST(Banner, ALoadFailureIsLoggedAndTheBannerIsCreatedAgainAtOnce) {
    World w;
    auto k = w.max().knobs();
    // One failure only: the first load uses it up, and the banner created in its place can load,
    // as the last wait checks.
    k.failNextLoads = 1;
    k.loadFailureCode = services::MediationErrorCode::NetworkTimeout;
    w.max().SetKnobs(k);
    w.ads().AOS_IS_AdUnitID = w.ads().AOS_RV_AdUnitID = "";
    ASSERT_TRUE(w.StartAndCreateFormats());
    // The first creation and the one after the failure make two. Waiting on the count keeps the
    // test independent of how many frames the failure takes to arrive.
    ASSERT_TRUE(w.RunUntil([&] { return w.max().calls().Count("CreateBanner") == 2; }));
    EXPECT_TRUE(w.Has(Info(
        "Banner ad failed to load with error code: NetworkTimeout, and message: Simulated load failure")));
    EXPECT_TRUE(AdsManager::IsBannerDisplayed());
    EXPECT_TRUE(w.max().Banner(kBannerId).visible);
    ASSERT_TRUE(w.RunUntil([&] { return w.max().Banner(kBannerId).loaded; }));
}

// The last request wins over showBannerOnLoad, and without a request the setting decides. With
// showOnLoad true and "hide", the second banner must be hidden; with false and "show", it must be
// visible.
TEST(Banner, ARecreationAfterAFailedLoadKeepsTheLastShowOrHideRequest) {
    struct Case {
        bool showOnLoad;
        const char* request;  // "show", "hide" or nothing
        bool visible;
    };
    const Case cases[] = {
        {true, "hide", false}, {false, "show", true}, {true, nullptr, true}, {false, nullptr, false}};
    for (const Case& c : cases) {
        World w;
        auto k = w.max().knobs();
        k.bannerRefreshInterval = 1;
        w.max().SetKnobs(k);
        w.ads().showBannerOnLoad = c.showOnLoad;
        w.ads().AOS_IS_AdUnitID = w.ads().AOS_RV_AdUnitID = "";
        ASSERT_TRUE(w.StartAndCreateFormats());
        // The pointer is tested first, because building a std::string from a null pointer is
        // undefined behaviour.
        if (c.request && std::string(c.request) == "show") AdsManager::ShowBanner();
        if (c.request && std::string(c.request) == "hide") AdsManager::HideBanner();
        // Set only after start-up, so that the first load succeeds and the request has a working
        // banner to act on. The local k still holds the refresh interval of 1, so writing the
        // whole struct back keeps it.
        k.failNextLoads = 1;  // the next refresh fails
        w.max().SetKnobs(k);
        ASSERT_TRUE(w.RunUntil([&] { return w.max().calls().Count("CreateBanner") == 2; }));
        // Labels a failing case: the first reads "showOnLoad hide", the last just "-".
        const std::string name =
            std::string(c.showOnLoad ? "showOnLoad " : "") + (c.request ? c.request : "-");
        // The view in the mediation SDK and the flag in AdsManager are separate state, and a
        // re-creation must leave them in agreement.
        EXPECT_EQ(w.max().Banner(kBannerId).visible, c.visible) << name;
        EXPECT_EQ(AdsManager::IsBannerDisplayed(), c.visible) << name;
    }
}

TEST(Banner, TheFirstCreationWaitsForTheHeaderBiddingAnswer) {
    World w;
    w.ads().AOS_APS_AppID = "TEST-APS-APP";
    w.ads().AOS_APS_BN_SlotID = "TEST-APS-BN-SLOT";
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_TRUE(w.Has(Info("Loading APS Banner")));
    auto aps = services::HeaderBiddingSdk::Get().calls().All();
    // The banner request has to be the last header-bidding call, with its format, size and slot id
    // in that order.
    EXPECT_EQ(aps.back().args, (std::vector<std::string>{"Banner", "320x50", "TEST-APS-BN-SLOT"}));
    // The answer has to be stored under the banner's ad unit id. The key being there shows that it
    // was handed to the mediation SDK.
    EXPECT_EQ(
        w.max().LocalExtraParameters(kBannerId).count(services::MediationSdk::kHeaderBiddingResponseKey), 1u);
    EXPECT_TRUE(w.max().Banner(kBannerId).visible);
}

}  // namespace
