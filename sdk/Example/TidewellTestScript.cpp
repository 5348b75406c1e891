// Handlers, event hooks and the per-frame labels of the SDK test panel.
#include "sdk/Example/TidewellTestScript.h"

#include <cstdio>
#include <functional>
#include <map>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/Review.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/InGameAdSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

// Runs the SDK test panel in both directions. Outward, a button's handler name goes through Call
// to a small method that forwards to the ads manager, the event tracker or another SDK module.
// Back, the SDK's state arrives in two ways: through event hooks that Start registers and
// OnDestroy removes, and through polling in Update, which rewrites button labels and states on
// each frame. The hooks and the polling both change buttons through Set, which accepts a missing
// button, so a panel may leave some of them unassigned.
void TidewellTestScript::Reflect(engine::Fields& f) {
    f("_bigBadCanvas", _bigBadCanvas);
    f("_playonAdUnitAnchor", _playonAdUnitAnchor);
    f("_initializeAdsManagerButton", _initializeAdsManagerButton);
    f("_showInterstitialButton", _showInterstitialButton);
    f("_showRewardedButton", _showRewardedButton);
    f("_showBannerButton", _showBannerButton);
    f("_hideBannerButton", _hideBannerButton);
}

void TidewellTestScript::Start() {
    AdsManager::ShowBanner();
    // The handlers reach the panel through a handle: they outlive it if it goes first.
    engine::Ref<TidewellTestScript> self = this;
    // Wraps a method without arguments as an event callback. The panel is looked up at each call,
    // not at registration, so an event that fires after the panel is gone does nothing.
    auto on = [self](void (TidewellTestScript::*method)()) {
        return [self, method] {
            if (TidewellTestScript* panel = self.get()) (panel->*method)();
        };
    };
    // The token members remember each registration, and OnDestroy needs them to remove exactly
    // these callbacks. A hook added here needs its own token and a matching Remove there.
    AdsManager::OnInitialized.Replace(initialized_, on(&TidewellTestScript::HideInitializeAdsManagerButton));
    AdsManager::OnRewardedAdLoaded.Replace(rewardedLoaded_, on(&TidewellTestScript::OnRewarededReady));
    // Interstitial and rewarded ads share one overlay: either kind shows it before the ad and
    // hides it afterwards.
    AdsManager::OnBeforeInterstitial.Replace(beforeInterstitial_, on(&TidewellTestScript::ShowBadCanvas));
    AdsManager::OnBeforeRewarded.Replace(beforeRewarded_, on(&TidewellTestScript::ShowBadCanvas));
    AdsManager::OnAfterInterstitial.Replace(afterInterstitial_,
                                            on(&TidewellTestScript::HideBadCanvasAfterAd));
    AdsManager::OnAfterRewarded.Replace(afterRewarded_, on(&TidewellTestScript::HideBadCanvasAfterAd));
    auto cameras = gameObject().world().FindWithTag("MainCamera");
    // The first object with the tag is used when there are several; with none, the call is still
    // made, with null.
    services::InGameAdSdk::Get().SetMainCamera(cameras.empty() ? nullptr : cameras.front());
}

// Takes back the six registrations made in Start, each from the event it was made on.
void TidewellTestScript::OnDestroy() {
    AdsManager::OnInitialized.Remove(initialized_);
    AdsManager::OnRewardedAdLoaded.Remove(rewardedLoaded_);
    AdsManager::OnBeforeInterstitial.Remove(beforeInterstitial_);
    AdsManager::OnBeforeRewarded.Remove(beforeRewarded_);
    AdsManager::OnAfterInterstitial.Remove(afterInterstitial_);
    AdsManager::OnAfterRewarded.Remove(afterRewarded_);
}

void TidewellTestScript::Update() {
    // The polling below would flood the log with the ads manager's info messages.
    const LogLevel level = TidewellSettings::GetLogLevel();
    // The level is lowered only for the length of this method and restored on its last line. An
    // early return added in between would leave the whole SDK at Warning, and the next frame would
    // then save Warning as the level to restore.
    TidewellSettings::SetLogLevel(LogLevel::Warning);
    const float remaining = AdsManager::GetTimeUntilNextInterstitial();
    if (AdsManager::IsInterstitialReady()) {
        // A loaded interstitial can still be held back by the time between ads, so readiness alone
        // does not enable the button. With 3.456 seconds left the label reads "Waiting for 3.46
        // seconds.."; at zero or below the button becomes usable.
        if (remaining > 0) {
            char label[64];
            // The size limit cuts an overlong text instead of writing past the buffer.
            std::snprintf(label, sizeof label, "Waiting for %.2f seconds..", remaining);
            Set(_showInterstitialButton.get(), label, false);
        } else {
            Set(_showInterstitialButton.get(), "Show Interstitial", true);
        }
    } else {
        Set(_showInterstitialButton.get(), "Loading Interstitial..", false);
    }
    if (AdsManager::IsRewardedReady())
        Set(_showRewardedButton.get(), "Show Rewarded", true);
    else
        Set(_showRewardedButton.get(), "Loading Rewarded..", false);
    // At most one of the two banner buttons is usable: Hide while the banner is displayed, Show
    // while it is ready but not displayed, and neither before it is ready. Their labels are left
    // alone.
    if (AdsManager::IsBannerReady()) {
        const bool displayed = AdsManager::IsBannerDisplayed();
        SetInteractable(_showBannerButton.get(), !displayed);
        SetInteractable(_hideBannerButton.get(), displayed);
    } else {
        SetInteractable(_showBannerButton.get(), false);
        SetInteractable(_hideBannerButton.get(), false);
    }
    TidewellSettings::SetLogLevel(level);
}

// ---- Handlers ----

void TidewellTestScript::Ads_InitializeAdsManager() { AdsManager::Initialize(AdType::All); }
void TidewellTestScript::Ads_ShowIS() { AdsManager::ShowInterstitial(); }
void TidewellTestScript::Ads_ShowRV() {
    // The reward is just a log line, which shows that the callback ran.
    AdsManager::ShowRewarded([] { TidewellLogger::Info("-- Your Reward --"); });
}
void TidewellTestScript::Ads_ShowBN() { AdsManager::ShowBanner(); }
void TidewellTestScript::Ads_HideBN() { AdsManager::HideBanner(); }

void TidewellTestScript::Ads_SetPlayOnPos() {
    engine::RectTransform* anchor = _playonAdUnitAnchor.get();
    engine::Canvas* canvas = nullptr;
    // The search for the canvas starts at the anchor's parent, not at the anchor. With no anchor,
    // or an anchor without a parent, canvas stays null and the link call below is still made.
    if (anchor && anchor->transform().parent())
        canvas = anchor->transform().parent()->gameObject().GetComponentInParent<engine::Canvas>();
    AdsManager::LinkLogoToRectTransform(PlayOnLogoAnchor::Centered, anchor, canvas);
}

void TidewellTestScript::Ads_ShowPlayOn() { AdsManager::ShowPlayOn(); }
void TidewellTestScript::Ads_HidePlayOn() { AdsManager::HidePlayOn(); }
void TidewellTestScript::Ads_DisableIS() { AdsManager::DisableAdType(AdType::Interstitial); }
void TidewellTestScript::Ads_DisableRV() { AdsManager::DisableAdType(AdType::Rewarded); }
void TidewellTestScript::Ads_DisableBN() { AdsManager::DisableAdType(AdType::Banner); }
// The fixed name gives log text such as "Trying Stage 10" for stageNum 10.
void TidewellTestScript::Events_TryStage(int stageNum) { EventTracker::TryStage(stageNum, "Stage"); }
void TidewellTestScript::Events_ClearStage(int stageNum) { EventTracker::ClearStage(stageNum, "Stage"); }
void TidewellTestScript::Show_MediationDebugger() { services::MediationSdk::Get().ShowMediationDebugger(); }
void TidewellTestScript::Show_Review() { Review::RequestReview(); }
void TidewellTestScript::OpenAppSettings() { Privacy::OpenAppSettings(); }

// Looks the name up among the handlers without arguments first, then compares it with the two
// stage events, which alone use stageNum. The match is exact, including case. A new handler must
// be added here, or buttons that name it get false and log an error.
bool TidewellTestScript::Call(const std::string& handler, int stageNum) {
    using Self = TidewellTestScript;
    // Built once, on the first call, and shared by all panels; this works because it holds method
    // pointers and no panel object.
    static const std::map<std::string, void (Self::*)()> plain = {
        {"Ads_InitializeAdsManager", &Self::Ads_InitializeAdsManager},
        {"Ads_ShowIS", &Self::Ads_ShowIS},
        {"Ads_ShowRV", &Self::Ads_ShowRV},
        {"Ads_ShowBN", &Self::Ads_ShowBN},
        {"Ads_HideBN", &Self::Ads_HideBN},
        {"Ads_SetPlayOnPos", &Self::Ads_SetPlayOnPos},
        {"Ads_ShowPlayOn", &Self::Ads_ShowPlayOn},
        {"Ads_HidePlayOn", &Self::Ads_HidePlayOn},
        {"Ads_DisableIS", &Self::Ads_DisableIS},
        {"Ads_DisableRV", &Self::Ads_DisableRV},
        {"Ads_DisableBN", &Self::Ads_DisableBN},
        {"Show_MediationDebugger", &Self::Show_MediationDebugger},
        {"Show_Review", &Self::Show_Review},
        {"OpenAppSettings", &Self::OpenAppSettings},
    };
    if (auto it = plain.find(handler); it != plain.end()) {
        (this->*it->second)();
        return true;
    }
    if (handler == "Events_TryStage") {
        Events_TryStage(stageNum);
        return true;
    }
    if (handler == "Events_ClearStage") {
        Events_ClearStage(stageNum);
        return true;
    }
    return false;
}

// ---- Event handlers ----

void TidewellTestScript::HideInitializeAdsManagerButton() {
    // The button stays visible; it is relabelled and can no longer be pressed.
    Set(_initializeAdsManagerButton.get(), "Ads Manager Initialized", false);
}

void TidewellTestScript::ShowBadCanvas() {
    TidewellLogger::Info("SHOW LOADING CANVAS");
    // Without an assigned overlay, showing and hiding it come down to the log line.
    if (_bigBadCanvas) _bigBadCanvas->SetActive(true);
}

void TidewellTestScript::HideBadCanvasAfterAd() {
    TidewellLogger::Info("HIDE LOADING CANVAS AFTER AD");
    if (_bigBadCanvas) _bigBadCanvas->SetActive(false);
}

void TidewellTestScript::OnRewarededReady() { TidewellLogger::Info("REWARED IS READY"); }

// ---- Labels ----

std::string TidewellTestScript::Label(const engine::Button* button) {
    // A missing button and a button without a text both give an empty label, so the caller cannot
    // tell them apart.
    if (!button) return "";
    const engine::Text* text = button->gameObject().GetComponentInChildren<engine::Text>(true);
    return text ? text->text : "";
}

void TidewellTestScript::Set(engine::Button* button, const std::string& label, bool interactable) {
    if (!button) return;
    // A button without a text child still gets its interactable state.
    if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) text->text = label;
    button->interactable = interactable;
}

void TidewellTestScript::SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

HIVE_COMPONENT(TidewellTestScript)

}  // namespace sdk
