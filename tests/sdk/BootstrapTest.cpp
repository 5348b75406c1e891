// SDK start-up: the delayed start in game time, the order of the continuation, the banner, the
// guards against a second start, revenue milestones and the outside SDKs it starts.
#include <filesystem>

#include "SdkFixture.h"
#include "sdk/Core/Keys.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SingularAdDataSender.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/SocialSdk.h"
#include "support/TempPath.h"

using namespace sdk;
using namespace sdk_test;
using sdk::services::AttributionSdk;
using sdk::services::SocialSdk;

namespace {

// Compared as one whole log line, so spaces and line breaks count. The adjacent literals join
// without a gap: the pieces at the end read "Test Mode: True".
const std::string kBanner =
    "[TIDEWELL][INFO] \n================== Tidewell 3.1.1 ==================\n    Log Level: Debug\n    Test "
    "Mode: "
    "True\n========================================================\n";

// Game time adds up to 1.9, then nothing for the 5 spent paused, then 0.2. The SDK must start
// between 1.9 and 2.1; a delay in real time would already have run out during the pause.
TEST(TideWell, StartsTheMediationSdkAfterTheDelayInGameTime) {
    World w;
    SdkRuntime::AfterFirstScene();
    w.Advance(1.9f);
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 0);
    EXPECT_EQ(TideWell::initializationStatus.value(), InitializationStatus::NotInitialized);
    engine::Time::timeScale = 0;
    w.Advance(5);
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 0);
    engine::Time::timeScale = 1;
    w.Advance(0.2f);
    // The key has to be set before the SDK is initialised, so the order of the two calls is part
    // of the check.
    EXPECT_EQ(w.max().calls().Names(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(TideWell::initializationStatus.value(), InitializationStatus::Initializing);
    EXPECT_TRUE(w.Has(Info("Initializing MaxSDK")));
    EXPECT_EQ(w.max().sdkKey(), Keys::TIDEWELL_MAX_KEY());
}

TEST(TideWell, InitialisedHandlersRunBeforeTheAdsManagerStartsInTheSameFrame) {
    World w;
    // No frame has this number, so the frame comparison below fails if the handler never ran. The
    // line comparison alone would let -1 through.
    int frameOfHandler = -1;
    int handlerLine = -1;
    TideWell::OnTidewellInitialized.Add([&] {
        frameOfHandler = engine::Time::frameCount;
        // The number of lines logged so far is also the index the next line will get. With 6 lines
        // logged this stores 6, and a line written straight after the handler has index 6, which
        // is why the check below uses "less or equal".
        handlerLine = static_cast<int>(w.Lines().size());
        EXPECT_TRUE(TideWell::isInitialized());
    });
    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil([] { return TideWell::isInitialized(); }));
    // RunUntil stops as soon as the SDK counts as initialised, so equal frame numbers mean the
    // handler ran in that very frame.
    EXPECT_EQ(frameOfHandler, engine::Time::frameCount);
    int preparing = w.IndexOf(Info("Preparing Ads Manager"));
    // Checked first, since the order comparisons below mean nothing if this line was never logged.
    ASSERT_GE(preparing, 0);
    EXPECT_LE(handlerLine, preparing);
    EXPECT_LT(w.IndexOf(kBanner), preparing);
    EXPECT_LT(w.IndexOf(Info("Initializing Facebook SDK")), w.IndexOf(Info("Initializing Singular SDK")));
    EXPECT_LT(w.IndexOf(Info("Initializing Singular SDK")), w.IndexOf(kBanner));
    // Shows that the start-up text is really there, and only once. An order check by itself could
    // also hold for a line that was not found.
    EXPECT_EQ(w.Count(kBanner), 1);
    // The event has to let go of its handlers once they have run, so a handler added for one start
    // is not kept for another.
    EXPECT_FALSE(TideWell::OnTidewellInitialized.HasHandlers());
}

TEST(TideWell, StartingTheOutsideSdksCreatesTheAttributionObjectWithTheKeys) {
    World w;
    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil([] { return TideWell::isInitialized(); }));
    ASSERT_TRUE(AttributionSdk::instance);
    EXPECT_EQ(AttributionSdk::instance->gameObject().name, "SingularSDK");
    EXPECT_EQ(AttributionSdk::apiKey(), "TESTSINGULARAPIKEY");
    EXPECT_EQ(AttributionSdk::secret(), "deadbeefcafef00d0123456789abcdef");
    EXPECT_EQ(AttributionSdk::calls().Names(),
              (std::vector<std::string>{"Initialize", "RegisterAppForAdNetworkAttribution"}));
    // Being initialised comes before the social SDK is activated: at this point only Init has been
    // called, and ActivateApp follows within the next 0.5.
    EXPECT_EQ(SocialSdk::Get().calls().Names(), std::vector<std::string>{"Init"});
    w.Advance(0.5f);
    EXPECT_EQ(SocialSdk::Get().calls().Names(), (std::vector<std::string>{"Init", "ActivateApp"}));
}

TEST(TideWell, ASecondStartOnlyWarnsAndAManualStartWithAutomaticStartConfiguredIsRefused) {
    World w;
    // Automatic start is still configured here, so the manual call only warns and never reaches
    // the mediation SDK.
    TideWell::Initialize();
    EXPECT_TRUE(w.Has(Warn("initializeOnLaunch is true. Please do not call Initialize() manually.")));
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 0);

    // From here manual starts are allowed. The first call starts the SDK and the second finds it
    // under way, so one warning and one InitializeSdk call are expected.
    TidewellSettings::Instance()->initializeOnLaunch = false;
    TideWell::Initialize();
    TideWell::Initialize();
    EXPECT_EQ(w.Count(Warn("Tidewell is already initialized or initializing!")), 1);
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 1);
}

TEST(TideWell, WithoutMediationReadinessNothingElseStarts) {
    World w;
    auto k = w.max().knobs();
    k.initializeSucceeds = false;
    w.max().SetKnobs(k);
    SdkRuntime::AfterFirstScene();
    // Far longer than the start delay, so the mediation SDK has been asked to start and has not
    // become ready. The status must stay at Initializing, with the social and attribution SDKs
    // untouched.
    w.Advance(20);
    EXPECT_EQ(TideWell::initializationStatus.value(), InitializationStatus::Initializing);
    EXPECT_EQ(SocialSdk::Get().calls().Count("Init"), 0);
    EXPECT_FALSE(AttributionSdk::instance);
    EXPECT_FALSE(w.Has(Info("Preparing Ads Manager")));
}

TEST(TideWell, WithInitializeOnLoadOffTheAdsManagerOnlyPrepares) {
    World w;
    // Splits start-up in two: the SDK itself initialises and the ads manager prepares, but formats
    // appear only when AdsManager::Initialize is called by hand.
    w.ads().initializeOnLoad = false;
    SdkRuntime::AfterFirstScene();
    w.Advance(10);
    EXPECT_TRUE(TideWell::isInitialized());
    EXPECT_TRUE(w.Has(Info("Preparing Ads Manager")));
    EXPECT_EQ(AdsManager::banner(), nullptr);
    EXPECT_EQ(w.max().calls().Count("CreateBanner"), 0);
    AdsManager::Initialize(AdType::All);
    EXPECT_TRUE(w.Has(Info("Initializing AdsManager..")));
    EXPECT_NE(AdsManager::banner(), nullptr);
}

TEST(TideWell, WithoutSettingsTheSdkDoesNotStart) {
    // Declared before the world, so it is destroyed after it and the path stays valid for as long
    // as the world may use it.
    const testing_support::TempPath empty = testing_support::TempPath::Folder("sdk-no-settings");
    World w(empty.string());
    SdkRuntime::AfterFirstScene();
    w.Advance(5);
    EXPECT_EQ(w.max().calls().Count("InitializeSdk"), 0);
    // The start has to give up before it creates the dispatcher object.
    EXPECT_FALSE(MainThreadDispatcher::HasInstance());
}

// The dispatcher object lives on through a process reset, and so do the routines it runs.
TEST(TideWell, AProcessResetEndsTheDelayedStartAndTheFormatCreationBegunBeforeIt) {
    World w;
    SdkRuntime::AfterFirstScene();
    // Stops inside the start delay, so the reset meets a routine that is still waiting. If that
    // routine lived on, it would start the SDK a second time or log the warning counted below.
    w.Advance(1);
    SdkRuntime::StartFresh();
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_EQ(w.Count(Info("Initializing MaxSDK")), 1);
    EXPECT_EQ(w.Count(Warn("Tidewell is already initialized or initializing!")), 0);

    // Reset while the ads manager waits after the banner: the next run creates each format once.
    SdkRuntime::StartFresh();
    SdkRuntime::AfterFirstScene();
    // Stops as soon as the banner exists, while the routine that creates the other formats is
    // still waiting.
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::banner() != nullptr; }));
    SdkRuntime::StartFresh();
    // Cleared after the reset, so the counts below belong to the last run only. A leftover routine
    // would show up as a second interstitial creation or as the warning that it already exists.
    w.ClearLog();
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_EQ(w.Count(Info("Createing Interstitial Ad")), 1);
    EXPECT_EQ(w.Count(Warn("Interstitial is already initialized!!")), 0);
    EXPECT_EQ(w.Count(Info("Initializing MaxSDK")), 1);
}

// A social SDK that throws and one that reports failure take different paths and log different
// texts. In both cases the attribution SDK must still start, and ActivateApp must not be called.
TEST(FacebookInitializer, AFailingSocialSdkIsLoggedAndStartUpGoesOn) {
    struct Case {
        bool throws, succeeds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true,
         true,
         {"Simulated social SDK failure while initializing", Warn("Failed to initialize Facebook SDK")}},
        {false, false, {Warn("Failed to Initialize the Facebook SDK")}},
    };
    for (const Case& c : cases) {
        World w;
        auto k = SocialSdk::Get().knobs();
        k.throwOnInitialize = c.throws;
        k.initializeSucceeds = c.succeeds;
        // The knobs have to be in place before start-up, which is when the social SDK is
        // initialised.
        SocialSdk::Get().SetKnobs(k);
        ASSERT_TRUE(w.StartAndCreateFormats());
        for (const std::string& line : c.expected) EXPECT_TRUE(w.Has(line)) << line;
        EXPECT_TRUE(AttributionSdk::IsInitialized());
        EXPECT_EQ(SocialSdk::Get().calls().Count("ActivateApp"), 0);
    }
}

TEST(SingularAdDataSender, EveryReportIsRecordedAndTheFifthAndTenthOfAFormatSendAnEvent) {
    World w;
    services::AdInfo rewarded{"id", "REWARDED", "Net", "np", "pl", 0.25};
    services::AdInfo inter{"id2", "INTER", "Net", "np", "pl", 0.5};
    services::AdInfo banner{"id3", "BANNER", "Net", "np", "pl", 0.1};
    for (int i = 1; i <= 11; ++i) {
        SingularAdDataSender::SendAdData(rewarded.adUnitIdentifier, rewarded);
        if (i <= 5) SingularAdDataSender::SendAdData(inter.adUnitIdentifier, inter);
        SingularAdDataSender::SendAdData(banner.adUnitIdentifier, banner);
    }
    EXPECT_EQ(AttributionSdk::Events(), (std::vector<std::string>{"RV_5", "IS_5", "RV_10"}));
    auto revenues = AttributionSdk::Revenues();
    ASSERT_EQ(revenues.size(), 27u);
    EXPECT_EQ(revenues[0].adPlatform, "MediationPlatform");
    EXPECT_EQ(revenues[0].currency, "USD");
    EXPECT_EQ(revenues[0].revenue, 0.25);
    EXPECT_EQ(revenues[0].networkName, "Net");
    EXPECT_EQ(revenues[0].placementName, "pl");
    SdkRuntime::StartFresh();
    EXPECT_EQ(SingularAdDataSender::RV_COUNT.value(), 0);
}

TEST(TideWell, MediationRevenueReportsReachTheAttributionSdk) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }));
    // Lets the interstitial interval pass, so the show that follows is not turned down.
    w.Advance(30);
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    w.Frames(2);
    auto revenues = AttributionSdk::Revenues();
    // Other formats may report revenue too, so the interstitial is searched for by its ad unit id
    // instead of by position.
    EXPECT_TRUE(
        std::any_of(revenues.begin(), revenues.end(), [](auto& r) { return r.adUnitId == kInterId; }));
    EXPECT_EQ(SingularAdDataSender::IS_COUNT.value(), 1);
}

}  // namespace
