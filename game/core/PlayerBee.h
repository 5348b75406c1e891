// The player's bee as every subsystem finds it: where it is, and which world it is in. The
// player's motion controller derives from it and registers itself as it wakes.
#pragma once

#include "engine/Component.h"
#include "engine/WorldLocal.h"

namespace game {

class PlayerBee : public engine::Component {
public:
    // The world's player bee, registered as it wakes.
    static inline engine::WorldLocal<PlayerBee*> current{nullptr};

    // The world the bee is in: the sibling index of the world group it last entered.
    int CurrentEnvironmentIndex = 0;
};

}  // namespace game
