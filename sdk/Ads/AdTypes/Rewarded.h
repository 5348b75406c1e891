// One rewarded advertisement of the configured ad unit, kept loaded, shown on request; the
// pending reward callback runs once, when the reward is earned.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "sdk/Ads/AdTypes/FullscreenAdType.h"
#include "sdk/Core/SdkEvent.h"
#include "sdk/services/MediationTypes.h"

namespace sdk {

class Rewarded : public FullscreenAdType, public std::enable_shared_from_this<Rewarded> {
public:
    // The ads manager's OnBeforeRewarded / OnAfterRewarded.
    static inline SdkEvent<> OnBeforeShow;
    static inline SdkEvent<> OnAfterShow;

    static std::shared_ptr<Rewarded> Create();

    // Stores the pending reward callback, replacing any earlier one.
    void SetReward(std::function<void()> reward) { _onRewarded = std::move(reward); }
    bool hasPendingReward() const { return static_cast<bool>(_onRewarded); }
    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

private:
    Rewarded() = default;
    void Construct();
    const std::string& _adUnitID() const { return adUnitId_; }
    void LoadRewardedAd();
    void LoadAPSRewarded();
    static engine::Routine LoadAfterDelay(std::weak_ptr<Rewarded> self, float delay);

    void OnAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const services::ErrorInfo& errorInfo);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const services::ErrorInfo& errorInfo,
                                const services::AdInfo& adInfo);
    void OnAdDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
    void OnAdHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
    void OnAdReceivedRewardEvent(const std::string& adUnitId, const services::Reward& reward,
                                 const services::AdInfo& adInfo);

    std::function<void()> _onRewarded;
    std::string adUnitId_;
    EventToken loaded_, loadFailed_, displayFailed_, displayed_, hidden_, reward_;
};

}  // namespace sdk
