// A developer panel for exercising the SDK on a device: its buttons start the ads manager, show
// and hide every format, disable formats, link the audio-ad logo, send stage events and open the
// mediation debugger and the review prompt; every frame the buttons' labels and states follow
// the SDK's readiness. An overlay covers the panel while a full-screen ad is on screen.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/shared/Event.h"

namespace sdk {

class TidewellTestScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> _bigBadCanvas;
    engine::Ref<engine::RectTransform> _playonAdUnitAnchor;
    engine::Ref<engine::Button> _initializeAdsManagerButton;
    engine::Ref<engine::Button> _showInterstitialButton;
    engine::Ref<engine::Button> _showRewardedButton;
    engine::Ref<engine::Button> _showBannerButton;
    engine::Ref<engine::Button> _hideBannerButton;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Button handlers.
    void Ads_InitializeAdsManager();
    void Ads_ShowIS();
    void Ads_ShowRV();
    void Ads_ShowBN();
    void Ads_HideBN();
    void Ads_SetPlayOnPos();
    void Ads_ShowPlayOn();
    void Ads_HidePlayOn();
    void Ads_DisableIS();
    void Ads_DisableRV();
    void Ads_DisableBN();
    void Events_TryStage(int stageNum);
    void Events_ClearStage(int stageNum);
    void Show_MediationDebugger();
    void Show_Review();
    void OpenAppSettings();

    // Runs the handler of that name (stageNum for the stage events); false for an unknown name.
    bool Call(const std::string& handler, int stageNum);

    // The label of a button: the first text among its children.
    static std::string Label(const engine::Button* button);

private:
    void HideInitializeAdsManagerButton();
    void ShowBadCanvas();
    void HideBadCanvasAfterAd();
    void OnRewarededReady();
    static void Set(engine::Button* button, const std::string& label, bool interactable);
    static void SetInteractable(engine::Button* button, bool interactable);

    EventToken initialized_, rewardedLoaded_, beforeInterstitial_, beforeRewarded_, afterInterstitial_,
        afterRewarded_;
};

}  // namespace sdk
