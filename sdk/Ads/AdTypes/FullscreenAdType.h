// The retry state shared by the full-screen formats (interstitial and rewarded).
#pragma once

#include <cstdint>

#include "sdk/Ads/AdTypes/AdTypeBase.h"

namespace sdk {

class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int32_t MaxRetryCount = 3;
    static constexpr float RetryInterval = 25;  // seconds

    int32_t retryAttempt() const { return _retryAttempt; }

protected:
    int32_t _retryAttempt = 0;
    // Set by Dispose. A game handler may disable the format while the format is raising its
    // event; the format then does nothing more.
    bool disposed_ = false;
};

}  // namespace sdk
