// A place of the arena field.
#include "game/arena/PlaceController.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void PlaceController::Reflect(engine::Fields& f) { f("IsEmpty", IsEmpty); }

HIVE_COMPONENT(PlaceController)

}  // namespace game
