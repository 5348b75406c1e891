// The game's door to the SDK's ads manager and stage tracker.
#include "game/core/PublisherSdk.h"

#include <utility>

#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Events/EventTracker.h"

namespace game {

// Forwards each advert and stage call to a replacement function when one is set, and otherwise to
// the SDK, so callers need not know which of them answers.
bool PublisherSdk::IsRewardedReady() {
    return isRewardedReady ? isRewardedReady() : sdk::AdsManager::IsRewardedReady();
}

void PublisherSdk::ShowRewarded(std::function<void()> rewardCallback) {
    // The callback is moved in just one branch, so a single receiver owns it.
    if (showRewarded)
        showRewarded(std::move(rewardCallback));
    else
        sdk::AdsManager::ShowRewarded(std::move(rewardCallback));
}

// Has no replacement: it returns the SDK's own event by reference, so handlers attached here are
// still on the SDK's event when showInterstitial is replaced.
sdk::Event<>& PublisherSdk::OnBeforeInterstitial() { return sdk::AdsManager::OnBeforeInterstitial; }

bool PublisherSdk::ShowInterstitial() {
    return showInterstitial ? showInterstitial() : sdk::AdsManager::ShowInterstitial();
}

bool PublisherSdk::IsPlayOnReady() {
    return isPlayOnReady ? isPlayOnReady() : sdk::AdsManager::IsPlayOnReady();
}

bool PublisherSdk::ShowPlayOn() { return showPlayOn ? showPlayOn() : sdk::AdsManager::ShowPlayOn(); }

bool PublisherSdk::InitializeAdverty(engine::GameObject* mainCamera) {
    return initializeAdverty ? initializeAdverty(mainCamera) : sdk::AdsManager::InitializeAdverty(mainCamera);
}

void PublisherSdk::ClearStage(int stageNum, const std::string& stageName) {
    if (clearStage)
        clearStage(stageNum, stageName);
    else
        sdk::EventTracker::ClearStage(stageNum, stageName);
}

}  // namespace game
