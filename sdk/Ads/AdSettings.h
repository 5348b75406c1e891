// The advertising record of the SDK settings: formats, timings and the identifiers per platform.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/Ads/AdType.h"
#include "sdk/Ads/PlayOnPosition.h"

namespace sdk {

struct AdSettings {
    bool initializeOnLoad = true;
    bool showBannerOnLoad = true;
    AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
    float adInitializationDelay = 2;
    float interstitialInterval = 30;
    bool resetTimerOnRewarded = true;
    int32_t bannerPosition = 7;  // the mediation service's code: bottom centre

    std::string AOS_IS_AdUnitID, AOS_RV_AdUnitID, AOS_BN_AdUnitID;
    std::string AOS_IS_Backup_AdUnitID, AOS_RV_Backup_AdUnitID, AOS_BN_Backup_AdUnitID;  // not read
    std::string AOS_APS_AppID;
    std::string AOS_APS_IS_SlotID, AOS_APS_RV_SlotID, AOS_APS_BN_SlotID;
    std::string AOS_PlayOnApiKey;
    std::string AOS_AdvertyApiKey;

    // The other mobile platform's identifiers: kept with the settings, not read here.
    std::string iOS_IS_AdUnitID, iOS_RV_AdUnitID, iOS_BN_AdUnitID;
    std::string iOS_IS_Backup_AdUnitID, iOS_RV_Backup_AdUnitID, iOS_BN_Backup_AdUnitID;
    std::string iOS_APS_AppID, iOS_APS_IS_SlotID, iOS_APS_RV_SlotID, iOS_APS_BN_SlotID;
    std::string iOS_PlayOnApiKey, iOS_AdvertyApiKey;
    std::string iOS_storeID;

    bool showPlayOnAfterInterstitial = true;
    int32_t playOnInterstitialCount = 2;
    PlayOnPosition playOnPosition;
    bool initializeAdvertyOnAwake = true;

    // Read accessors of the platform this build runs as (Android).
    const std::string& interstitialAdUnitId() const { return AOS_IS_AdUnitID; }
    const std::string& rewardedAdUnitId() const { return AOS_RV_AdUnitID; }
    const std::string& bannerAdUnitId() const { return AOS_BN_AdUnitID; }
    const std::string& playOnAPIKey() const { return AOS_PlayOnApiKey; }
    const std::string& advertyApiKey() const { return AOS_AdvertyApiKey; }
    const std::string& apsAppId() const { return AOS_APS_AppID; }
    const std::string& apsInterstitialSlotId() const { return AOS_APS_IS_SlotID; }
    const std::string& apsRewardedSlotId() const { return AOS_APS_RV_SlotID; }
    const std::string& apsBannerSlotId() const { return AOS_APS_BN_SlotID; }
    bool hasInterstitial() const { return !AOS_IS_AdUnitID.empty(); }
    bool hasRewarded() const { return !AOS_RV_AdUnitID.empty(); }
    bool hasBanner() const { return !AOS_BN_AdUnitID.empty(); }
    bool HasAPSKey() const { return !AOS_APS_AppID.empty(); }
    // False without an app id; otherwise whether the slot of that one format is set.
    bool HasAPSKey(AdType adType) const;
};

}  // namespace sdk
