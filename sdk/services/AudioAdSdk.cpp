// Start-up, consent signals, ad units and the pause callback of the simulated audio-ad SDK.
#include "sdk/services/AudioAdSdk.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

namespace {
// Simulates an audio-ad SDK whose answers are set by knobs. Initialize returns at once and
// schedules its result, which updates the flags and then reaches the game as an event on the
// thread kind the knobs name. Ad units are created here, listed under the mutex and loaded after
// it is released; the list holds them until Forget removes them. Consent calls are only recorded.
// The dispatcher object is created on demand and kept across scene loads.
SimulationLocal<engine::Ref<engine::GameObject>> dispatcherObject;
}  // namespace

void AudioAdKnobs::Read(JsonReader& r) {
    r.Bool("initializeSucceeds", initializeSucceeds);
    r.Float("initLatency", initLatency, 0);
    r.Int("initFailureCode", initFailureCode);
    r.String("initFailureMessage", initFailureMessage);
    r.Bool("adsAvailable", adsAvailable);
    r.Float("loadLatency", loadLatency, 0);
    r.Float("adDuration", adDuration, 0);
    r.Double("revenue", revenue, 0);
    r.Named<CallbackThreadKind>("callbackThread", callbackThread, ParseCallbackThreadKind);
    r.ReportUnknown();
}

AudioAdSdk& AudioAdSdk::Get() {
    static SimulationLocal<AudioAdSdk> sdk;
    return sdk.value();
}

void AudioAdSdk::Initialize(const std::string& apiKey, const std::string& storeId) {
    calls_.Add("Initialize", {"<key>", storeId});
    AudioAdKnobs k;
    {
        std::lock_guard lock(mutex_);
        // A repeated call is logged but starts nothing. A failed attempt leaves both flags false,
        // so a later call may try again, and with a new key.
        if (initialized_ || initializing_) return;
        initializing_ = true;
        apiKey_ = apiKey;
        // The copy fixes latency and outcome for this attempt; SetKnobs called during the wait
        // does not change them.
        k = knobs_;
    }
    SimScheduler::Instance().After(k.initLatency, [this, k] {
        {
            std::lock_guard lock(mutex_);
            initializing_ = false;
            // The flags change before the event is delivered, so a handler that asks IsInitialized
            // already gets the new answer.
            initialized_ = k.initializeSucceeds;
        }
        if (k.initializeSucceeds)
            Deliver([this] { OnInitializationFinished.Invoke(); });
        else
            Deliver([this, k] { OnInitializationFailed.Invoke(k.initFailureCode, k.initFailureMessage); });
    });
}

bool AudioAdSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AudioAdSdk::SetGdprConsent(bool consent, const std::string& consentString) {
    calls_.Add("SetGdprConsent", {consent ? "true" : "false", consentString});
}

void AudioAdSdk::SetDoNotSell(bool doNotSell, const std::string& usPrivacyString) {
    calls_.Add("SetDoNotSell", {doNotSell ? "true" : "false", usPrivacyString});
}

void AudioAdSdk::SetIsChildDirected(bool childDirected) {
    calls_.Add("SetIsChildDirected", {childDirected ? "true" : "false"});
}

std::shared_ptr<AudioAdUnit> AudioAdSdk::CreateAdUnit(AudioAdUnitType type) {
    calls_.Add("CreateAdUnit", {AudioAdUnitTypeName(type)});
    std::shared_ptr<AudioAdUnit> unit;
    {
        std::lock_guard lock(mutex_);
        // The number is taken under the lock, so units created at the same time get different ids,
        // which Forget relies on.
        unit = std::make_shared<AudioAdUnit>(*this, type, nextUnit_++);
        units_.push_back(unit);
    }
    // Called after the lock is released, so a load that calls back into this object does not meet
    // its own held mutex.
    unit->Load();
    return unit;
}

void AudioAdSdk::OnApplicationPause(bool paused) {
    calls_.Add("OnApplicationPause", {paused ? "true" : "false"});
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

engine::GameObject& AudioAdSdk::DispatcherObject() {
    engine::GameObject* go = dispatcherObject.value().get();
    // An object already being destroyed counts as gone, and a new one takes its place.
    if (go && !go->destroying()) return *go;
    go = &engine::World::Current().CreateObject(kDispatcherName);
    go->dontDestroyOnLoad = true;
    dispatcherObject = go;
    return *go;
}

AudioAdKnobs AudioAdSdk::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void AudioAdSdk::SetKnobs(const AudioAdKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
}

std::string AudioAdSdk::apiKey() const {
    std::lock_guard lock(mutex_);
    return apiKey_;
}

bool AudioAdSdk::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

std::vector<std::shared_ptr<AudioAdUnit>> AudioAdSdk::Units() const {
    std::lock_guard lock(mutex_);
    return units_;
}

std::shared_ptr<AudioAdUnit> AudioAdSdk::Playing() const {
    // Units() returns a copy, so playing() is asked without the lock held, and the shared pointers
    // keep the units alive meanwhile. If several play, the earliest created is returned.
    for (auto& unit : Units())
        if (unit->playing()) return unit;
    return nullptr;
}

void AudioAdSdk::Deliver(std::function<void()> callback) {
    // The thread kind is read now, not from the copy made in Initialize. knobs() takes the mutex
    // itself, so callers must not hold it here.
    SimScheduler::Instance().Deliver(knobs().callbackThread, std::move(callback));
}

void AudioAdSdk::Forget(uint64_t unitId) {
    std::lock_guard lock(mutex_);
    // Drops only the list's share: a unit the game still holds lives on, and an unknown id removes
    // nothing.
    units_.erase(std::remove_if(units_.begin(), units_.end(), [unitId](auto& u) { return u->id_ == unitId; }),
                 units_.end());
}

}  // namespace sdk::services
