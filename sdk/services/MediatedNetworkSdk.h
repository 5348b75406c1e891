// The simulated mediated ad network reached through the platform bridge: a class looked up by
// name with static setters for the skip offsets of its HTML and video interstitials.
#pragma once

#include <mutex>
#include <string>

#include "sdk/services/CallLog.h"
#include "sdk/shared/JsonReader.h"

namespace sdk::services {

struct MediatedNetworkKnobs {
    bool present = true;  // false: the class lookup fails, as where the network is not in the stack
    void Read(JsonReader& r);
};

class MediatedNetworkSdk {
public:
    static constexpr const char* kClassName = "sim.mediatednetwork.HyBid";

    static MediatedNetworkSdk& Get();

    // The bridge's class lookup: this network when present and the name matches; otherwise it
    // throws std::runtime_error, like a failed lookup across the bridge.
    static MediatedNetworkSdk& FindClass(const std::string& className);
    void SetHtmlInterstitialSkipOffset(int seconds);
    void SetVideoInterstitialSkipOffset(int seconds);

    int htmlSkipOffset() const;
    int videoSkipOffset() const;  // 0 until set
    MediatedNetworkKnobs knobs() const;
    void SetKnobs(const MediatedNetworkKnobs& knobs);
    CallLog& calls() { return calls_; }

private:
    mutable std::mutex mutex_;
    MediatedNetworkKnobs knobs_;
    int html_ = 0, video_ = 0;
    CallLog calls_;
};

}  // namespace sdk::services
