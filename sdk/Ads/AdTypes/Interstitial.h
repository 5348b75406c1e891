// One interstitial of the configured ad unit, kept loaded, shown no more often than the
// configured interval (real time), reloaded after every showing and retried with a growing delay.
#pragma once

#include <memory>
#include <string>

#include "engine/Routine.h"
#include "sdk/Ads/AdTypes/FullscreenAdType.h"
#include "sdk/Core/SdkEvent.h"
#include "sdk/services/MediationTypes.h"

namespace sdk {

class Interstitial : public FullscreenAdType, public std::enable_shared_from_this<Interstitial> {
public:
    // The ads manager's OnBeforeInterstitial / OnAfterInterstitial.
    static inline SdkEvent<> OnBeforeShow;
    static inline SdkEvent<> OnAfterShow;

    // Construction (by the ads manager): registers the handlers and starts the first load.
    static std::shared_ptr<Interstitial> Create();

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;
    // Seconds until the interval allows the next showing; negative once it has passed.
    float GetTimeUntilNextInterstitial() const;
    float lastInterstitialTimestamp() const { return _lastInterstitialTimestamp; }

private:
    Interstitial() = default;
    void Construct();
    float _interval() const;
    const std::string& _adUnitID() const { return adUnitId_; }
    void LoadInterstitialAd();
    void LoadAPSInterstitial();
    void TryLoadingAfterDelay(float delay);
    static engine::Routine LoadAfterDelay(std::weak_ptr<Interstitial> self, float delay);

    void OnAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const services::ErrorInfo& errorInfo);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const services::ErrorInfo& errorInfo,
                                const services::AdInfo& adInfo);
    void OnAdHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
    void ResetTimer(const std::string& adUnitId, const services::AdInfo& adInfo);
    void ResetTimerForRewarded(const std::string& adUnitId, const services::Reward& reward,
                               const services::AdInfo& adInfo);

    float _lastInterstitialTimestamp = 0;
    std::string adUnitId_;
    EventToken loaded_, loadFailed_, displayFailed_, hidden_, hiddenReset_, rewardedHidden_, rewardedReward_;
};

}  // namespace sdk
