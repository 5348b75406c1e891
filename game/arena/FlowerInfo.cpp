// An arena flower.
#include "game/arena/FlowerInfo.h"

#include "engine/ComponentTypes.h"

namespace game {

HIVE_COMPONENT(FlowerInfo)

}  // namespace game
