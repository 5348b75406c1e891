// A grid over the ground plane of points filed once, for the searches the game makes every frame
// among things that stay where the scene put them (trees, lotus leaves, flower pieces): which of
// them lie near a place, in the order they were filed, so a search measures only those and keeps
// its first-of-equals choice.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace game {

class NearGrid {
public:
    // How far a point may stray from where it was filed and still be found: room for the rounding
    // of a placement recomputed from the same values, not for a point that moved.
    static constexpr float kSlack = 1.0f / 64;

    // Files points[i] as index i, in square cells of about this size. A point that is not finite
    // is left out: no distance to it is below any bound.
    void Build(const std::vector<engine::Vector3>& points, float cell);
    // The number of points given to the last Build (0 before any).
    size_t size() const { return count_; }

    // Appends to out, in ascending order, the index of every filed point that lies within
    // radius + kSlack of center on the ground plane (x and z), and no other. So every point within
    // radius of center in space, where it was filed or up to kSlack from there, is among them.
    void Near(engine::Vector3 center, float radius, std::vector<int>& out) const;

private:
    size_t count_ = 0;
    float minX_ = 0, minZ_ = 0, inverseCell_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<int> cellStart_;  // per cell, where its indices begin in indices_; one more at the end
    std::vector<int> indices_;    // ascending within each cell
    std::vector<float> x_, z_;    // filed ground-plane coordinates, per index
};

}  // namespace game
