// The joystick gate.
#include "game/player/JoystickDisabler.h"

#include "engine/ComponentTypes.h"
#include "engine/Input.h"

namespace game {

// Raises a shared flag on a press here and lowers it in LateUpdate, after PlayerMotionController's
// Update has handled the release.
void JoystickDisabler::OnPointerDown() { IsJoystickActive = true; }

void JoystickDisabler::LateUpdate() {
    if (engine::Input::GetMouseButtonUp(0)) IsJoystickActive = false;
}

void JoystickDisabler::OnDestroy() { IsJoystickActive = false; }

HIVE_COMPONENT(JoystickDisabler)

}  // namespace game
