// Start hooks and process reset of the SDK.
#include "sdk/SdkRuntime.h"

#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/Keys.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SingularAdDataSender.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/SimulatedServices.h"

namespace sdk {

namespace {
std::string commandLineKnobs;
}  // namespace

void SdkRuntime::SetCommandLineKnobs(std::string file) { commandLineKnobs = std::move(file); }

bool SdkRuntime::BeforeFirstScene() {
    services::SimulatedServices::ApplyPackaged();
    bool ok = commandLineKnobs.empty() || services::SimulatedServices::ApplyFile(commandLineKnobs);
    // The fix looks for the mediated network, so it runs after every knob that can hide it.
    HyBidWorkaround::SetOffset();
    return ok;
}

void SdkRuntime::AfterFirstScene() {
    TideWell::AfterSceneLoad();
    EventTracker::Initialize();
}

void SdkRuntime::ResetProcessState() {
    services::SimulatedServices::ResetAll();
    AdsManager::ResetProcessState();
    TideWell::ResetProcessState();
    EventTracker::ResetProcessState();
    SingularAdDataSender::ResetProcessState();
    Privacy::ResetProcessState();
    MainThreadDispatcher::ResetProcessState();
    TidewellSettings::Unload();
    Keys::Unload();
}

}  // namespace sdk
