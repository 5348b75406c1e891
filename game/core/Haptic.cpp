// Haptic pulses behind the settings switch.
#include "game/core/Haptic.h"

#include "engine/Application.h"
#include "game/core/IHud.h"

namespace game {

void Haptic::LightImpact() {
    if (IHud* hud = IHud::current; hud && hud->HapticActive()) engine::Haptics::LightImpact();
}

}  // namespace game
