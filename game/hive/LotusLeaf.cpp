// Lotus leaf state.
#include "game/hive/LotusLeaf.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

// Keeps one flag per leaf, which starts false and is changed from outside.
void LotusLeaf::Reflect(engine::Fields& f) { f("canCut", canCut); }

void LotusLeaf::Start() { canCut = false; }

HIVE_COMPONENT(LotusLeaf)

}  // namespace game
