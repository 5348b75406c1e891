// Flower piece flags.
#include "game/hive/FlowerPiece.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

// Registers the piece's two harvest flags and its lotus link with the engine's field reflection.
void FlowerPiece::Reflect(engine::Fields& f) {
    f("occupied", occupied);
    f("taken", taken);
    f("isLotus", isLotus);
    f("lotusLeaf", lotusLeaf);
}

HIVE_COMPONENT(FlowerPiece)

}  // namespace game
