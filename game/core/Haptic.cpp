// Haptic pulses behind the settings switch.
#include "game/core/Haptic.h"

#include "engine/Application.h"
#include "game/ui/UIManager.h"

namespace game {

void Haptic::LightImpact() {
    if (UIManager::instance && UIManager::instance->hapticActive) engine::Haptics::LightImpact();
}

}  // namespace game
