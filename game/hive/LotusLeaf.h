// A lotus leaf of the lotus grass: cuttable once the lotus flower piece it belongs to is harvested.
#pragma once

#include "engine/Component.h"

namespace game {

class LotusLeaf : public engine::Component {
public:
    bool canCut = false;

    void Reflect(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
