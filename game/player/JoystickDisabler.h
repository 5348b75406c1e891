// The joystick's touch area: only a press that lands here may move the joystick, so a touch that
// begins on a button never shows it.
#pragma once

#include "engine/Component.h"
#include "engine/WorldLocal.h"
#include "engine/ui/IPointerDownHandler.h"

namespace game {

class JoystickDisabler : public engine::Component, public engine::IPointerDownHandler {
public:
    static inline engine::WorldLocal<bool> IsJoystickActive{false};

    void OnPointerDown() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace game
