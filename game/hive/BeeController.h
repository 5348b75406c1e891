// A worker bee of one queen: its levels, load and flags. Its harvesting trips, stun and revival
// come with the worker bees' own work; here it holds what the director reads and writes.
#pragma once

#include "engine/Component.h"

namespace game {

class BeeController : public engine::Component {
public:
    int beeID = 0;  // queen, hive and honey pile of the bee
    float speed = 0;
    int capacity = 0;
    float collectSpeed = 0;
    int collectedFlowers = 0;
    int countToCreateEnergy = 0;
    bool empty = false;    // idle: found no available patch, waits to be woken
    bool isAlive = true;   // not stunned
    bool enemySelected = false;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    // Starts the next harvest trip, or goes idle. The trip itself is not built yet: this does
    // nothing.
    void FindNewFlower();
};

}  // namespace game
