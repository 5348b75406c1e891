// Sort and sweep over the axis along which the colliders spread most: finds the pairs whose
// bounds overlap in near linear time, keeping last step's order so re-sorting is cheap.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

class BroadPhase {
public:
    // A shape joined at this slot.
    void Add(uint32_t slot);
    // The shape at `slot` left and the one at `last` moved into its slot.
    void Remove(uint32_t slot, uint32_t last);
    // Every pair of slots whose bounds overlap, each once; shapes is indexed by slot.
    void FindPairs(const std::vector<Shape>& shapes, std::vector<std::pair<uint32_t, uint32_t>>& out);

private:
    struct Proxy {
        Vector3 min, max;
        uint32_t slot;
    };
    int ChooseAxis(const std::vector<Shape>& shapes) const;

    std::vector<uint32_t> order_;  // slots, sorted by the lower bound on axis_ at the last step
    std::vector<Proxy> proxies_;
    int axis_ = 0;
};

}  // namespace engine
