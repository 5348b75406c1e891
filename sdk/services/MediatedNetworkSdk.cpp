// The simulated mediated network's class lookup and skip-offset setters.
#include "sdk/services/MediatedNetworkSdk.h"

#include <stdexcept>

#include "sdk/services/SimulationState.h"

namespace sdk::services {

// Imitates a class lookup followed by calls on the class that was found. FindClass returns the
// shared SDK object or throws, depending on the present knob and the exact name, and the setters
// then store their offsets under mutex_ for the getters to read.
void MediatedNetworkKnobs::Read(JsonReader& r) {
    r.Bool("present", present);
    r.ReportUnknown();
}

MediatedNetworkSdk& MediatedNetworkSdk::Get() {
    static SimulationLocal<MediatedNetworkSdk> sdk;
    return sdk.value();
}

MediatedNetworkSdk& MediatedNetworkSdk::FindClass(const std::string& className) {
    MediatedNetworkSdk& sdk = Get();
    // The lookup is recorded before the check, so failed lookups are counted too.
    sdk.calls_.Add("FindClass", {className});
    // The knob is read at each lookup, so clearing present makes later lookups throw but leaves
    // references already handed out working.
    if (!sdk.knobs().present || className != kClassName)
        throw std::runtime_error("java.lang.ClassNotFoundException: " + className);
    return sdk;
}

void MediatedNetworkSdk::SetHtmlInterstitialSkipOffset(int seconds) {
    calls_.Add("SetHtmlInterstitialSkipOffset", {std::to_string(seconds)});
    std::lock_guard lock(mutex_);
    html_ = seconds;
}

void MediatedNetworkSdk::SetVideoInterstitialSkipOffset(int seconds) {
    calls_.Add("SetVideoInterstitialSkipOffset", {std::to_string(seconds)});
    std::lock_guard lock(mutex_);
    video_ = seconds;
}

int MediatedNetworkSdk::htmlSkipOffset() const {
    std::lock_guard lock(mutex_);
    return html_;
}

int MediatedNetworkSdk::videoSkipOffset() const {
    std::lock_guard lock(mutex_);
    return video_;
}

MediatedNetworkKnobs MediatedNetworkSdk::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void MediatedNetworkSdk::SetKnobs(const MediatedNetworkKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
}

}  // namespace sdk::services
