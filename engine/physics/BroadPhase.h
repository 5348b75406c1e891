// Uniform hash grid over the colliders' bounds, rebuilt at every step: finds the pairs whose
// bounds overlap in near linear time. The grid spans the two axes along which the colliders
// spread most (the ground plane in a scene like ours); shapes far larger than the typical one
// skip the grid and are tested against every other.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

class BroadPhase {
public:
    // Every pair of indices into shapes whose bounds overlap, each once, lower index first.
    // Shapes with empty bounds (min above max) meet nothing.
    void FindPairs(const std::vector<Shape>& shapes, std::vector<std::pair<uint32_t, uint32_t>>& out);

private:
    enum class Place : uint8_t { None, Grid, Large };
    struct Bounds {
        Vector3 min, max;
        // Without branches: in a cell about half the pairs overlap, which defeats prediction.
        bool Overlaps(const Bounds& o) const {
            return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) &
                   (min.z <= o.max.z) & (o.min.z <= max.z);
        }
    };
    struct Range {
        int32_t lo[2], hi[2];  // cells covered on the grid's two axes
    };
    // A shape's bounds filed under one cell; a cell's items lie together.
    struct Item {
        Bounds bounds;
        uint32_t shape;
    };
    static constexpr uint32_t kNone = ~0u;
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    int32_t CellOf(float v) const;
    uint64_t KeyOf(Vector3 p) const { return Key(CellOf(p[u_]), CellOf(p[v_])); }
    // Coordinates are biased into [2^30, 3 * 2^30], so no key equals kEmpty.
    static uint64_t Key(int32_t a, int32_t b) {
        return (uint64_t{static_cast<uint32_t>(a) + 0x80000000u} << 32) |
               (static_cast<uint32_t>(b) + 0x80000000u);
    }
    uint32_t Slot(uint64_t key) const {
        return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);  // Fibonacci hashing
    }
    void ChooseGrid(const std::vector<Shape>& shapes);
    uint32_t CellIndex(uint64_t key);

    int u_ = 0, v_ = 2;  // the grid's two axes
    float inverseCell_ = 1;
    int shift_ = 60;
    uint32_t mask_ = 0;
    std::vector<Bounds> bounds_;  // per shape
    std::vector<Place> place_;    // per shape
    std::vector<Range> ranges_;   // per shape
    std::vector<uint32_t> large_;
    std::vector<uint64_t> keys_;        // open-addressing table from cell keys...
    std::vector<uint32_t> indices_;     // ...to dense cell indices
    std::vector<uint64_t> cellKeys_;    // per cell
    std::vector<uint32_t> cellStart_;   // per cell, then one past the end
    std::vector<uint32_t> entryCells_;  // cell of each (shape, cell) entry, in shape order
    std::vector<Item> items_;           // entries grouped by cell
    std::vector<float> extents_;
};

}  // namespace engine
