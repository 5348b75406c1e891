// Header-bidding availability per format.
#include "sdk/Ads/AdSettings.h"

namespace sdk {

// Tells whether one format can use APS: the app id must be set, then that format's own slot id;
// combined flags such as All give false.
bool AdSettings::HasAPSKey(AdType adType) const {
    if (AOS_APS_AppID.empty()) return false;
    switch (adType) {
        case AdType::Banner:
            return !AOS_APS_BN_SlotID.empty();
        case AdType::Interstitial:
            return !AOS_APS_IS_SlotID.empty();
        case AdType::Rewarded:
            return !AOS_APS_RV_SlotID.empty();
        default:
            return false;
    }
}

}  // namespace sdk
