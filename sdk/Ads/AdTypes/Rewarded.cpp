// Loading, showing, reward delivery and delayed retries of the rewarded advertisement.
#include "sdk/Ads/AdTypes/Rewarded.h"

#include <algorithm>

#include "sdk/Core/GameHandler.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

namespace {}  // namespace

std::shared_ptr<Rewarded> Rewarded::Create() {
    std::shared_ptr<Rewarded> r(new Rewarded());
    // Runs after the shared_ptr exists, because the handlers and the header-bidding load need
    // shared_from_this and weak_from_this.
    r->Construct();
    return r;
}

void Rewarded::Construct() {
    const AdSettings* settings = TidewellSettings::AdSettings();
    adUnitId_ = settings ? settings->AOS_RV_AdUnitID : std::string();
    TidewellLogger::Info("Createing Rewarded Ad");
    auto self = shared_from_this();
    auto& mediation = services::MediationSdk::Get();
    loaded_ = mediation.OnRewardedAdLoadedEvent.Add(OnMainThread(self, &Rewarded::OnAdLoadedEvent));
    loadFailed_ =
        mediation.OnRewardedAdLoadFailedEvent.Add(OnMainThread(self, &Rewarded::OnAdLoadFailedEvent));
    displayFailed_ =
        mediation.OnRewardedAdFailedToDisplayEvent.Add(OnMainThread(self, &Rewarded::OnAdDisplayFailedEvent));
    displayed_ = mediation.OnRewardedAdDisplayedEvent.Add(OnMainThread(self, &Rewarded::OnAdDisplayedEvent));
    hidden_ = mediation.OnRewardedAdHiddenEvent.Add(OnMainThread(self, &Rewarded::OnAdHiddenEvent));
    reward_ =
        mediation.OnRewardedAdReceivedRewardEvent.Add(OnMainThread(self, &Rewarded::OnAdReceivedRewardEvent));
    if (settings && settings->HasAPSKey(AdType::Rewarded))
        LoadAPSRewarded();
    else
        LoadRewardedAd();
}

bool Rewarded::IsReady() { return services::MediationSdk::Get().IsRewardedAdReady(_adUnitID()); }

void Rewarded::LoadRewardedAd() {
    if (!IsReady()) services::MediationSdk::Get().LoadRewardedAd(_adUnitID());
}

void Rewarded::LoadAPSRewarded() {
    TidewellLogger::Info("Loading APS Rewarded Ad");
    LoadWithHeaderBidding(weak_from_this(), _adUnitID(), TidewellSettings::AdSettings()->AOS_APS_RV_SlotID,
                          &services::MediationSdk::SetRewardedAdLocalExtraParameter,
                          &Rewarded::LoadRewardedAd);
}

bool Rewarded::Show() {
    if (RefusedWhileShowing("ShowRewarded is called while a rewarded ad is showing")) return false;
    bool ready = IsReady();
    if (ready) {
        // A handler may disable this format ("remove ads"): stay alive for the call, show nothing.
        auto keepAlive = shared_from_this();
        showing_ = true;
        GameHandler::Raise(OnBeforeShow, "OnBeforeRewarded");
        if (disposed_) return false;
        TidewellLogger::Info("Show Rewarded");
        services::MediationSdk::Get().ShowRewardedAd(_adUnitID());
    } else {
        TidewellLogger::Info("Rewarded ad is not loaded yet");
        LoadRewardedAd();
    }
    return ready;
}

void Rewarded::OnAdLoadedEvent(const std::string&, const services::AdInfo&) { _retryAttempt = 0; }

void Rewarded::OnAdLoadFailedEvent(const std::string&, const services::ErrorInfo&) {
    // The cap limits the wait, not the number of tries. The first failure in a row waits one
    // RetryInterval, the second two, and from MaxRetryCount on every retry waits the same longest
    // time until a load succeeds and resets the counter.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    MainThreadDispatcher::Instance().StartRoutine(
        LoadAfterDelay(weak_from_this(), static_cast<float>(_retryAttempt) * RetryInterval));
}

// Static and holding only a weak pointer, so a waiting retry does not keep a dropped ad alive.
// Both parameters are taken by value because the coroutine outlives the caller's arguments.
engine::Routine Rewarded::LoadAfterDelay(std::weak_ptr<Rewarded> self, float delay) {
    co_await engine::RealSeconds{delay};
    if (auto s = self.lock()) s->LoadRewardedAd();
}

void Rewarded::OnAdDisplayFailedEvent(const std::string&, const services::ErrorInfo&,
                                      const services::AdInfo&) {
    showing_ = false;
    GameHandler::Raise(OnAfterShow, "OnAfterRewarded");
    if (!disposed_) LoadRewardedAd();
}

void Rewarded::OnAdDisplayedEvent(const std::string&, const services::AdInfo&) {}

void Rewarded::OnAdHiddenEvent(const std::string&, const services::AdInfo&) {
    showing_ = false;
    GameHandler::Raise(OnAfterShow, "OnAfterRewarded");
    if (!disposed_) LoadRewardedAd();
}

void Rewarded::OnAdReceivedRewardEvent(const std::string&, const services::Reward&, const services::AdInfo&) {
    // Taken before it runs: a callback that asks for the next reward keeps that new one pending.
    std::function<void()> reward = std::move(_onRewarded);
    // A moved-from std::function has an unspecified state; clearing it makes hasPendingReward
    // report false and keeps a repeated reward event from running the same callback twice.
    _onRewarded = nullptr;
    GameHandler::Run("the reward callback", reward);
}

void Rewarded::Dispose() {
    disposed_ = true;
    TidewellLogger::Info("Disposing Rewarded Ad");
    services::MediationSdk::Get().OnRewardedAdLoadedEvent.Remove(loaded_);
    services::MediationSdk::Get().OnRewardedAdLoadFailedEvent.Remove(loadFailed_);
    services::MediationSdk::Get().OnRewardedAdFailedToDisplayEvent.Remove(displayFailed_);
    services::MediationSdk::Get().OnRewardedAdDisplayedEvent.Remove(displayed_);
    services::MediationSdk::Get().OnRewardedAdHiddenEvent.Remove(hidden_);
    services::MediationSdk::Get().OnRewardedAdReceivedRewardEvent.Remove(reward_);
}

}  // namespace sdk
