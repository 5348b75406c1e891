// The game's calls into the publisher SDK, in one place: rewarded ads through the ads manager
// and stage reports through the stage tracker. Each call can be redirected (tests stand in for
// an advertisement that is ready and watched); by default it goes to the SDK.
#pragma once

#include "engine/WorldLocal.h"

#include <functional>
#include <string>

namespace game {

class PublisherSdk {
public:
    // Stand-ins for AdsManager.IsRewardedReady, AdsManager.ShowRewarded and
    // EventTracker.ClearStage; empty means the SDK's own.
    static inline engine::WorldLocal<std::function<bool()>> isRewardedReady;
    static inline engine::WorldLocal<std::function<void(std::function<void()>)>> showRewarded;
    static inline engine::WorldLocal<std::function<void(int, const std::string&)>> clearStage;

    // A rewarded advertisement is loaded.
    static bool IsRewardedReady();
    // Shows it; the callback runs once, when the reward is earned.
    static void ShowRewarded(std::function<void()> rewardCallback);
    static void ClearStage(int stageNum, const std::string& stageName);
};

}  // namespace game
