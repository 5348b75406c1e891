// The game's door to the SDK's ads manager and stage tracker.
#include "game/core/PublisherSdk.h"

#include <utility>

#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Events/EventTracker.h"

namespace game {

bool PublisherSdk::IsRewardedReady() {
    return isRewardedReady ? isRewardedReady() : sdk::AdsManager::IsRewardedReady();
}

void PublisherSdk::ShowRewarded(std::function<void()> rewardCallback) {
    if (showRewarded)
        showRewarded(std::move(rewardCallback));
    else
        sdk::AdsManager::ShowRewarded(std::move(rewardCallback));
}

void PublisherSdk::ClearStage(int stageNum, const std::string& stageName) {
    if (clearStage)
        clearStage(stageNum, stageName);
    else
        sdk::EventTracker::ClearStage(stageNum, stageName);
}

}  // namespace game
