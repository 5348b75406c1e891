// One mediation banner of the configured ad unit at the configured position: created once,
// shown or hidden on request, re-created at once when a load fails.
#pragma once

#include <memory>
#include <string>

#include "sdk/Ads/AdTypes/AdTypeBase.h"
#include "sdk/services/MediationTypes.h"
#include "sdk/shared/Event.h"

namespace sdk {

class Banner : public AdTypeBase, public std::enable_shared_from_this<Banner> {
public:
    static std::shared_ptr<Banner> Create();

    bool IsReady() override { return true; }
    bool Show() override;
    bool IsDisplayed() const { return _isBannerDisplayed; }
    bool isCreated() const { return _isBannerCreated; }
    void Hide();
    void Dispose() override;

private:
    Banner() = default;
    void Construct();
    const std::string& _adUnitID() const { return adUnitId_; }
    // Creates the mediation banner; shows it when show is set.
    void CreateMaxBannerAd(bool show);
    void LoadAPSBanner();
    void OnAdLoadFailed(const std::string& adUnitId, const services::ErrorInfo& errorInfo);

    bool _isBannerDisplayed = false;
    bool _isBannerCreated = false;
    std::string adUnitId_;
    EventToken loadFailed_;
};

}  // namespace sdk
