// Pause forwarding to the audio-ad SDK.
#include "sdk/Ads/ApplicationLifecycleTracker.h"

#include "engine/ComponentTypes.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/shared/Format.h"

namespace sdk {

// Logs each change and passes it on, true for pause and false for resume. PlayOn attaches this
// component when the SDK's start has finished, so earlier pauses are not forwarded.
void ApplicationLifecycleTracker::OnApplicationPause(bool pauseStatus) {
    TidewellLogger::Info("PlayOn OnApplicationPause(" + Format::Bool(pauseStatus) + ")");
    services::AudioAdSdk::Get().OnApplicationPause(pauseStatus);
}

HIVE_COMPONENT(ApplicationLifecycleTracker)

}  // namespace sdk
