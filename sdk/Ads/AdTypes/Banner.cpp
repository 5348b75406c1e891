// Creating, showing, hiding and re-creating the banner.
#include "sdk/Ads/AdTypes/Banner.h"

#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

namespace {
bool ShowOnLoad() {
    const AdSettings* settings = TidewellSettings::AdSettings();
    return settings && settings->showBannerOnLoad;
}
}  // namespace

std::shared_ptr<Banner> Banner::Create() {
    // Construction takes two steps because Construct calls shared_from_this, which throws until a
    // shared_ptr owns the object.
    std::shared_ptr<Banner> b(new Banner());
    b->Construct();
    return b;
}

void Banner::Construct() {
    const AdSettings* settings = TidewellSettings::AdSettings();
    adUnitId_ = settings ? settings->AOS_BN_AdUnitID : std::string();
    TidewellLogger::Info("Createing Banner Ad");
    loadFailed_ = services::MediationSdk::Get().OnBannerAdLoadFailedEvent.Add(
        OnMainThread(shared_from_this(), &Banner::OnAdLoadFailed));
    if (settings && settings->HasAPSKey(AdType::Banner))
        LoadAPSBanner();
    else
        CreateMaxBannerAd(ShowOnLoad());
}

void Banner::CreateMaxBannerAd(bool show) {
    if (!AdsManager::IsAdTypeActive(AdType::Banner)) return;
    const AdSettings* settings = TidewellSettings::AdSettings();
    services::MediationSdk::Get().CreateBanner(
        _adUnitID(), settings ? settings->bannerPosition : AdSettings{}.bannerPosition);
    _isBannerCreated = true;
    if (show) Show();
}

bool Banner::Show() {
    TidewellLogger::Info("Show Banner");
    if (!_isBannerCreated) {
        TidewellLogger::Info("Banner is not created yet");
        CreateMaxBannerAd(ShowOnLoad());
    }
    services::MediationSdk::Get().ShowBanner(_adUnitID());
    _isBannerDisplayed = true;
    return true;
}

void Banner::Hide() {
    TidewellLogger::Info("Hide Banner");
    services::MediationSdk::Get().HideBanner(_adUnitID());
    _isBannerDisplayed = false;
}

void Banner::LoadAPSBanner() {
    TidewellLogger::Info("Loading APS Banner");
    const AdSettings* settings = TidewellSettings::AdSettings();
    auto request = services::HeaderBiddingSdk::Get().BannerAdRequest(320, 50, settings->AOS_APS_BN_SlotID);
    std::weak_ptr<Banner> weak = weak_from_this();
    auto main = MainThreadDispatcher::Main();
    request.onSuccess = [weak, main](const services::BidResponse& response) {
        main.Run([weak, response] {
            auto self = weak.lock();
            if (!self) return;
            services::MediationSdk::Get().SetBannerLocalExtraParameter(
                self->_adUnitID(), services::MediationSdk::kHeaderBiddingResponseKey, response);
            self->CreateMaxBannerAd(ShowOnLoad());
        });
    };
    request.onFailure = [weak, main](const services::BidError& error) {
        main.Run([weak, error] {
            auto self = weak.lock();
            if (!self) return;
            services::MediationSdk::Get().SetBannerLocalExtraParameter(
                self->_adUnitID(), services::MediationSdk::kHeaderBiddingErrorKey, error);
            self->CreateMaxBannerAd(ShowOnLoad());
        });
    };
    request.LoadAd();
}

void Banner::OnAdLoadFailed(const std::string&, const services::ErrorInfo& errorInfo) {
    TidewellLogger::Info(
        "Banner ad failed to load with error code: " + services::MediationErrorCodeName(errorInfo.code) +
        ", and message: " + errorInfo.message);
    // The new banner keeps the last show/hide request rather than showBannerOnLoad, so a banner
    // the game hid does not come back, and one it showed does not vanish, after a failed load.
    CreateMaxBannerAd(_isBannerDisplayed);
}

void Banner::Dispose() {
    services::MediationSdk::Get().OnBannerAdLoadFailedEvent.Remove(loadFailed_);
    TidewellLogger::Info("Disposing Banner Ad");
    Hide();
    services::MediationSdk::Get().DestroyBanner(_adUnitID());
}

}  // namespace sdk
