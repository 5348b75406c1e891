// The simulated social-network SDK: is-initialised, initialise with a completion callback, and
// the activate-app event. Every call is recorded.
#pragma once

#include <functional>
#include <mutex>

#include "sdk/services/CallLog.h"
#include "sdk/services/SimScheduler.h"
#include "sdk/shared/JsonReader.h"

namespace sdk::services {

struct SocialKnobs {
    bool initializeSucceeds = true;  // false: the completion callback comes, but not initialised
    bool throwOnInitialize = false;  // Init raises an error at once
    float initLatency = 0.2f;
    CallbackThreadKind callbackThread = CallbackThreadKind::Main;
    void Read(JsonReader& r);
};

class SocialSdk {
public:
    static SocialSdk& Get();

    bool IsInitialized() const;
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();

    SocialKnobs knobs() const;
    void SetKnobs(const SocialKnobs& knobs);
    CallLog& calls() { return calls_; }

private:
    mutable std::mutex mutex_;
    SocialKnobs knobs_;
    bool initialized_ = false;
    uint64_t epoch_ = 0;
    CallLog calls_;
};

}  // namespace sdk::services
