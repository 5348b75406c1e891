// Starting and terminating the in-game-ad SDK.
#include "sdk/Ads/AdTypes/Adverty.h"

#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/InGameAdSdk.h"

namespace sdk {

// Starts the in-game-ad SDK on construction and terminates it in Dispose, keeping no state of its
// own. The privacy values are read once here, so later changes do not reach the SDK through this
// class. The camera is handed over after Init.
Adverty::Adverty(engine::GameObject* mainCamera) {
    TidewellLogger::Info("Initializing Adverty");
    services::InGameAdUserData userData{Privacy::TCString(), Privacy::IS_GDPR_APPLICABLE(),
                                        Privacy::CCPA_STRING};
    const AdSettings* settings = TidewellSettings::AdSettings();
    // Without settings the key is empty and Init is still called.
    std::string key = settings ? settings->advertyApiKey() : std::string();
    auto& sdk = services::InGameAdSdk::Get();
    sdk.Init(key, services::InGameAdSdk::kPlatformMobile, !Privacy::HAS_ATT_CONSENT, userData, {});
    sdk.SetMainCamera(mainCamera);
}

void Adverty::Dispose() {
    TidewellLogger::Info("Terminating Adverty");
    services::InGameAdSdk::Get().Terminate();
}

}  // namespace sdk
