// A fighter bee bought at a fighter plot: it guards the hunting ground of one wasp. Here it holds
// the wasp it hunts, which the plot sets; the pursuit and stings come with the fighter bees.
#pragma once

#include "engine/Component.h"

namespace game {

class FighterBee : public engine::Component {
public:
    int id = 0;  // the wasp whose index among its siblings equals this

    void Reflect(engine::Fields& f) override;
};

}  // namespace game
