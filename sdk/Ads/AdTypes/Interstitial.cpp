// Loading, interval-limited showing and delayed retries of the interstitial.
#include "sdk/Ads/AdTypes/Interstitial.h"

#include <algorithm>

#include "engine/Time.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/GameHandler.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/shared/Format.h"

namespace sdk {

namespace {
float Now() { return engine::Time::realtimeSinceStartup; }
}  // namespace

std::shared_ptr<Interstitial> Interstitial::Create() {
    // Construct needs shared_from_this, so the shared_ptr must exist before it runs.
    std::shared_ptr<Interstitial> i(new Interstitial());
    i->Construct();
    return i;
}

float Interstitial::_interval() const {
    const AdSettings* s = TidewellSettings::AdSettings();
    // Without settings the record's own default applies, 30 seconds.
    return s ? s->interstitialInterval : AdSettings{}.interstitialInterval;
}

void Interstitial::Construct() {
    const AdSettings* settings = TidewellSettings::AdSettings();
    adUnitId_ = settings ? settings->AOS_IS_AdUnitID : std::string();
    TidewellLogger::Info("Createing Interstitial Ad");
    auto self = shared_from_this();
    auto& mediation = services::MediationSdk::Get();
    loaded_ = mediation.OnInterstitialLoadedEvent.Add(OnMainThread(self, &Interstitial::OnAdLoadedEvent));
    loadFailed_ =
        mediation.OnInterstitialLoadFailedEvent.Add(OnMainThread(self, &Interstitial::OnAdLoadFailedEvent));
    displayFailed_ = mediation.OnInterstitialAdFailedToDisplayEvent.Add(
        OnMainThread(self, &Interstitial::OnAdDisplayFailedEvent));
    hidden_ = mediation.OnInterstitialHiddenEvent.Add(OnMainThread(self, &Interstitial::OnAdHiddenEvent));
    hiddenReset_ = mediation.OnInterstitialHiddenEvent.Add(OnMainThread(self, &Interstitial::ResetTimer));
    if (settings && settings->resetTimerOnRewarded) {
        rewardedHidden_ =
            mediation.OnRewardedAdHiddenEvent.Add(OnMainThread(self, &Interstitial::ResetTimer));
        rewardedReward_ = mediation.OnRewardedAdReceivedRewardEvent.Add(
            OnMainThread(self, &Interstitial::ResetTimerForRewarded));
    }
    if (settings && settings->HasAPSKey(AdType::Interstitial))
        LoadAPSInterstitial();
    else
        LoadInterstitialAd();
}

bool Interstitial::IsReady() { return services::MediationSdk::Get().IsInterstitialReady(_adUnitID()); }

void Interstitial::LoadInterstitialAd() {
    if (AdsManager::IsAdTypeActive(AdType::Interstitial) && !IsReady())
        services::MediationSdk::Get().LoadInterstitial(_adUnitID());
}

void Interstitial::LoadAPSInterstitial() {
    TidewellLogger::Info("Loading APS Interstitial");
    // Construct comes here only after HasAPSKey succeeded, so the settings exist. Reloads and
    // retries call LoadInterstitialAd directly, without asking for a new bid.
    LoadWithHeaderBidding(weak_from_this(), _adUnitID(), TidewellSettings::AdSettings()->AOS_APS_IS_SlotID,
                          &services::MediationSdk::SetInterstitialLocalExtraParameter,
                          &Interstitial::LoadInterstitialAd);
}

bool Interstitial::Show() {
    if (RefusedWhileShowing("ShowInterstitial is called while an interstitial ad is showing")) return false;
    if (!IsReady()) {
        TidewellLogger::Info("Interstitial ad is not loaded yet");
        LoadInterstitialAd();
        return false;
    }
    float now = Now();
    if (now >= _lastInterstitialTimestamp + _interval()) {
        // A handler may disable this format ("remove ads"): stay alive for the call, show nothing.
        auto keepAlive = shared_from_this();
        showing_ = true;
        GameHandler::Raise(OnBeforeShow, "OnBeforeInterstitial");
        if (disposed_) return false;
        TidewellLogger::Info("Show Interstitial");
        services::MediationSdk::Get().ShowInterstitial(_adUnitID());
        return true;
    }
    TidewellLogger::Info("You are trying to show interstitial ad too frequently.\nPlease wait " +
                         Format::Float(_lastInterstitialTimestamp + _interval() - now) +
                         " seconds before showing another Interstitial");
    return false;
}

float Interstitial::GetTimeUntilNextInterstitial() const {
    // Zero or negative once the interval has passed: timestamp 100, interval 30 and time 140 give
    // -10. It says nothing about whether an ad is loaded.
    return _lastInterstitialTimestamp + _interval() - Now();
}

void Interstitial::OnAdLoadedEvent(const std::string&, const services::AdInfo& adInfo) {
    // A success starts the delays over, so the next failure waits 25 seconds again.
    _retryAttempt = 0;
    TidewellLogger::Debug("Interstitial ad loaded");
    TidewellLogger::Debug(adInfo.ToString());
}

void Interstitial::OnAdLoadFailedEvent(const std::string&, const services::ErrorInfo&) {
    // Successive failures wait 25, 50 and 75 seconds, then 75 each time: the cap limits the delay,
    // not the number of retries.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    TryLoadingAfterDelay(static_cast<float>(_retryAttempt) * RetryInterval);
}

void Interstitial::TryLoadingAfterDelay(float delay) {
    MainThreadDispatcher::Instance().StartRoutine(LoadAfterDelay(weak_from_this(), delay));
}

// The weak pointer is taken by value, so it lives in the routine's own frame across the wait
// without keeping the format alive; if the format is gone by then, nothing is loaded.
engine::Routine Interstitial::LoadAfterDelay(std::weak_ptr<Interstitial> self, float delay) {
    co_await engine::RealSeconds{delay};
    if (auto s = self.lock()) s->LoadInterstitialAd();
}

void Interstitial::OnAdDisplayFailedEvent(const std::string&, const services::ErrorInfo&,
                                          const services::AdInfo&) {
    showing_ = false;
    GameHandler::Raise(OnAfterShow, "OnAfterInterstitial");
    if (!disposed_) LoadInterstitialAd();
}

void Interstitial::OnAdHiddenEvent(const std::string&, const services::AdInfo&) {
    showing_ = false;
    GameHandler::Raise(OnAfterShow, "OnAfterInterstitial");
    if (!disposed_) LoadInterstitialAd();
}

void Interstitial::ResetTimer(const std::string&, const services::AdInfo&) {
    _lastInterstitialTimestamp = Now();
}

// Does the same as ResetTimer; it is separate because the reward event passes an extra argument.
void Interstitial::ResetTimerForRewarded(const std::string&, const services::Reward&,
                                         const services::AdInfo&) {
    _lastInterstitialTimestamp = Now();
}

void Interstitial::Dispose() {
    disposed_ = true;
    TidewellLogger::Info("Disposing Interstitial Ad");
    services::MediationSdk::Get().OnInterstitialLoadedEvent.Remove(loaded_);
    services::MediationSdk::Get().OnInterstitialLoadFailedEvent.Remove(loadFailed_);
    services::MediationSdk::Get().OnInterstitialAdFailedToDisplayEvent.Remove(displayFailed_);
    services::MediationSdk::Get().OnInterstitialHiddenEvent.Remove(hidden_);
    services::MediationSdk::Get().OnInterstitialHiddenEvent.Remove(hiddenReset_);
    services::MediationSdk::Get().OnRewardedAdHiddenEvent.Remove(rewardedHidden_);
    services::MediationSdk::Get().OnRewardedAdReceivedRewardEvent.Remove(rewardedReward_);
}

}  // namespace sdk
