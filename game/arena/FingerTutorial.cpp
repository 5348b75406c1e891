// Finger hint singleton.
#include "game/arena/FingerTutorial.h"

#include "engine/ComponentTypes.h"

namespace game {

void FingerTutorial::Awake() {
    if (!Instance) Instance = this;
}

void FingerTutorial::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FingerTutorial::ActivateUpgrade() {}

HIVE_COMPONENT(FingerTutorial)

}  // namespace game
