// What the simulated ad-mediation SDK does: readiness, fill, latency, failures, the simulated
// user's behaviour and the callback thread. Settable from JSON and from code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/services/MediationTypes.h"
#include "sdk/services/SimScheduler.h"
#include "sdk/shared/JsonReader.h"

namespace sdk::services {

// Which callback of a fully watched rewarded ad comes first: networks differ.
enum class RewardOrder { RewardFirst, HiddenFirst };
// "rewardFirst" or "hiddenFirst"; nothing for anything else.
std::optional<RewardOrder> ParseRewardOrder(const std::string& text);

struct MediationKnobs {
    float initLatency = 0.5f;        // real seconds until the SDK reports readiness
    bool initializeSucceeds = true;  // false: it never reports readiness
    double fillRate = 1.0;           // chance that a load succeeds
    float loadLatency = 1.0f;        // real seconds a load takes
    MediationErrorCode loadFailureCode = MediationErrorCode::NoFill;
    int32_t failNextLoads = 0;  // the next this many loads fail, whatever the fill rate
    double displayFailRate = 0;
    MediationErrorCode displayFailureCode = MediationErrorCode::AdDisplayFailed;
    int32_t failNextDisplays = 0;
    bool watchToEnd = true;  // the simulated user watches a full-screen ad to its end
    RewardOrder rewardOrder = RewardOrder::RewardFirst;
    bool rewardTwice = false;     // a watched rewarded ad reports its reward twice
    bool rewardLost = false;      // a watched rewarded ad never reports its reward
    float adDuration = 15;        // seconds a full-screen ad runs
    float closeAfter = 3;         // closing early: seconds after it appeared
    bool userControlled = false;  // true: the overlay waits for UserClose (the window's close button)
    float bannerRefreshInterval = 30;
    double revenue = 0.01;  // dollars per impression
    std::string networkName = "SimulatedNetwork";
    CallbackThreadKind callbackThread = CallbackThreadKind::Main;
    int32_t seed = 1;

    // Reads the fields present in a JSON object; bad ones are reported and keep their values.
    void Read(JsonReader& r);
};

}  // namespace sdk::services
