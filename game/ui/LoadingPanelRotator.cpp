// The spinner.
#include "game/ui/LoadingPanelRotator.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void LoadingPanelRotator::Reflect(engine::Fields& f) { f("rotateSpeed", rotateSpeed); }

// About the local axis (0, 0, -1): clockwise on screen for a positive speed.
void LoadingPanelRotator::Update() {
    transform().Rotate({0, 0, -rotateSpeed * engine::Time::unscaledDeltaTime});
}

HIVE_COMPONENT(LoadingPanelRotator)

}  // namespace game
