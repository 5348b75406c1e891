// Stage and custom-event reporting.
#include "sdk/Events/EventTracker.h"

#include "sdk/Core/TideWell.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/AttributionSdk.h"

namespace sdk {

// Turns the game's stage and custom-event calls into log lines once the SDK is up, with an
// attribution event for a few cleared stages. Initialize either marks the tracker started or,
// while the SDK is still starting, registers itself to run again when that ends; the later run
// takes the marking path. The reporting methods share that one flag and, until it is set, log a
// notice in place of their own line. Nothing is queued, so those lines are not written later.
void EventTracker::Initialize() {
    if (TideWell::isInitialized()) {
        if (_isInitialized) {
            TidewellLogger::Info("Event Tracker is already initialized!");
        } else {
            TidewellLogger::Info("Initialize Event Tracker");
            _isInitialized = true;
        }
        return;
    }
    TideWell::OnTidewellInitialized.Add(&EventTracker::Initialize);
}

void EventTracker::TryStage(int32_t stageNum, const std::string& stageName) {
    if (!_isInitialized) {
        TidewellLogger::Info("Event Tracker is NOT initialized!");
        return;
    }
    TidewellLogger::Info("Default Event Tracker: Trying " + stageName + " " + std::to_string(stageNum));
}

void EventTracker::ClearStage(int32_t stageNum, const std::string& stageName) {
    // Sent before the start check, so it does not depend on the flag: clearing stage 20 early
    // still sends "Stage20" while the log gets only the notice. The caller's stageName does not
    // enter the event name.
    if (stageNum == 10 || stageNum == 20 || stageNum == 30)
        services::AttributionSdk::Event("Stage" + std::to_string(stageNum));
    if (!_isInitialized) {
        TidewellLogger::Info("Event Tracker is NOT initialized!");
        return;
    }
    TidewellLogger::Info("Default Event Tracker: Cleared " + stageName + " " + std::to_string(stageNum));
}

void EventTracker::LogCustomEvent(const std::string& eventName) {
    if (!_isInitialized) {
        TidewellLogger::Info("Event Tracker is NOT initialized!");
        return;
    }
    TidewellLogger::Info("Default Event Tracker: " + eventName + " logged without any parameters");
}

void EventTracker::LogCustomEvent(const std::string& eventName, const Parameters& parameters) {
    if (!_isInitialized) {
        TidewellLogger::Info("Event Tracker is NOT initialized!");
        return;
    }
    std::string text = "\n";
    // One line per entry in the caller's order; a repeated key is logged each time it occurs.
    for (const auto& [key, value] : parameters) text += key + " : " + value + "\n";
    TidewellLogger::Info("Default Event Tracker: " + eventName + " logged with parameters: " + text);
}

}  // namespace sdk
