// Format creation in order, guard messages and the disable operations of the ads manager.
#include "sdk/Ads/Manager/AdsManager.h"

#include "engine/World.h"
#include "engine/WorldLocal.h"
#include "sdk/Ads/AdTypes/PlayOn.h"
#include "sdk/Core/GameHandler.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/InGameAdSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

namespace {
// Owns the ad formats and passes the game's calls to them. Creation needs both the game's request
// and a ready mediation SDK, so Initialize and PrepareManager can come in either order and the
// later one starts the routine. That routine creates the formats one after another with optional
// pauses, then the audio ad and the in-game ads, and finally raises OnInitialized. Everything
// shares this one state: an empty pointer means not created or disabled, which each public call
// checks before forwarding.
struct State {
    bool _isInitializeRequested = false;
    bool creationStarted = false;  // format creation runs once, whoever starts it
    // Initialize replaces this with the game's choice, and each Disable call that drops a format
    // clears its flag, so the create functions will not bring that format back.
    AdType _activeAdTypes = AdType::All;
    std::shared_ptr<Interstitial> _interstitial;
    std::shared_ptr<Rewarded> _rewarded;
    std::shared_ptr<Banner> _banner;
    std::shared_ptr<PlayOnBase> _playOn;
    std::unique_ptr<Adverty> _adverty;
    EventToken rewardedLoaded;
};
SdkLocal<State> state;
// Stands in for the audio ad in tests; a fresh start of the SDK keeps it.
engine::WorldLocal<std::function<std::shared_ptr<PlayOnBase>()>> playOnFactory;

AdSettings* Settings() { return TidewellSettings::AdSettings(); }
// Guard messages name the format's ad unit id: it ships in every build and travels with every
// request, so it is no secret, and it tells which unit is misconfigured. Keys are never logged.
std::string Id(const std::string& (AdSettings::*field)() const) {
    const AdSettings* s = Settings();
    return s ? (s->*field)() : std::string();
}
std::string InterId() { return Id(&AdSettings::interstitialAdUnitId); }
std::string RewardedId() { return Id(&AdSettings::rewardedAdUnitId); }
std::string BannerId() { return Id(&AdSettings::bannerAdUnitId); }

engine::GameObject* MainCamera() {
    // Current may only be asked for when a world exists. With several tagged cameras the first
    // found is used; with none the result is null.
    if (!engine::World::HasCurrent()) return nullptr;
    auto cameras = engine::World::Current().FindWithTag("MainCamera");
    return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

// ---- Start ----

void AdsManager::Initialize(AdType adTypes) {
    if (state->_isInitializeRequested) {
        TidewellLogger::Warn("AdsManager is already initializing or initialized!");
        return;
    }
    state->_isInitializeRequested = true;
    state->_activeAdTypes = adTypes;
    if (!services::MediationSdk::Get().IsInitialized()) {
        TidewellLogger::Info("AdsManager will be initialized after MaxSdk is initialized..");
        return;
    }
    TidewellLogger::Info("Initializing AdsManager..");
    if (!state->creationStarted) MainThreadDispatcher::Instance().StartRoutine(InitializeAdTypes());
}

void AdsManager::PrepareManager() {
    TidewellLogger::Info("Preparing Ads Manager");
    // Without a request from the game nothing is created here; Initialize then starts the routine
    // itself once it is called.
    if (state->_isInitializeRequested && !state->creationStarted)
        MainThreadDispatcher::Instance().StartRoutine(InitializeAdTypes());
}

bool AdsManager::IsAdTypeActive(AdType adType) { return HasFlag(state->_activeAdTypes, adType); }

engine::Routine AdsManager::InitializeAdTypes() {
    AdSettings* settings = Settings();
    if (!settings) {
        TidewellLogger::Info(
            "Ads Manager is not prepared. It will continue initialization after settings are loaded.");
        co_return;
    }
    state->creationStarted = true;
    if (!settings->AOS_APS_AppID.empty()) {
        TidewellLogger::Info("Initializing APS");
        auto& aps = services::HeaderBiddingSdk::Get();
        aps.Initialize(settings->AOS_APS_AppID);
        aps.SetMediationNetwork(AdsManager::kMediationNetwork);
        aps.SetUseGeoLocation(true);
    }
    const float delay = settings->adInitializationDelay;
    const uint64_t run = SdkState::run();
    struct Step {
        bool (*create)();
        const char* name;
    };
    const Step steps[] = {{&AdsManager::CreateBanner, "CreateBanner"},
                          {&AdsManager::CreateInterstitial, "CreateInterstitial"},
                          {&AdsManager::CreateRewarded, "CreateRewarded"}};
    const char* labels[] = {"First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};
    const auto order = static_cast<uint16_t>(settings->adInitializationOrder);
    for (int position = 0; position < 3; ++position) {
        int digit = (order >> (6 - 3 * position)) & 7;
        if (digit != 1 && digit != 2 && digit != 4) {
            // Only the three format flags name a format; anything else would pick past the list.
            TidewellLogger::Warn("Ad initialization order " + std::to_string(order) +
                                 " names no format in place " + std::to_string(position + 1) +
                                 "; that place is skipped");
            continue;
        }
        const Step& step = steps[digit / 2];
        if (step.create()) {
            TidewellLogger::Info(std::string(labels[position]) + step.name);
            if (delay > 0) co_await engine::RealSeconds{delay};
            if (run != SdkState::run()) co_return;
        }
    }
    if (CreatePlayOn()) {
        TidewellLogger::Info("Creating PlayOn");
        if (delay > 0) co_await engine::RealSeconds{delay};
        if (run != SdkState::run()) co_return;
    }
    // Read again: the settings may have changed during the waits.
    if (AdSettings* s = Settings(); s && s->initializeAdvertyOnAwake) {
        CreateAdverty(MainCamera());
        TidewellLogger::Info("Creating Adverty");
    }
    GameHandler::RaiseOnceAndClear(OnInitialized, "OnInitialized");
}

// Like the other create functions, returns true only when this call made the format; the start
// routine logs and pauses on that result.
bool AdsManager::CreateBanner() {
    if (state->_banner) {
        TidewellLogger::Warn("Banner is already initialized!");
        return false;
    }
    const AdSettings* s = Settings();
    // Three conditions must hold: settings are loaded, the game asked for the format and has not
    // disabled it, and the settings report a banner.
    if (s && IsAdTypeActive(AdType::Banner) && s->hasBanner()) {
        state->_banner = Banner::Create();
        return true;
    }
    TidewellLogger::Info("Skipping banner initialization");
    return false;
}

bool AdsManager::CreateInterstitial() {
    if (state->_interstitial) {
        TidewellLogger::Warn("Interstitial is already initialized!!");
        return false;
    }
    const AdSettings* s = Settings();
    if (s && IsAdTypeActive(AdType::Interstitial) && s->hasInterstitial()) {
        state->_interstitial = Interstitial::Create();
        return true;
    }
    TidewellLogger::Info("Skipping intersitial initialization");
    return false;
}

bool AdsManager::CreateRewarded() {
    if (state->_rewarded) {
        TidewellLogger::Warn("Rewarded is already initialized!");
        return false;
    }
    const AdSettings* s = Settings();
    if (s && IsAdTypeActive(AdType::Rewarded) && s->hasRewarded()) {
        state->_rewarded = Rewarded::Create();
        state->rewardedLoaded = services::MediationSdk::Get().OnRewardedAdLoadedEvent.Add(
            [main = MainThreadDispatcher::Main()](std::string adUnitId, services::AdInfo adInfo) {
                main.Run([adUnitId, adInfo] { AdsManager::InternalLoadedCallback(adUnitId, adInfo); });
            });
        return true;
    }
    TidewellLogger::Info("Skipping rewarded initialization");
    return false;
}

bool AdsManager::CreatePlayOn() {
    if (state->_playOn) {
        TidewellLogger::Warn("PlayOn is already initialized!");
        return false;
    }
    const AdSettings* s = Settings();
    if (s && !s->AOS_PlayOnApiKey.empty()) {
        // A factory set by SetPlayOnFactory takes the place of the real audio ad.
        const auto& factory = playOnFactory.value();
        state->_playOn = factory ? factory() : PlayOn::Create();
        // A factory may return null; the slot then stays empty and the audio calls treat the
        // format as not created.
        if (!state->_playOn) return false;
        state->_playOn->Initialize();
        return true;
    }
    TidewellLogger::Info("PlayOn Api Key is empty! Skipping PlayOn initialization");
    return false;
}

void AdsManager::CreateAdverty(engine::GameObject* mainCamera) {
    const AdSettings* s = Settings();
    // Without a key no object is made, so hasAdverty stays false.
    if (!s || s->AOS_AdvertyApiKey.empty()) {
        TidewellLogger::Info("Adverty Api Key is empty! Skipping Adverty initialization");
        return;
    }
    state->_adverty = std::make_unique<Adverty>(mainCamera);
}

void AdsManager::InternalLoadedCallback(const std::string&, const services::AdInfo&) {
    // A notification still on its way when the format was disabled raises nothing.
    if (state->_rewarded) GameHandler::Raise(OnRewardedAdLoaded, "OnRewardedAdLoaded");
}

// ---- Interstitial ----

bool AdsManager::IsInterstitialReady() {
    if (!state->_interstitial) {
        TidewellLogger::Info(
            "IsInterstitialReady is called but interstitial ad is not created or has been destroyed - AD "
            "UNIT ID: " +
            InterId());
        return false;
    }
    return state->_interstitial->IsReady();
}

float AdsManager::GetTimeUntilNextInterstitial() {
    if (!state->_interstitial) {
        TidewellLogger::Info(
            "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been destroyed "
            "- AD "
            "UNIT ID: " +
            InterId());
        // Zero is only a placeholder here and does not promise a showing: ShowInterstitial still
        // returns false without the format.
        return 0;
    }
    return state->_interstitial->GetTimeUntilNextInterstitial();
}

bool AdsManager::ShowInterstitial() {
    if (!state->_interstitial) {
        TidewellLogger::Info(
            "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT "
            "ID: " +
            InterId());
        return false;
    }
    return state->_interstitial->Show();
}

// ---- Rewarded ----

bool AdsManager::IsRewardedReady() {
    if (!state->_rewarded) {
        TidewellLogger::Info(
            "IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: " +
            RewardedId());
        return false;
    }
    return state->_rewarded->IsReady();
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
    if (!state->_rewarded) {
        TidewellLogger::Info(
            "ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: " +
            RewardedId());
        return false;
    }
    // Refused before SetReward, so a bad call neither replaces a pending callback nor shows an ad
    // that could not pay out.
    if (!rewardCallback) {
        TidewellLogger::Warn("Rewarding callback is not set properly!");
        return false;
    }
    // Must be stored before Show, since the reward event looks for it once the ad is running.
    state->_rewarded->SetReward(std::move(rewardCallback));
    return state->_rewarded->Show();
}

// ---- Banner ----

bool AdsManager::IsBannerDisplayed() {
    if (!state->_banner) {
        TidewellLogger::Info(
            "IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD UNIT ID: " +
            BannerId());
        return false;
    }
    return state->_banner->IsDisplayed();
}

bool AdsManager::IsBannerReady() {
    if (!state->_banner) {
        TidewellLogger::Info(
            "IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: " +
            BannerId());
        return false;
    }
    return state->_banner->IsReady();
}

void AdsManager::ShowBanner() {
    if (!state->_banner) {
        // With no banner to act on, the wish is kept in the settings, where HideBanner can reverse
        // it; the last of the two calls wins.
        if (AdSettings* s = Settings()) s->showBannerOnLoad = true;
        TidewellLogger::Info(
            "ShowBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: " +
            BannerId());
        return;
    }
    state->_banner->Show();
}

void AdsManager::HideBanner() {
    if (!state->_banner) {
        if (AdSettings* s = Settings()) s->showBannerOnLoad = false;
        TidewellLogger::Info(
            "HideBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: " +
            BannerId());
        return;
    }
    state->_banner->Hide();
}

// ---- Audio ads ----

bool AdsManager::ShowPlayOn() {
    if (!state->_playOn) {
        TidewellLogger::Info(
            "ShowPlayOn is called but PlayOn is not created or has been destroyed - PlayOn API Key: ");
        return false;
    }
    // IsReady comes first so that nothing is shown before the audio SDK has started. With PlayOn,
    // Show can still return false afterwards, when no ad is available or automatic showing is on.
    return state->_playOn->IsReady() && state->_playOn->Show();
}

void AdsManager::HidePlayOn() {
    if (!state->_playOn) {
        TidewellLogger::Info(
            "HidePlayOn is called but PlayOn is not created or has been destroyed - PlayOn API Key: ");
        return;
    }
    // A hide request before the SDK has started is dropped, not remembered.
    if (state->_playOn->IsReady()) state->_playOn->Hide();
}

bool AdsManager::IsPlayOnReady() {
    if (!state->_playOn) {
        TidewellLogger::Info(
            "IsPlayOnReady is called but PlayOn is not created or has been destroyed - PlayOn API Key: ");
        return false;
    }
    // For PlayOn, true means that the SDK has started; it does not promise that an ad is
    // available.
    return state->_playOn->IsReady();
}

bool AdsManager::LinkLogoToRectTransform(PlayOnLogoAnchor position, engine::RectTransform* rectTransform,
                                         engine::Component* canvas) {
    if (!state->_playOn) return false;
    const AdSettings* s = Settings();
    // PlayOn makes the same check, but doing it here also covers an object supplied by the
    // factory.
    if (s && s->playOnPosition.useScreenPositioning) {
        TidewellLogger::Warn("PlayOn is using screen positioning. LinkLogoToRectTransform will not work.");
        return false;
    }
    return state->_playOn->LinkLogoToRectTransform(position, rectTransform, canvas);
}

// ---- In-game ads ----

bool AdsManager::InitializeAdverty(engine::GameObject* mainCamera) {
    const AdSettings* s = Settings();
    // With this setting the start routine is in charge of creation, so the call is refused even if
    // that routine has not got there yet.
    if (s && s->initializeAdvertyOnAwake) {
        TidewellLogger::Warn(
            "Adverty was initialized upon Awake! If you want to change camera, use 'ChangeAdvertyCamera()'.");
        return false;
    }
    if (state->_adverty) {
        TidewellLogger::Warn("Adverty was already initialized!");
        return false;
    }
    CreateAdverty(mainCamera);
    return true;
}

void AdsManager::ChangeAdvertyCamera(engine::GameObject* mainCamera) {
    // Tested first because the log line below reads the camera's name.
    if (!mainCamera) {
        TidewellLogger::Error("Cannot set null as a Adverty main camera!");
        return;
    }
    TidewellLogger::Info(mainCamera->name + " is set to Adverty main camera");
    services::InGameAdSdk::Get().SetMainCamera(mainCamera);
}

// ---- Disabling ----

void AdsManager::DisableAdType(AdType adType) {
    // Separate tests, not a chain, so a combined value disables several formats in one call. Audio
    // and in-game ads are not touched here.
    if (HasFlag(adType, AdType::Banner)) DisableBanner();
    if (HasFlag(adType, AdType::Rewarded)) DisableRewarded();
    if (HasFlag(adType, AdType::Interstitial)) DisableInterstitial();
}

void AdsManager::DisableBanner() {
    if (!state->_banner) return;
    // Dispose comes before the pointer is released because other owners may keep the object alive
    // for a while, and its event handlers have to be gone by then.
    state->_banner->Dispose();
    state->_banner.reset();
    // Without this a later CreateBanner would make the banner again.
    state->_activeAdTypes = state->_activeAdTypes & ~AdType::Banner;
}

void AdsManager::DisableRewarded() {
    if (!state->_rewarded) return;
    state->_rewarded->Dispose();
    state->_rewarded.reset();
    state->_activeAdTypes = state->_activeAdTypes & ~AdType::Rewarded;
    services::MediationSdk::Get().OnRewardedAdLoadedEvent.Remove(state->rewardedLoaded);
}

void AdsManager::DisableInterstitial() {
    // Nothing to do when the format was never created or is already disabled, so repeated calls
    // are harmless.
    if (!state->_interstitial) return;
    state->_interstitial->Dispose();
    state->_interstitial.reset();
    state->_activeAdTypes = state->_activeAdTypes & ~AdType::Interstitial;
}

// ---- Access ----

void AdsManager::SetPlayOnFactory(std::function<std::shared_ptr<PlayOnBase>()> factory) {
    // Takes effect at the next CreatePlayOn and leaves an existing audio ad alone. An empty
    // function brings back the real PlayOn.
    playOnFactory.value() = std::move(factory);
}

// These accessors lend a pointer without ownership: it is null before creation and after
// disabling, and must not be kept across a Disable call.
Interstitial* AdsManager::interstitial() { return state->_interstitial.get(); }
Rewarded* AdsManager::rewarded() { return state->_rewarded.get(); }
Banner* AdsManager::banner() { return state->_banner.get(); }
PlayOnBase* AdsManager::playOn() { return state->_playOn.get(); }
bool AdsManager::hasAdverty() { return state->_adverty != nullptr; }

}  // namespace sdk
