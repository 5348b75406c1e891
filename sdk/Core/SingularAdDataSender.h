// Reports every mediation ad-revenue payment to the attribution SDK, and sends milestone events
// at the 5th and 10th rewarded and interstitial report of a run.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/Core/SdkState.h"
#include "sdk/services/MediationTypes.h"

namespace sdk {

class SingularAdDataSender {
public:
    // The platform name the attribution SDK files mediation revenue under.
    static constexpr const char* kAdPlatform = "MediationPlatform";
    static constexpr const char* kCurrency = "USD";

    static inline SdkLocal<int32_t> IS_COUNT{0};
    static inline SdkLocal<int32_t> RV_COUNT{0};

    static void SendAdData(const std::string& adUnitID, const services::AdInfo& adInfo);
};

}  // namespace sdk
