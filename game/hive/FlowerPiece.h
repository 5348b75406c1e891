// One flower piece of a patch: claimed by a harvester, then taken when its harvest ends.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/hive/LotusLeaf.h"

namespace game {

class FlowerPiece : public engine::Component {
public:
    bool occupied = false;  // a harvester has started on it
    bool taken = false;     // its harvest has finished
    bool isLotus = false;
    engine::Ref<LotusLeaf> lotusLeaf;  // becomes cuttable when this piece is harvested

    void Reflect(engine::Fields& f) override;
};

}  // namespace game
