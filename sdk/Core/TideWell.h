// The SDK bootstrap: starts the mediation SDK once per run, and when it is ready the social
// and attribution SDKs, the revenue hooks and the ads manager, on the main thread.
#pragma once

#include <cstdint>

#include "engine/Routine.h"
#include "sdk/Core/InitializationStatus.h"
#include "sdk/Core/SdkEvent.h"
#include "sdk/services/MediationTypes.h"

namespace sdk {

class TideWell {
public:
    static constexpr const char* Version = "3.1.1";
    static constexpr const char* kAttributionObjectName = "SingularSDK";

    // Main thread only.
    static inline SdkLocal<InitializationStatus> initializationStatus{InitializationStatus::NotInitialized};
    // Raised once when start-up completes, then cleared.
    static inline SdkEvent<> OnTidewellInitialized;

    static bool isInitialized() { return initializationStatus == InitializationStatus::Initialized; }
    // Manual start, for settings with initializeOnLaunch false.
    static void Initialize();
    // The start hook after the first scene's objects have been created.
    static void AfterSceneLoad();

private:
    static engine::Routine InitializeAfterDelay(uint64_t run);
    static void InitializeImpl();
    static void InitializeMaxSdk();
    static void OnMaxSdkInitialized(const services::SdkConfiguration& configuration);
    static void InitializeFacebook();
    static void InitializeSingularSDK();
    static void Continue();
    static void InitializeAdsManager();
};

}  // namespace sdk
