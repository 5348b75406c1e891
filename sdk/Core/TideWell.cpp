// Start-up of the SDK and its outside SDKs, in order, with the main-thread continuation.
#include "sdk/Core/TideWell.h"

#include "engine/World.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/FacebookInitializer.h"
#include "sdk/shared/Format.h"
#include "sdk/Core/GameHandler.h"
#include "sdk/Core/Keys.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SingularAdDataSender.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

namespace {
services::MediationSdk& Max() { return services::MediationSdk::Get(); }
struct Tokens {
    EventToken sdkInitialized, interRevenue, rewardedRevenue, bannerRevenue;
};
Tokens tokens;

// Revenue reports reach the sender on the main thread, whatever thread the mediation SDK uses.
auto RevenueHandler() {
    return [](std::string adUnitId, services::AdInfo adInfo) {
        MainThreadDispatcher::RunOnMainThread(
            [adUnitId, adInfo] { SingularAdDataSender::SendAdData(adUnitId, adInfo); });
    };
}
}  // namespace

void TideWell::AfterSceneLoad() {
    initializationStatus = InitializationStatus::NotInitialized;
    TidewellSettings* settings = TidewellSettings::Instance();
    if (!settings) return;  // reported by the settings; the SDK cannot run without them
    if (settings->initializeOnLaunch)
        MainThreadDispatcher::Instance().EnqueueCoroutine(InitializeAfterDelay(processRun));
}

engine::Routine TideWell::InitializeAfterDelay(uint64_t run) {
    TidewellSettings* settings = TidewellSettings::Instance();
    co_await engine::Seconds{settings ? settings->initializationDelay : 2.0f};
    // The dispatcher outlives a process reset (tests, scenario runs): an earlier run's wait ends here.
    if (run != processRun) co_return;
    InitializeImpl();
}

void TideWell::Initialize() {
    TidewellSettings* settings = TidewellSettings::Instance();
    if (!settings) return;
    if (settings->initializeOnLaunch) {
        TidewellLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
        return;
    }
    InitializeImpl();
}

void TideWell::InitializeImpl() {
    if (initializationStatus != InitializationStatus::NotInitialized) {
        TidewellLogger::Warn("Tidewell is already initialized or initializing!");
        return;
    }
    initializationStatus = InitializationStatus::Initializing;
    InitializeMaxSdk();
}

void TideWell::InitializeMaxSdk() {
    TidewellLogger::Info("Initializing MaxSDK");
    // Attribution needs a scene object, which only the main thread may create: the whole
    // readiness callback runs there.
    Max().OnSdkInitializedEvent.Replace(tokens.sdkInitialized, [](services::SdkConfiguration configuration) {
        MainThreadDispatcher::RunOnMainThread([configuration] { OnMaxSdkInitialized(configuration); });
    });
    Max().SetSdkKey(Keys::TIDEWELL_MAX_KEY());
    Max().InitializeSdk();
}

void TideWell::OnMaxSdkInitialized(const services::SdkConfiguration&) {
    InitializeFacebook();
    InitializeSingularSDK();
    MainThreadDispatcher::Instance().Enqueue(&TideWell::Continue);
}

void TideWell::InitializeFacebook() {
    TidewellLogger::Info("Initializing Facebook SDK");
    FacebookInitializer::Initialize();
}

void TideWell::InitializeSingularSDK() {
    TidewellLogger::Info("Initializing Singular SDK");
    if (services::AttributionSdk* old = services::AttributionSdk::instance.get()) {
        old->gameObject().world().Destroy(old->gameObject());
        services::AttributionSdk::instance.reset();
    }
    engine::World::Current().CreateObject(kAttributionObjectName).AddComponent<services::AttributionSdk>();
    services::AttributionSdk::Initialize(Keys::TIDEWELL_SINGULAR_API_KEY(),
                                         Keys::TIDEWELL_SINGULAR_SECRET_KEY());
    services::AttributionSdk::RegisterAppForAdNetworkAttribution();
}

void TideWell::Continue() {
    Max().OnInterstitialAdRevenuePaidEvent.Replace(tokens.interRevenue, RevenueHandler());
    Max().OnRewardedAdRevenuePaidEvent.Replace(tokens.rewardedRevenue, RevenueHandler());
    Max().OnBannerAdRevenuePaidEvent.Replace(tokens.bannerRevenue, RevenueHandler());
    MainThreadDispatcher::Instance().Enqueue(&TideWell::InitializeAdsManager);
    initializationStatus = InitializationStatus::Initialized;
    TidewellSettings* settings = TidewellSettings::Instance();
    LogLevel level = settings ? settings->logLevel.load() : LogLevel::Warning;
    bool testMode = settings && settings->isTestMode;
    TidewellLogger::Info(std::string("\n================== Tidewell ") + Version +
                         " ==================\n    Log Level: " + LogLevelName(level) +
                         "\n    Test Mode: " + Format::Bool(testMode) +
                         "\n========================================================\n");
    GameHandler::RaiseOnceAndClear(OnTidewellInitialized, "OnTidewellInitialized");
}

void TideWell::InitializeAdsManager() {
    AdsManager::PrepareManager();
    TidewellSettings* settings = TidewellSettings::Instance();
    if (settings && settings->adSettings.initializeOnLoad) AdsManager::Initialize(AdType::All);
}

void TideWell::ResetProcessState() {
    ++processRun;
    initializationStatus = InitializationStatus::NotInitialized;
    OnTidewellInitialized.Clear();
    tokens = Tokens{};
}

}  // namespace sdk
