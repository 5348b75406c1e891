// Haptic pulses as a short rumble of the first connected game controller; nothing without one.
#pragma once

#include "engine/Services.h"

struct _SDL_GameController;

namespace platform {

class ControllerHaptics final : public engine::IHaptics {
public:
    ControllerHaptics();
    ~ControllerHaptics() override;
    ControllerHaptics(const ControllerHaptics&) = delete;
    ControllerHaptics& operator=(const ControllerHaptics&) = delete;

    void LightImpact() override;
    // Device hot-plug: the front end forwards SDL's controller added/removed events.
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(int instanceId);
    bool connected() const { return controller_ != nullptr; }
    _SDL_GameController* controller() const { return controller_; }

private:
    _SDL_GameController* controller_ = nullptr;
    bool initialised_ = false;
};

}  // namespace platform
