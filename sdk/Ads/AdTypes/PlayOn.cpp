// Start-up, automatic and manual showing, logo linking and revenue reports of the audio ad.
#include "sdk/Ads/AdTypes/PlayOn.h"

#include "engine/ui/RectTransform.h"
#include "sdk/Ads/ApplicationLifecycleTracker.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

namespace {
services::AudioAdSdk& Sdk() { return services::AudioAdSdk::Get(); }
const AdSettings& PlayOnSettings() {
    static const AdSettings defaults;
    const AdSettings* s = TidewellSettings::AdSettings();
    return s ? *s : defaults;
}
bool ShowsAutomatically() {
    return PlayOnSettings().showPlayOnAfterInterstitial && PlayOnSettings().playOnInterstitialCount > 0;
}
}  // namespace

std::shared_ptr<PlayOn> PlayOn::Create() { return std::shared_ptr<PlayOn>(new PlayOn()); }

void PlayOn::Initialize() {
    auto self = shared_from_this();
    initialized_ = Sdk().OnInitializationFinished.Add(OnMainThread(self, &PlayOn::OnInitialized));
    initializationFailed_ =
        Sdk().OnInitializationFailed.Add(OnMainThread(self, &PlayOn::OnInitializationFailed));
    // After the interstitial's own hidden handlers, which registered when it was created.
    if (ShowsAutomatically())
        interstitialHidden_ = services::MediationSdk::Get().OnInterstitialHiddenEvent.Add(
            OnMainThread(self, &PlayOn::AutoShowPlayOn));
    Sdk().Initialize(PlayOnSettings().playOnAPIKey(), PlayOnSettings().iOS_storeID);
}

void PlayOn::OnInitializationFailed(int32_t code, const std::string& message) {
    TidewellLogger::Error("PlayOn initialization failed with error code " + std::to_string(code) +
                          " and message " + message);
}

void PlayOn::OnInitialized() {
    Sdk().OnInitializationFinished.Remove(initialized_);
    _adUnit = Sdk().CreateAdUnit(services::AudioAdUnitType::AudioLogoAd);
    const PlayOnPosition& p = PlayOnSettings().playOnPosition;
    _adUnit->SetLogo(static_cast<int32_t>(p.playOnLogoAnchor), p.playOnLogoOffset.x, p.playOnLogoOffset.y,
                     p.playOnLogoSize);
    Sdk().DispatcherObject().AddComponent<ApplicationLifecycleTracker>();
    if (Privacy::IS_GDPR_APPLICABLE() == 1)
        Sdk().SetGdprConsent(Privacy::HAS_ATT_CONSENT, Privacy::TCString());
    Sdk().SetDoNotSell(!Privacy::HAS_ATT_CONSENT, Privacy::CCPA_STRING);
    Sdk().SetIsChildDirected(false);
    impression_ = _adUnit->OnImpression.Add(OnMainThread(shared_from_this(), &PlayOn::OnAdImpression));
}

// Tells whether the SDK has started, not whether an ad is loaded; Show checks availability itself.
bool PlayOn::IsReady() {
    if (Sdk().IsInitialized()) return true;
    TidewellLogger::Info("PlayOn is not initialized");
    return false;
}

bool PlayOn::Show() {
    if (ShowsAutomatically()) {
        TidewellLogger::Warn("PlayOn is set to show after " +
                             std::to_string(PlayOnSettings().playOnInterstitialCount) +
                             ". Do you really want to manually show PlayOn?");
        return false;
    }
    if (_adUnit && _adUnit->IsAdAvailable()) {
        TidewellLogger::Info("Show PlayOn");
        _adUnit->ShowAd();
        return true;
    }
    TidewellLogger::Info("PlayOn Ad Unit is not available yet");
    return false;
}

void PlayOn::Hide() {
    TidewellLogger::Info("Hide PlayON");
    if (_adUnit) _adUnit->CloseAd();
}

void PlayOn::AutoShowPlayOn(const std::string&, const services::AdInfo&) {
    // Without an ad unit (no successful start) automatic shows are skipped silently.
    if (!_adUnit) return;
    const int32_t count = PlayOnSettings().playOnInterstitialCount;
    const int32_t previous = _shownCount;
    _shownCount = previous + 1;
    if (count <= 0 || previous % count != 0) return;
    if (_adUnit->IsAdAvailable()) {
        _adUnit->ShowAd();
        return;
    }
    TidewellLogger::Info("PlayOn Ad Unit is not available yet");
    _shownCount -= 1;  // the next close tries again
}

bool PlayOn::LinkLogoToRectTransform(PlayOnLogoAnchor position, engine::RectTransform* rectTransform,
                                     engine::Component* canvas) {
    if (!_adUnit) {
        TidewellLogger::Error("PlayOn is not initialized!");
        return false;
    }
    if (PlayOnSettings().playOnPosition.useScreenPositioning) {
        TidewellLogger::Info("Using legacy PlayOn positioning! Do not use PlayOnAnchor");
        return false;
    }
    _adUnit->LinkLogoToRectTransform(static_cast<int32_t>(position), rectTransform, canvas, true);
    return true;
}

void PlayOn::OnAdImpression(const services::AudioAdImpression& impressionData) {
    services::AdRevenueRecord record;
    record.adPlatform = AD_PLATFORM;
    record.currency = AD_CURRENCY;
    // The floating-point divisor keeps fractions: a reported 2.5 is recorded as 0.0025.
    record.revenue = impressionData.revenue / 1000.0;
    record.placementName = impressionData.placementId;
    record.adType = services::AudioAdUnitTypeName(impressionData.adUnitType);
    services::AttributionSdk::AdRevenue(record);
}

void PlayOn::Dispose() {
    services::MediationSdk::Get().OnInterstitialHiddenEvent.Remove(interstitialHidden_);
    Sdk().OnInitializationFinished.Remove(initialized_);
    Sdk().OnInitializationFailed.Remove(initializationFailed_);
    if (_adUnit) {
        _adUnit->OnImpression.Remove(impression_);
        _adUnit->Dispose();
        _adUnit.reset();
    }
}

}  // namespace sdk
