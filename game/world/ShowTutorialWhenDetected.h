// A trigger volume that asks for a world-entry hint when the player flies in: index 0 the bear
// hint in the first extra world, index 1 the wood hint in the second.
#pragma once

#include "engine/Component.h"

namespace game {

class ShowTutorialWhenDetected : public engine::Component {
public:
    int index = 0;

    void Reflect(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
