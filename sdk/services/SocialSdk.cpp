// The simulated social-network SDK's start-up.
#include "sdk/services/SocialSdk.h"

#include <stdexcept>

#include "sdk/services/SimulationState.h"

namespace sdk::services {

// Reads the start-up knobs from JSON and plays one start-up with them. Init copies the knobs under
// the mutex and schedules a step that sets the initialised flag, then hands over the completion
// callback. Knobs set after Init do not change a start-up already scheduled.
void SocialKnobs::Read(JsonReader& r) {
    r.Bool("initializeSucceeds", initializeSucceeds);
    r.Bool("throwOnInitialize", throwOnInitialize);
    r.Float("initLatency", initLatency, 0);
    r.Named<CallbackThreadKind>("callbackThread", callbackThread, ParseCallbackThreadKind);
    r.ReportUnknown();
}

SocialSdk& SocialSdk::Get() {
    static SimulationLocal<SocialSdk> sdk;
    return sdk.value();
}

bool SocialSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    calls_.Add("Init");
    SocialKnobs k;
    uint64_t epoch;
    {
        std::lock_guard lock(mutex_);
        k = knobs_;
        epoch = epoch_;
    }
    // The call is already recorded here but nothing is scheduled yet, so after this error no
    // callback follows.
    if (k.throwOnInitialize) throw std::runtime_error("Simulated social SDK failure while initializing");
    SimScheduler::Instance().After(k.initLatency, [this, k, epoch, onInitComplete] {
        {
            std::lock_guard lock(mutex_);
            if (epoch != epoch_) return;
            if (k.initializeSucceeds) initialized_ = true;
        }
        // Outside the lock, so a callback run from here can ask IsInitialized without locking
        // mutex_ twice.
        if (onInitComplete) SimScheduler::Instance().Deliver(k.callbackThread, onInitComplete);
    });
}

void SocialSdk::ActivateApp() { calls_.Add("ActivateApp"); }

SocialKnobs SocialSdk::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void SocialSdk::SetKnobs(const SocialKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
}

}  // namespace sdk::services
