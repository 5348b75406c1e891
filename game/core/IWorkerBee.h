// A worker bee as the director drives it: placed at a queen, woken when a patch regrows, upgraded
// with the rest.
#pragma once

namespace game {

class IWorkerBee {
public:
    virtual ~IWorkerBee() = default;
    // The queen, hive and honey pile the bee works for.
    virtual void SetQueen(int index) = 0;
    // An idle bee that is not stunned looks for a flower again.
    virtual void Wake() = 0;
    // Adds to its flying speed, carrying capacity and harvesting rate (pieces per second).
    virtual void Upgrade(float speed, int capacity, float collectSpeed) = 0;
};

}  // namespace game
