// Controller rumble for haptic pulses.
#include "platform/desktop/ControllerHaptics.h"

#include <SDL.h>

namespace platform {

ControllerHaptics::ControllerHaptics() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised_) return;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OnControllerAdded(i);
}

ControllerHaptics::~ControllerHaptics() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::OnControllerAdded(int deviceIndex) {
    if (controller_ || !initialised_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

void ControllerHaptics::OnControllerRemoved(int instanceId) {
    if (!controller_) return;
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != instanceId) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OnControllerAdded(i);
}

void ControllerHaptics::LightImpact() {
    // A light impact on a phone is ~10-20 ms; rumble motors need a little longer to be felt.
    if (controller_) SDL_GameControllerRumble(controller_, 0x3000, 0x5000, 40);
}

}  // namespace platform
