// The retry state and the header-bidding load shared by the full-screen formats (interstitial
// and rewarded).
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/Ads/AdTypes/AdTypeBase.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/MediationSdk.h"

namespace sdk {

class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int32_t MaxRetryCount = 3;
    static constexpr float RetryInterval = 25;  // seconds

    int32_t retryAttempt() const { return _retryAttempt; }
    // From just before its before-show event until it closes or fails to display. A show of the
    // same format meanwhile is refused: a before-show handler that shows again would otherwise
    // hand the network a second show, and raise a second after-show event, for one ad.
    bool showing() const { return showing_; }

protected:
    using SetExtraParameter = void (services::MediationSdk::*)(const std::string& adUnitId,
                                                               const std::string& key, std::any value);

    // Asks the header-bidding SDK for a video bid on the slot; on the main thread its answer, bid
    // or error, becomes the unit's extra parameter, then load runs. Dropped formats do nothing.
    template <class T>
    static void LoadWithHeaderBidding(std::weak_ptr<T> weak, const std::string& adUnitId,
                                      const std::string& slotId, SetExtraParameter setExtra,
                                      void (T::*load)()) {
        auto request = services::HeaderBiddingSdk::Get().VideoAdRequest(320, 480, slotId);
        auto pass = [weak, adUnitId, setExtra, load, main = MainThreadDispatcher::Main()](const char* key,
                                                                                          std::any answer) {
            main.Run([weak, adUnitId, setExtra, load, key, answer] {
                auto self = weak.lock();
                if (!self) return;
                (services::MediationSdk::Get().*setExtra)(adUnitId, key, answer);
                ((*self).*load)();
            });
        };
        request.onSuccess = [pass](const services::BidResponse& response) {
            pass(services::MediationSdk::kHeaderBiddingResponseKey, response);
        };
        request.onFailure = [pass](const services::BidError& error) {
            pass(services::MediationSdk::kHeaderBiddingErrorKey, error);
        };
        request.LoadAd();
    }

    // True, after logging the warning, while this format shows.
    bool RefusedWhileShowing(const char* warning) const {
        if (!showing_) return false;
        TidewellLogger::Warn(warning);
        return true;
    }

    int32_t _retryAttempt = 0;
    bool showing_ = false;
    // Set by Dispose. A game handler may disable the format while the format is raising its
    // event; the format then does nothing more.
    bool disposed_ = false;
};

}  // namespace sdk
