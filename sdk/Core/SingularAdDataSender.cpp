// Ad-revenue records and milestone events.
#include "sdk/Core/SingularAdDataSender.h"

#include "sdk/services/AttributionSdk.h"

namespace sdk {

// Turns one paid-ad callback into an attribution record, then advances a per-run counter for the
// rewarded or interstitial format; other formats are reported without being counted.
void SingularAdDataSender::SendAdData(const std::string&, const services::AdInfo& adInfo) {
    services::AdRevenueRecord record;
    record.adPlatform = kAdPlatform;
    record.currency = kCurrency;
    record.revenue = adInfo.revenue;
    record.adUnitId = adInfo.adUnitIdentifier;
    record.networkName = adInfo.networkName;
    record.placementName = adInfo.placement;
    services::AttributionSdk::AdRevenue(record);
    if (adInfo.adFormat == "REWARDED") {
        // Counted before the test, so the fifth report has n = 5 and sends RV_5, while the sixth
        // sends nothing.
        int32_t n = ++RV_COUNT;
        if (n == 5 || n == 10) services::AttributionSdk::Event("RV_" + std::to_string(n));
    } else if (adInfo.adFormat == "INTER") {
        int32_t n = ++IS_COUNT;
        if (n == 5 || n == 10) services::AttributionSdk::Event("IS_" + std::to_string(n));
    }
}

}  // namespace sdk
