// Social-network SDK start-up with its completion callback on the main thread.
#include "sdk/Core/FacebookInitializer.h"

#include <exception>

#include "engine/Application.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/SocialSdk.h"

namespace sdk {

// Activates the app at once when the SDK is already up; otherwise starts it and leaves activation
// to OnFBInitialization, which the completion callback runs on the main thread. The link to that
// thread is taken here, before Init, so the callback can arrive on another thread and still reach
// this run's dispatcher.
void FacebookInitializer::Initialize() {
    auto& social = services::SocialSdk::Get();
    try {
        if (social.IsInitialized()) {
            social.ActivateApp();
            return;
        }
        social.Init(
            [main = MainThreadDispatcher::Main()] { main.Run(&FacebookInitializer::OnFBInitialization); });
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        TidewellLogger::Warn("Failed to initialize Facebook SDK");
    } catch (...) {
        engine::Log::Error("Unknown error from the social-network SDK");
        TidewellLogger::Warn("Failed to initialize Facebook SDK");
    }
}

// Completion does not imply success, so the state is asked again before activating.
void FacebookInitializer::OnFBInitialization() {
    auto& social = services::SocialSdk::Get();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        TidewellLogger::Warn("Failed to Initialize the Facebook SDK");
}

}  // namespace sdk
