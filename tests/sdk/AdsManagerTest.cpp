// The ads manager: creation order and timing, guard messages for missing formats, start
// requests before and after the mediation SDK is ready, and disabling formats.
#include <functional>
#include <map>

#include "SdkFixture.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/InGameAdSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// An audio-ad format that is always ready, standing in for the audio-ad module.
struct FakePlayOn : PlayOnBase {
    // Counts the calls, so a test can tell that the manager initialised the format exactly once.
    void Initialize() override { ++initialized; }
    bool IsReady() override { return true; }
    bool Show() override { return true; }
    void Hide() override {}
    bool LinkLogoToRectTransform(PlayOnLogoAnchor, engine::RectTransform*, engine::Component*) override {
        return true;
    }
    void Dispose() override {}
    int initialized = 0;
};

// Real time of the first frame at which each named condition held.
struct Timeline {
    std::map<std::string, float> at;
    void Note(const std::string& name, bool holds) {
        // Only the first time is kept, although conditions are noted again on later frames. A
        // condition that never held leaves no entry, so the size of the map tells how many came
        // true.
        if (holds && !at.count(name)) at[name] = engine::Time::realtimeSinceStartup;
    }
};

TEST(AdsManager, CreatesTheFormatsInOrder84WithTheDelayAfterEachCreatedOne) {
    World w;
    w.ads().AOS_PlayOnApiKey = "TEST-PLAYON-KEY";
    // With a key and a factory in place the manager creates PlayOn as a fourth format, after the
    // three usual ones.
    AdsManager::SetPlayOnFactory([] { return std::make_shared<FakePlayOn>(); });
    bool initialized = false;
    // Added before the start, because handlers added once creation is over are not called.
    AdsManager::OnInitialized.Add([&] { initialized = true; });
    SdkRuntime::AfterFirstScene();
    Timeline t;
    // The predicate notes all five conditions before it answers, so the last one is recorded on
    // the frame that ends the run.
    w.RunUntil([&] {
        t.Note("banner", AdsManager::banner() != nullptr);
        t.Note("interstitial", AdsManager::interstitial() != nullptr);
        t.Note("rewarded", AdsManager::rewarded() != nullptr);
        t.Note("playOn", AdsManager::playOn() != nullptr);
        t.Note("initialized", initialized);
        return initialized;
    });
    // Checked before the lookups below, because operator[] on a map would add a missing name with
    // time 0.
    ASSERT_EQ(t.at.size(), 5u);
    // Times are seen only at frame steps, so each may be late by a frame; one and a half frames
    // allow for that and for rounding.
    const float start = t.at["banner"], tolerance = 1.5f * kFrame;
    EXPECT_NEAR(t.at["interstitial"] - start, 2, tolerance);
    EXPECT_NEAR(t.at["rewarded"] - start, 4, tolerance);
    EXPECT_NEAR(t.at["playOn"] - start, 6, tolerance);
    // The delay of 2 seconds follows the last format too: four formats take 4 × 2 = 8 seconds
    // until the manager counts as initialized.
    EXPECT_NEAR(t.at["initialized"] - start, 8, tolerance);
    EXPECT_TRUE(w.Has(Info("First Ad type: CreateBanner")));
    EXPECT_TRUE(w.Has(Info("Second Ad Type: CreateInterstitial")));
    EXPECT_TRUE(w.Has(Info("Third Ad Type: CreateRewarded")));
    EXPECT_TRUE(w.Has(Info("Creating PlayOn")));
    EXPECT_EQ(static_cast<FakePlayOn*>(AdsManager::playOn())->initialized, 1);
    // The factory is set through a static call, so it is cleared here and later tests in this
    // process do not get a FakePlayOn from it.
    AdsManager::SetPlayOnFactory(nullptr);
}

TEST(AdsManager, ASkippedFormatCostsNoTime) {
    World w;
    // With this id cleared, the manager logs that it skips the banner and goes straight on to the
    // next format.
    w.ads().AOS_BN_AdUnitID = "";
    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::interstitial() != nullptr; }));
    int frameOfInterstitial = engine::Time::frameCount;
    EXPECT_TRUE(w.Has(Info("Skipping banner initialization")));
    EXPECT_FALSE(w.Has(Info("First Ad type: CreateBanner")));
    // The two lines must be neighbours in the log: nothing else happens between the skip and the
    // next format.
    EXPECT_EQ(w.IndexOf(Info("Skipping banner initialization")) + 1,
              w.IndexOf(Info("Createing Interstitial Ad")));
    // The label gives the place in the order, not a count of created formats, so it stays "Second"
    // without a banner.
    EXPECT_TRUE(w.Has(Info("Second Ad Type: CreateInterstitial")));
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::rewarded() != nullptr; }));
    // Frames times the length of a frame gives seconds. The interstitial was created, so the usual
    // 2 seconds follow it.
    EXPECT_NEAR((engine::Time::frameCount - frameOfInterstitial) * kFrame, 2, 1.5f * kFrame);
}

TEST(AdsManager, EveryOrderCreatesTheFormatsItsDigitsName) {
    // All six arrangements of the three formats, each with the names in the order they should be
    // created.
    const std::pair<AdInitializationOrder, std::vector<std::string>> cases[] = {
        {AdInitializationOrder::Inter_Reward_Banner, {"Interstitial", "Rewarded", "Banner"}},
        {AdInitializationOrder::Inter_Banner_Reward, {"Interstitial", "Banner", "Rewarded"}},
        {AdInitializationOrder::Reward_Inter_Banner, {"Rewarded", "Interstitial", "Banner"}},
        {AdInitializationOrder::Reward_Banner_Inter, {"Rewarded", "Banner", "Interstitial"}},
        {AdInitializationOrder::Banner_Inter_Reward, {"Banner", "Interstitial", "Rewarded"}},
        {AdInitializationOrder::Banner_Reward_Inter, {"Banner", "Rewarded", "Interstitial"}},
    };
    // A new World for each order, so neither the log nor the created formats of one case reach the
    // next.
    for (auto& [order, expected] : cases) {
        World w;
        w.ads().adInitializationOrder = order;
        // No order depends on the delay, so it is set to 0 to keep the six runs short.
        w.ads().adInitializationDelay = 0;
        ASSERT_TRUE(w.StartAndCreateFormats());
        std::vector<std::string> created;
        // The log is in time order, so collecting the matching lines gives the order of creation.
        // "Createing" is the exact text the manager logs and must be spelled the same here.
        for (auto& line : w.Lines())
            for (const char* f : {"Interstitial", "Rewarded", "Banner"})
                if (line == Info(std::string("Createing ") + f + " Ad")) created.push_back(f);
        EXPECT_EQ(created, expected) << AdInitializationOrderName(order);
    }
}

TEST(AdsManager, AnOrderNamingNoFormatIsSkippedWithAWarning) {
    World w;
    // An octal number: three digits of 7, which the warning prints in decimal as 7 × 64 + 7 × 8 +
    // 7 = 511.
    w.ads().adInitializationOrder = static_cast<AdInitializationOrder>(0777);
    // Creation still runs to its end; places that name no format do not stop it.
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_TRUE(w.Has(Warn("Ad initialization order 511 names no format in place 1; that place is skipped")));
    // The warning above is checked for place 1; the three null formats show that the other places
    // created nothing either.
    EXPECT_EQ(AdsManager::banner(), nullptr);
    EXPECT_EQ(AdsManager::interstitial(), nullptr);
    EXPECT_EQ(AdsManager::rewarded(), nullptr);
}

TEST(AdsManager, CallsOnMissingFormatsLogTheirGuardWithTheAdUnitIdAndReturnTheNeutralResult) {
    World w;
    // The part that most guard lines share. ShowRewarded has an exclamation mark before the dash,
    // so its line is written out in full below.
    const std::string gone = " is not created or has been destroyed - AD UNIT ID: ";
    const std::string inter = gone + kInterId, rewarded = gone + kRewardedId, banner = gone + kBannerId;
    const std::string playOn = " is not created or has been destroyed - PlayOn API Key: ";
    struct Case {
        std::function<bool()> call;  // the neutral result is false
        std::string line;
    };
    // Calls that return nothing use the comma operator to yield false, and the time is compared
    // with 0, so one check for false serves all of them. No format exists in this test, since
    // nothing has started the manager.
    const Case cases[] = {
        {[] { return AdsManager::IsInterstitialReady(); },
         "IsInterstitialReady is called but interstitial ad" + inter},
        {[] { return AdsManager::GetTimeUntilNextInterstitial() != 0; },
         "GetTimeUntilNextInterstitial is called but interstitial ad" + inter},
        {[] { return AdsManager::ShowInterstitial(); },
         "ShowInterstitial is called but interstitial ad" + inter},
        {[] { return AdsManager::IsRewardedReady(); },
         "IsRewardedReady is called but rewarded ad" + rewarded},
        {[] { return AdsManager::ShowRewarded([] {}); },
         "ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: " +
             kRewardedId},
        {[] { return AdsManager::IsBannerDisplayed(); },
         "IsBannerDisplayed is called but banner ad" + banner},
        {[] { return AdsManager::IsBannerReady(); }, "IsBannerReady is called but banner ad" + banner},
        {[] { return AdsManager::ShowBanner(), false; }, "ShowBanner is called but banner ad" + banner},
        {[] { return AdsManager::HideBanner(), false; }, "HideBanner is called but banner ad" + banner},
        // The audio-ad key is a key: its value is never logged.
        {[] { return AdsManager::ShowPlayOn(); }, "ShowPlayOn is called but PlayOn" + playOn},
        {[] { return AdsManager::HidePlayOn(), false; }, "HidePlayOn is called but PlayOn" + playOn},
        {[] { return AdsManager::IsPlayOnReady(); }, "IsPlayOnReady is called but PlayOn" + playOn},
    };
    // Set although the expected PlayOn lines end right after "Key: ". Whole lines are compared, so
    // a logged key would make the test fail.
    w.ads().AOS_PlayOnApiKey = "3f2b1c4d-0000-4000-8000-5c1e5c1e5c1e";
    for (const Case& c : cases) {
        // Cleared before each call, so the comparison proves that the call logged its guard and
        // nothing more.
        w.ClearLog();
        EXPECT_FALSE(c.call());
        EXPECT_EQ(w.Lines(), std::vector<std::string>{Info(c.line)});
    }
    w.ClearLog();
    // Unlike the calls above, this one returns its neutral result without a guard line.
    EXPECT_FALSE(AdsManager::LinkLogoToRectTransform(PlayOnLogoAnchor::TopLeft, nullptr, nullptr));
    EXPECT_TRUE(w.Lines().empty());
}

TEST(AdsManager, AnEmptyIdEndsTheGuardWithNothing) {
    World w;
    w.ads().AOS_IS_AdUnitID = "";
    AdsManager::ShowInterstitial();
    // The line is compared as a whole: it stops after the colon and space, with no placeholder for
    // the missing id.
    EXPECT_EQ(w.Lines(),
              std::vector<std::string>{Info(
                  "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD "
                  "UNIT ID: ")});
}

TEST(AdsManager, ShowRewardedWithAnEmptyCallbackShowsNothing) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    // Waits until an ad could be shown, so that the refusal can only come from the empty callback.
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    EXPECT_FALSE(AdsManager::ShowRewarded(nullptr));
    EXPECT_TRUE(w.Has(Warn("Rewarding callback is not set properly!")));
    // The refusal comes before the mediation SDK is asked, so no ad is used up without a reward.
    EXPECT_EQ(w.max().calls().Count("ShowRewardedAd"), 0);
}

TEST(AdsManager, AShowRequestedWhileTheSameFormatShowsIsRefusedWithAWarning) {
    struct Format {
        const char* name;
        std::function<bool()> ready, show;
        SdkEvent<>& before;
        SdkEvent<>& after;
        const char* networkShow;
        std::string warning;
        float readyAt;  // an interstitial waits for the interval from start
    };
    std::string paid;
    const Format formats[] = {
        {"interstitial", [] { return AdsManager::IsInterstitialReady(); },
         [] { return AdsManager::ShowInterstitial(); }, AdsManager::OnBeforeInterstitial,
         AdsManager::OnAfterInterstitial, "ShowInterstitial",
         Warn("ShowInterstitial is called while an interstitial ad is showing"), 30},
        {"rewarded", [] { return AdsManager::IsRewardedReady(); },
         [&paid] { return AdsManager::ShowRewarded([&paid] { paid += "r"; }); }, AdsManager::OnBeforeRewarded,
         AdsManager::OnAfterRewarded, "ShowRewardedAd",
         Warn("ShowRewarded is called while a rewarded ad is showing"), 0},
    };
    for (const Format& f : formats) {
        for (bool fromBeforeShow : {true, false}) {
            SCOPED_TRACE(std::string(f.name) +
                         (fromBeforeShow ? ", from its before-show handler" : ", on screen"));
            World w;
            auto k = w.max().knobs();
            k.adDuration = 5;
            w.max().SetKnobs(k);
            ASSERT_TRUE(w.StartAndCreateFormats());
            w.AdvanceTo(f.readyAt);
            ASSERT_TRUE(w.RunUntil(f.ready));
            paid.clear();
            int before = 0, after = 0;
            std::vector<bool> again;
            EventToken b = f.before.Add([&] {
                if (++before == 1 && fromBeforeShow) again.push_back(f.show());
            });
            EventToken a = f.after.Add([&] { ++after; });
            EXPECT_TRUE(f.show());
            w.Frames(2);
            if (!fromBeforeShow) again.push_back(f.show());
            EXPECT_EQ(again, std::vector<bool>{false});
            EXPECT_EQ(w.Count(f.warning), 1);
            EXPECT_EQ(w.max().calls().Count(f.networkShow), 1);
            w.Advance(6);
            EXPECT_EQ(before, 1);
            EXPECT_EQ(after, 1) << "one after-show event for one ad";
            EXPECT_EQ(paid, std::string(f.name) == "rewarded" ? "r" : "");
            // Closed: the format may show again.
            ASSERT_TRUE(w.RunUntil(f.ready));
            if (f.readyAt == 0) {
                EXPECT_TRUE(f.show());
            }
            EXPECT_EQ(w.Count(f.warning), 1);
            f.before.Remove(b);
            f.after.Remove(a);
        }
    }
}

TEST(AdsManager, BannerRequestsBeforeCreationDecideWhetherItShowsWhenCreated) {
    for (bool show : {true, false}) {
        World w;
        // The setting is the opposite of the request, so the result can match only if the request
        // wins over it.
        w.ads().showBannerOnLoad = !show;
        if (show)
            AdsManager::ShowBanner();
        else
            AdsManager::HideBanner();
        // Creation starts after the request, which the manager therefore has to remember until the
        // banner exists.
        SdkRuntime::AfterFirstScene();
        ASSERT_TRUE(w.RunUntil([] { return AdsManager::banner() != nullptr; }));
        EXPECT_EQ(AdsManager::IsBannerDisplayed(), show);
        // Checks the mediation side as well, so that the manager's own answer cannot hide a banner
        // in the wrong state.
        EXPECT_EQ(w.max().Banner(kBannerId).visible, show);
    }
}

TEST(AdsManager, DisableAllRemovesTheThreeFormats) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.ClearLog();
    AdsManager::DisableAdType(AdType::All);
    // Disposal goes banner, rewarded, interstitial, and the banner is hidden as part of its own
    // disposal. The list is exact, so a change of order or an extra line fails.
    EXPECT_EQ(w.Lines(),
              (std::vector<std::string>{Info("Disposing Banner Ad"), Info("Hide Banner"),
                                        Info("Disposing Rewarded Ad"), Info("Disposing Interstitial Ad")}));
    EXPECT_FALSE(w.max().Banner(kBannerId).created);
    EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Banner));
    EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Interstitial));
    // A disposed format behaves like one that was never created: the call returns false and logs
    // the guard.
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    EXPECT_TRUE(
        w.Has(Info("ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD "
                   "UNIT ID: " +
                   kInterId)));
    // Nothing of the disposed formats answers the mediation SDK any more.
    int loads = w.max().calls().Count("LoadInterstitial") + w.max().calls().Count("LoadRewardedAd");
    // Gives timers or callbacks left by the disposed formats a chance to run; a single new load
    // request would change the sum.
    w.Advance(100);
    EXPECT_EQ(w.max().calls().Count("LoadInterstitial") + w.max().calls().Count("LoadRewardedAd"), loads);
}

TEST(AdsManager, ASecondInitializeOnlyWarns) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.ClearLog();
    // Asks for the banner alone after all three were created; the check at the end shows that the
    // refused call did not narrow the active formats.
    AdsManager::Initialize(AdType::Banner);
    EXPECT_EQ(w.Lines(),
              std::vector<std::string>{Warn("AdsManager is already initializing or initialized!")});
    EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::All));
}

TEST(AdsManager, AnInitializeBeforeTheMediationSdkIsReadyStartsCreationOnceItIs) {
    World w;
    // Turns off the automatic start, so the formats can come only from the explicit call below.
    w.ads().initializeOnLoad = false;
    // Called before the mediation SDK is ready, so both the request and its set of formats must be
    // kept. The banner is left out of the set and is later logged as skipped.
    AdsManager::Initialize(AdType::Interstitial | AdType::Rewarded);
    EXPECT_TRUE(w.Has(Info("AdsManager will be initialized after MaxSdk is initialized..")));
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_EQ(AdsManager::banner(), nullptr);
    EXPECT_TRUE(w.Has(Info("Skipping banner initialization")));
    EXPECT_NE(AdsManager::interstitial(), nullptr);
    EXPECT_NE(AdsManager::rewarded(), nullptr);
    // Exactly one creation: the kept request must not run a second time when the SDK becomes
    // ready.
    EXPECT_EQ(w.Count(Info("Createing Interstitial Ad")), 1);
}

TEST(AdsManager, OnInitializedHandlersAddedAfterCreationNeverRun) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    bool ran = false;
    // The event is not replayed for late handlers, so code that may run after creation has to look
    // at the formats themselves.
    AdsManager::OnInitialized.Add([&] { ran = true; });
    w.Advance(20);
    EXPECT_FALSE(ran);
}

TEST(AdsManager, InGameAdsStartWithThePrivacyStateAndTheMainCamera) {
    World w;
    // Stored before the start, because the in-game SDK receives the privacy state when it is
    // initialised. These are the standard names under which consent tools store their result; 1
    // means that the GDPR applies.
    w.services.devicePrefs->SetInt("IABTCF_gdprApplies", 1);
    w.services.devicePrefs->SetString("IABTCF_TCString", "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
    auto& camera = w.world.CreateObject("Main Camera");
    // The camera is marked by this tag, which is spelled without a space, while the SDK is later
    // asked for the object's name, "Main Camera".
    camera.tag = "MainCamera";
    ASSERT_TRUE(w.StartAndCreateFormats());
    auto& ingame = services::InGameAdSdk::Get();
    EXPECT_TRUE(ingame.IsInitialized());
    EXPECT_EQ(ingame.apiKey(), "TEST-ADVERTY-KEY-7f3a");
    EXPECT_EQ(ingame.userData().gdprApplies, 1);
    EXPECT_EQ(ingame.userData().consentString, "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
    EXPECT_EQ(ingame.userData().usPrivacyString, "");
    EXPECT_FALSE(ingame.restrictUserData());
    EXPECT_EQ(ingame.cameraName(), "Main Camera");
    // The SDK has to be initialised before anything is created with it, and the log shows that
    // order.
    EXPECT_LT(w.IndexOf(Info("Initializing Adverty")), w.IndexOf(Info("Creating Adverty")));

    w.ClearLog();
    // The start above has already initialised it, so a second call returns false and points to
    // ChangeAdvertyCamera.
    EXPECT_FALSE(AdsManager::InitializeAdverty(&camera));
    AdsManager::ChangeAdvertyCamera(nullptr);
    auto& other = w.world.CreateObject("Other Camera");
    AdsManager::ChangeAdvertyCamera(&other);
    // One line for each of the three calls, in order: the refused second start, the rejected null
    // camera and the accepted change.
    EXPECT_EQ(w.Lines(), (std::vector<std::string>{Warn("Adverty was initialized upon Awake! If you want to "
                                                        "change camera, use 'ChangeAdvertyCamera()'."),
                                                   Error("Cannot set null as a Adverty main camera!"),
                                                   Info("Other Camera is set to Adverty main camera")}));
    EXPECT_EQ(ingame.cameraName(), "Other Camera");
}

}  // namespace
