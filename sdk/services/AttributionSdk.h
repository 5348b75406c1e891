// The simulated attribution SDK: a component on a scene object plus its static calls
// (initialise with API key and secret, ad-network attribution, ad revenue, named events).
// Every call is recorded; the keys are kept for checks but never recorded in clear.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/services/CallLog.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

struct AdRevenueRecord {
    std::string adPlatform;
    std::string currency;
    double revenue = 0;
    std::string adUnitId;
    std::string networkName;
    std::string placementName;
    std::string adType;
};

class AttributionSdk : public engine::Component {
public:
    // The live component, if any; set when one is created, cleared when it is destroyed.
    static inline SimulationLocal<engine::Ref<AttributionSdk>> instance;

    static void Initialize(const std::string& apiKey, const std::string& secret);
    static void RegisterAppForAdNetworkAttribution();
    static void AdRevenue(const AdRevenueRecord& record);
    static void Event(const std::string& name);

    static bool IsInitialized();
    static std::string apiKey();
    static std::string secret();
    // The most recent events and ad revenues (at most CallLog::kRecentCalls of each), oldest first.
    static std::vector<std::string> Events();
    static std::vector<AdRevenueRecord> Revenues();
    static CallLog& calls();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sdk::services
