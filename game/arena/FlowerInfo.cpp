// An arena flower's place and growth.
#include "game/arena/FlowerInfo.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void FlowerInfo::Reflect(engine::Fields& f) {
    f("place", place);
    f("CanCollect", CanCollect);
}

HIVE_COMPONENT(FlowerInfo)

}  // namespace game
