// Setting the mediated network's interstitial skip offsets through the platform bridge.
#include "sdk/Ads/Hybid/HyBidWorkaround.h"

#include <exception>

#include "engine/Application.h"
#include "sdk/services/MediatedNetworkSdk.h"

namespace sdk {

// Finds the network's class by name and gives both interstitial kinds the same five-second offset.
// A failed lookup or call that throws a standard exception is logged and ends the attempt, so
// start-up goes on without the offsets.
void HyBidWorkaround::SetOffset() {
    try {
        auto& network = services::MediatedNetworkSdk::FindClass(services::MediatedNetworkSdk::kClassName);
        network.SetHtmlInterstitialSkipOffset(INTERSTITIAL_SKIP_OFFSET);
        network.SetVideoInterstitialSkipOffset(INTERSTITIAL_SKIP_OFFSET);
        engine::Log::Info("[FIX] Setting HyBid skip offset set to " +
                          std::to_string(INTERSTITIAL_SKIP_OFFSET) + "s");
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
    }
}

}  // namespace sdk
