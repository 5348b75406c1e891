// World-entry hint triggers.
#include "game/world/ShowTutorialWhenDetected.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Progress.h"
#include "game/world/WorldController.h"

namespace game {

// Forwards a player's entry to the WorldController, whose own progress keys drop repeat entries.
void ShowTutorialWhenDetected::Reflect(engine::Fields& f) { f("index", index); }

void ShowTutorialWhenDetected::OnTriggerEnter(engine::Collider& other) {
    WorldController* hints = WorldController::instance;
    if (!hints || !other.gameObject().CompareTag("Player")) return;
    // "World" counts the extra worlds opened.
    int world = Progress::Get("World");
    if (index == 1 && world == 2) hints->CheckWood();
    if (index == 0 && world == 1) hints->CheckBear();
}

HIVE_COMPONENT(ShowTutorialWhenDetected)

}  // namespace game
