// The game's calls into the publisher SDK (rewarded ads and stage events), in one place. The SDK
// is a separate library that is not linked into the game yet, so each call goes through a
// replaceable function; with none installed, no rewarded ad is ever ready and stage reports
// are only counted.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class PublisherSdk {
public:
    // AdsManager.IsRewardedReady: a rewarded advertisement is loaded.
    static inline std::function<bool()> isRewardedReady;
    // AdsManager.ShowRewarded: shows it; the callback runs once, when the reward is earned.
    static inline std::function<void(std::function<void()>)> showRewarded;
    // EventTracker.ClearStage.
    static inline std::function<void(int, const std::string&)> clearStage;

    static bool IsRewardedReady() { return isRewardedReady ? isRewardedReady() : false; }
    static void ShowRewarded(std::function<void()> rewardCallback) {
        if (showRewarded) showRewarded(std::move(rewardCallback));
    }
    static void ClearStage(int stageNum, const std::string& stageName) {
        clearedStages.emplace_back(stageNum, stageName);
        if (clearStage) clearStage(stageNum, stageName);
    }

    // Every stage reported this run, in order.
    static inline std::vector<std::pair<int, std::string>> clearedStages;

    static void ResetForTests() {
        isRewardedReady = nullptr;
        showRewarded = nullptr;
        clearStage = nullptr;
        clearedStages.clear();
    }
};

}  // namespace game
