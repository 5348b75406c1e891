// The game's calls into the publisher SDK, in one place: interstitial, rewarded, audio and
// in-game ads through the ads manager and stage reports through the stage tracker. Each call can
// be redirected (tests stand in for an advertisement that is ready and watched); by default it
// goes to the SDK.
#pragma once

#include <functional>
#include <string>

#include "engine/WorldLocal.h"
#include "sdk/shared/Event.h"

namespace engine {
class GameObject;
}

namespace game {

class PublisherSdk {
public:
    // Stand-ins for the calls below; empty means the SDK's own. A stand-in for ShowInterstitial
    // that shows raises OnBeforeInterstitial() first, as the SDK does.
    static inline engine::WorldLocal<std::function<bool()>> isRewardedReady;
    static inline engine::WorldLocal<std::function<void(std::function<void()>)>> showRewarded;
    static inline engine::WorldLocal<std::function<bool()>> showInterstitial;
    static inline engine::WorldLocal<std::function<bool()>> isPlayOnReady;
    static inline engine::WorldLocal<std::function<bool()>> showPlayOn;
    static inline engine::WorldLocal<std::function<bool(engine::GameObject*)>> initializeAdverty;
    static inline engine::WorldLocal<std::function<void(int, const std::string&)>> clearStage;

    // A rewarded advertisement is loaded.
    static bool IsRewardedReady();
    // Shows it; the callback runs once, when the reward is earned.
    static void ShowRewarded(std::function<void()> rewardCallback);
    // Raised inside ShowInterstitial, just before an interstitial is really shown.
    static sdk::Event<>& OnBeforeInterstitial();
    // True when an interstitial is being shown.
    static bool ShowInterstitial();
    // Audio advertisements.
    static bool IsPlayOnReady();
    static bool ShowPlayOn();
    // Starts in-game advertising with the scene's main camera.
    static bool InitializeAdverty(engine::GameObject* mainCamera);
    static void ClearStage(int stageNum, const std::string& stageName);
};

}  // namespace game
