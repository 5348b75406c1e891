// Records of the simulated in-game-ad SDK.
#include "sdk/services/InGameAdSdk.h"

#include "engine/GameObject.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

// Keeps the latest values given to the in-game-ad SDK so that they can be read back. The setters
// first record the call in calls_, which has its own lock, then change the state under mutex_; the
// getters return copies taken under that mutex.
InGameAdSdk& InGameAdSdk::Get() {
    static SimulationLocal<InGameAdSdk> sdk;
    return sdk.value();
}

void InGameAdSdk::Init(const std::string& apiKey, int platform, bool restrictUserData,
                       const InGameAdUserData& d, const std::vector<std::string>& features) {
    // The log gets a placeholder for the key and only the number of features; the consent strings
    // are left out.
    calls_.Add("Init", {"<key>", std::to_string(platform), restrictUserData ? "true" : "false",
                        std::to_string(d.gdprApplies), std::to_string(features.size())});
    std::lock_guard lock(mutex_);
    initialized_ = true;
    restrict_ = restrictUserData;
    userData_ = d;
    apiKey_ = apiKey;
}

void InGameAdSdk::SetMainCamera(engine::GameObject* camera) {
    // Only the name is kept, so the camera object may be destroyed later. A null camera clears the
    // stored name.
    std::string name = camera ? camera->name : "";
    calls_.Add("SetMainCamera", {name});
    std::lock_guard lock(mutex_);
    camera_ = name;
}

void InGameAdSdk::Terminate() {
    calls_.Add("Terminate");
    std::lock_guard lock(mutex_);
    // Only the flag is reset; the key, user data and camera name stay readable after Terminate.
    initialized_ = false;
}

bool InGameAdSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool InGameAdSdk::restrictUserData() const {
    std::lock_guard lock(mutex_);
    return restrict_;
}

InGameAdUserData InGameAdSdk::userData() const {
    std::lock_guard lock(mutex_);
    return userData_;
}

std::string InGameAdSdk::apiKey() const {
    std::lock_guard lock(mutex_);
    return apiKey_;
}

std::string InGameAdSdk::cameraName() const {
    std::lock_guard lock(mutex_);
    return camera_;
}

}  // namespace sdk::services
