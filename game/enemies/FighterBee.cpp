// Fighter bee fields.
#include "game/enemies/FighterBee.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void FighterBee::Reflect(engine::Fields& f) { f("id", id); }

HIVE_COMPONENT(FighterBee)

}  // namespace game
