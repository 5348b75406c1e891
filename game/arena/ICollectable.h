// What picks up arena flowers and carries a level: the player and the rival bots.
#pragma once

#include <cstdint>

namespace game {

class ICollectable {
public:
    virtual ~ICollectable() = default;
    // Picks up one flower: the level grows by one.
    virtual void Collect() = 0;
    virtual int32_t Level() const = 0;
};

}  // namespace game
