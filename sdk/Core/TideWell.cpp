// Start-up of the SDK and its outside SDKs, in order, with the main-thread continuation.
#include "sdk/Core/TideWell.h"

#include "engine/World.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/FacebookInitializer.h"
#include "sdk/Core/GameHandler.h"
#include "sdk/Core/Keys.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/SingularAdDataSender.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/shared/Format.h"

namespace sdk {

namespace {
struct Tokens {
    EventToken sdkInitialized, interRevenue, rewardedRevenue, bannerRevenue;
};
SdkLocal<Tokens> tokens;

// Revenue reports reach the sender on the main thread, whatever thread the mediation SDK uses.
auto RevenueHandler() {
    // The main-thread handle is taken while the handler is built, because Main() belongs on the
    // main thread and the handler may be called elsewhere. The arguments are copied into the
    // action, which may run after the callback has returned.
    return [main = MainThreadDispatcher::Main()](std::string adUnitId, services::AdInfo adInfo) {
        main.Run([adUnitId, adInfo] { SingularAdDataSender::SendAdData(adUnitId, adInfo); });
    };
}
}  // namespace

void TideWell::AfterSceneLoad() {
    initializationStatus = InitializationStatus::NotInitialized;
    TidewellSettings* settings = TidewellSettings::Instance();
    if (!settings) return;  // reported by the settings; the SDK cannot run without them
    // The run number is read now and carried into the routine, which compares it after its delay.
    if (settings->initializeOnLaunch)
        MainThreadDispatcher::Instance().EnqueueCoroutine(InitializeAfterDelay(SdkState::run()));
}

engine::Routine TideWell::InitializeAfterDelay(uint64_t run) {
    TidewellSettings* settings = TidewellSettings::Instance();
    co_await engine::Seconds{settings ? settings->initializationDelay : 2.0f};
    // A fresh start of the SDK in this world ends an earlier run's wait here.
    if (run != SdkState::run()) co_return;
    InitializeImpl();
}

void TideWell::Initialize() {
    TidewellSettings* settings = TidewellSettings::Instance();
    if (!settings) return;
    // With initializeOnLaunch set, the delayed routine makes the start itself, so a manual call is
    // refused whether or not the delay is over.
    if (settings->initializeOnLaunch) {
        TidewellLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
        return;
    }
    InitializeImpl();
}

void TideWell::InitializeImpl() {
    // Refuses a call during start-up as well as after it: a second call while the mediation SDK is
    // still starting finds Initializing and only warns.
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
    services::MediationSdk::Get().OnSdkInitializedEvent.Replace(
        tokens->sdkInitialized,
        [main = MainThreadDispatcher::Main()](services::SdkConfiguration configuration) {
            main.Run([configuration] { OnMaxSdkInitialized(configuration); });
        });
    services::MediationSdk::Get().SetSdkKey(Keys::TIDEWELL_MAX_KEY());
    services::MediationSdk::Get().InitializeSdk();
}

void TideWell::OnMaxSdkInitialized(const services::SdkConfiguration&) {
    InitializeFacebook();
    InitializeSingularSDK();
    // Queued rather than called, so Continue runs from the dispatcher's queue and not inside the
    // mediation SDK's callback.
    MainThreadDispatcher::Instance().Enqueue(&TideWell::Continue);
}

void TideWell::InitializeFacebook() {
    TidewellLogger::Info("Initializing Facebook SDK");
    FacebookInitializer::Initialize();
}

void TideWell::InitializeSingularSDK() {
    TidewellLogger::Info("Initializing Singular SDK");
    // An attribution component from an earlier start is destroyed with its scene object and its
    // holder emptied before the new one is created, so two do not stand side by side.
    if (services::AttributionSdk* old = services::AttributionSdk::instance.value().get()) {
        old->gameObject().world().Destroy(old->gameObject());
        services::AttributionSdk::instance.value().reset();
    }
    engine::World::Current().CreateObject(kAttributionObjectName).AddComponent<services::AttributionSdk>();
    services::AttributionSdk::Initialize(Keys::TIDEWELL_SINGULAR_API_KEY(),
                                         Keys::TIDEWELL_SINGULAR_SECRET_KEY());
    services::AttributionSdk::RegisterAppForAdNetworkAttribution();
}

void TideWell::Continue() {
    services::MediationSdk::Get().OnInterstitialAdRevenuePaidEvent.Replace(tokens->interRevenue,
                                                                           RevenueHandler());
    services::MediationSdk::Get().OnRewardedAdRevenuePaidEvent.Replace(tokens->rewardedRevenue,
                                                                       RevenueHandler());
    services::MediationSdk::Get().OnBannerAdRevenuePaidEvent.Replace(tokens->bannerRevenue, RevenueHandler());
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
    // The manager is prepared in either case; initializeOnLoad decides only whether the ad types
    // are initialized now. Missing settings count as off.
    if (settings && settings->adSettings.initializeOnLoad) AdsManager::Initialize(AdType::All);
}

}  // namespace sdk
