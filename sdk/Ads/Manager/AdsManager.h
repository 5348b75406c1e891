// The game's door to advertising: creates the formats in the configured order once the
// mediation service is ready, and answers show, ready and hide calls, with a guard message for
// every call on a missing format. All operations are static and called on the main thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/Routine.h"
#include "sdk/Ads/AdType.h"
#include "sdk/Ads/AdTypes/Adverty.h"
#include "sdk/Ads/AdTypes/Banner.h"
#include "sdk/Ads/AdTypes/Interstitial.h"
#include "sdk/Ads/AdTypes/PlayOnBase.h"
#include "sdk/Ads/AdTypes/Rewarded.h"
#include "sdk/Core/SdkEvent.h"

namespace engine {
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace sdk {

class AdsManager {
public:
    // The ad network in use, as the header-bidding SDK is told it: the mediation service.
    static constexpr const char* kMediationNetwork = "Mediation";

    // Raised once, on the main thread, when format creation has finished; then cleared.
    static inline SdkEvent<> OnInitialized;
    // Raised every time a rewarded advertisement has loaded (main thread).
    static inline SdkEvent<> OnRewardedAdLoaded;
    // Handlers go straight to the formats' own events. Before runs inside the show call; after
    // runs when the advertisement closes or fails to display (main thread).
    static inline SdkEvent<>& OnBeforeInterstitial = Interstitial::OnBeforeShow;
    static inline SdkEvent<>& OnAfterInterstitial = Interstitial::OnAfterShow;
    static inline SdkEvent<>& OnBeforeRewarded = Rewarded::OnBeforeShow;
    static inline SdkEvent<>& OnAfterRewarded = Rewarded::OnAfterShow;

    static void Initialize(AdType adTypes);

    static bool IsInterstitialReady();
    static float GetTimeUntilNextInterstitial();
    static bool ShowInterstitial();

    static bool IsRewardedReady();
    // Stores the callback as the pending reward (replacing any earlier one) and shows; the
    // callback runs once, on the main thread, when the reward is earned.
    static bool ShowRewarded(std::function<void()> rewardCallback);

    static bool IsBannerDisplayed();
    static bool IsBannerReady();
    static void ShowBanner();
    static void HideBanner();

    static bool ShowPlayOn();
    static void HidePlayOn();
    static bool IsPlayOnReady();
    static bool LinkLogoToRectTransform(PlayOnLogoAnchor position, engine::RectTransform* rectTransform,
                                        engine::Component* canvas);

    // mainCamera: the camera's scene object.
    static bool InitializeAdverty(engine::GameObject* mainCamera);
    static void ChangeAdvertyCamera(engine::GameObject* mainCamera);

    static void DisableAdType(AdType adType);
    static void DisableBanner();
    static void DisableRewarded();
    static void DisableInterstitial();

    // Used by the bootstrap and the formats.
    static void PrepareManager();
    static bool IsAdTypeActive(AdType adType);

    // What makes the audio-ad format; without one it is PlayOn (tests put a stand-in here).
    static void SetPlayOnFactory(std::function<std::shared_ptr<PlayOnBase>()> factory);

    // The live format objects (null when missing), for the test panel and tests.
    static Interstitial* interstitial();
    static Rewarded* rewarded();
    static Banner* banner();
    static PlayOnBase* playOn();
    static bool hasAdverty();

private:
    static engine::Routine InitializeAdTypes();
    static bool CreateBanner();
    static bool CreateInterstitial();
    static bool CreateRewarded();
    static bool CreatePlayOn();
    static void CreateAdverty(engine::GameObject* mainCamera);
    static void InternalLoadedCallback(const std::string& adUnitId, const services::AdInfo& adInfo);
};

}  // namespace sdk
