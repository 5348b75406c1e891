// The game's reporting point for stages and custom events: clearing stage 10, 20 or 30 sends an
// attribution event; every call is written to the SDK log.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/Core/SdkState.h"

namespace sdk {

class EventTracker {
public:
    // Entries in the order they are logged.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The start hook after the first scene; runs again when the SDK has finished starting.
    static void Initialize();
    static void TryStage(int32_t stageNum, const std::string& stageName);
    static void ClearStage(int32_t stageNum, const std::string& stageName);
    static void LogCustomEvent(const std::string& eventName);
    static void LogCustomEvent(const std::string& eventName, const Parameters& parameters);

    static bool isInitialized() { return _isInitialized; }

private:
    static inline SdkLocal<bool> _isInitialized{false};
};

}  // namespace sdk
