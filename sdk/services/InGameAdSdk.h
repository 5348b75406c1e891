// The simulated in-game-ad SDK: initialise with an API key and user data, set its camera,
// terminate. Every call is recorded.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/services/CallLog.h"

namespace engine {
class GameObject;
}

namespace sdk::services {

struct InGameAdUserData {
    std::string consentString;
    int32_t gdprApplies = 0;
    std::string usPrivacyString;
};

class InGameAdSdk {
public:
    static constexpr int kPlatformMobile = 0;

    static InGameAdSdk& Get();

    void Init(const std::string& apiKey, int platform, bool restrictUserData,
              const InGameAdUserData& userData, const std::vector<std::string>& features);
    void SetMainCamera(engine::GameObject* camera);
    void Terminate();

    bool IsInitialized() const;
    bool restrictUserData() const;
    InGameAdUserData userData() const;
    std::string apiKey() const;
    std::string cameraName() const;  // empty when none is set
    CallLog& calls() { return calls_; }

private:
    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool restrict_ = false;
    InGameAdUserData userData_;
    std::string apiKey_, camera_;
    CallLog calls_;
};

}  // namespace sdk::services
