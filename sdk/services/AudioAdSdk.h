// The simulated audio-ad SDK: initialise with an API key and store id (finished or failed
// event), consent signals, audio-logo ad units, the application-pause callback, and its own
// main-thread dispatcher object. Every call is recorded; the key only as "<key>".
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/services/AudioAdUnit.h"
#include "sdk/services/CallLog.h"
#include "sdk/services/SimScheduler.h"
#include "sdk/shared/Event.h"
#include "sdk/shared/JsonReader.h"

namespace engine {
class GameObject;
}

namespace sdk::services {

struct AudioAdKnobs {
    bool initializeSucceeds = true;  // false: the initialization-failed event comes instead
    float initLatency = 0.5f;        // real seconds until either event
    int32_t initFailureCode = 3;
    std::string initFailureMessage = "Simulated initialization failure";
    bool adsAvailable = true;  // false: the network has no audio spot to play
    float loadLatency = 2.0f;  // real seconds until a unit has a spot (when made, after each spot)
    float adDuration = 15;     // seconds an audio spot plays
    double revenue = 2.5;      // US dollars per thousand impressions, as impressions report it
    CallbackThreadKind callbackThread = CallbackThreadKind::Main;
    void Read(JsonReader& r);
};

class AudioAdSdk {
public:
    static constexpr const char* kDispatcherName = "PlayOnMainThreadDispatcher";

    static AudioAdSdk& Get();

    Event<> OnInitializationFinished;
    Event<int32_t, std::string> OnInitializationFailed;

    void Initialize(const std::string& apiKey, const std::string& storeId);
    bool IsInitialized() const;
    void SetGdprConsent(bool consent, const std::string& consentString);
    void SetDoNotSell(bool doNotSell, const std::string& usPrivacyString);
    void SetIsChildDirected(bool childDirected);
    std::shared_ptr<AudioAdUnit> CreateAdUnit(AudioAdUnitType type);
    void OnApplicationPause(bool paused);
    // The scene object of the SDK's main-thread dispatcher in the current world, made on first
    // use and kept across scene loads (main thread).
    engine::GameObject& DispatcherObject();

    // --- Simulation controls and state ---
    AudioAdKnobs knobs() const;
    void SetKnobs(const AudioAdKnobs& knobs);
    CallLog& calls() { return calls_; }
    std::string apiKey() const;
    bool paused() const;
    // The live ad units (not disposed).
    std::vector<std::shared_ptr<AudioAdUnit>> Units() const;
    // The unit whose spot is playing, if any: the window draws its logo.
    std::shared_ptr<AudioAdUnit> Playing() const;

private:
    friend class AudioAdUnit;
    void Deliver(std::function<void()> callback);
    void Forget(uint64_t unitId);

    mutable std::mutex mutex_;
    AudioAdKnobs knobs_;
    bool initialized_ = false, initializing_ = false, paused_ = false;
    std::string apiKey_;
    std::vector<std::shared_ptr<AudioAdUnit>> units_;
    uint64_t nextUnit_ = 1;
    CallLog calls_;
};

}  // namespace sdk::services
