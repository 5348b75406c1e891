// The audio advertisement: starts the audio-ad SDK with the privacy state, creates one
// audio-logo ad unit and places its logo, shows it after every n-th closed interstitial (or on
// the game's request when automatic showing is off), and reports each impression's revenue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/Ads/AdTypes/PlayOnBase.h"
#include "sdk/services/AudioAdUnit.h"
#include "sdk/services/MediationTypes.h"
#include "sdk/shared/Event.h"

namespace sdk {

class PlayOn : public PlayOnBase, public std::enable_shared_from_this<PlayOn> {
public:
    // The audio-ad platform as the attribution SDK names it.
    static constexpr const char* AD_PLATFORM = "PlayOn";
    static constexpr const char* AD_CURRENCY = "USD";

    static std::shared_ptr<PlayOn> Create();

    void Initialize() override;
    bool IsReady() override;
    bool Show() override;
    void Hide() override;
    bool LinkLogoToRectTransform(PlayOnLogoAnchor position, engine::RectTransform* rectTransform,
                                 engine::Component* canvas) override;
    void Dispose() override;

    int32_t shownCount() const { return _shownCount; }
    services::AudioAdUnit* adUnit() const { return _adUnit.get(); }

private:
    PlayOn() = default;
    void OnInitialized();
    void OnInitializationFailed(int32_t code, const std::string& message);
    void AutoShowPlayOn(const std::string& adUnitId, const services::AdInfo& adInfo);
    void OnAdImpression(const services::AudioAdImpression& impressionData);

    std::shared_ptr<services::AudioAdUnit> _adUnit;
    int32_t _shownCount = 0;
    EventToken initialized_, initializationFailed_, interstitialHidden_, impression_;
};

}  // namespace sdk
