// A uniform hash grid over the colliders' bounds that lasts from step to step: a collider that
// has not moved stays filed, so a step's work follows what moved. The grid spans the two axes
// along which the colliders spread most (the ground plane in a scene like ours); shapes far
// larger than the typical one stay out of the cells and are tested against every other.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class BroadPhase {
public:
    struct Bounds {
        Vector3 min, max;
        bool operator==(const Bounds&) const = default;
        bool Empty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
        // Without branches: about half the pairs met in a cell overlap, which defeats prediction.
        bool Overlaps(const Bounds& o) const {
            return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) &
                   (min.z <= o.max.z) & (o.min.z <= max.z);
        }
    };

    // Slots are dense: a new one is the next index; removing one moves the last into its place.
    void Add(uint32_t slot);
    void Remove(uint32_t slot, uint32_t last);
    // Files the slot under the cells its bounds cover, moving it if they changed. Empty bounds
    // meet nothing.
    void Update(uint32_t slot, const Bounds& bounds);
    // True when the grid no longer suits the slots: never built, a good part of them changed, or
    // many more too large for its cells than at the last rebuild.
    bool NeedsRebuild(size_t changed) const;
    // Chooses axes and cell size afresh for these bounds (one per slot) and files every slot.
    void Rebuild(const std::vector<Bounds>& bounds);
    // Every other slot whose bounds overlap this slot's, each once, in no set order.
    void Query(uint32_t slot, std::vector<uint32_t>& out) const;
    // Every pair of slots whose bounds overlap, each once, lower slot first, in no set order.
    void AllPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const;

private:
    enum class Place : uint8_t { None, Grid, Large };
    struct Range {
        int32_t lo[2], hi[2];  // cells covered on the grid's two axes
        bool operator==(const Range&) const = default;
    };
    static constexpr uint32_t kNone = ~0u;
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    int32_t CellOf(float v) const;
    Range RangeOf(const Bounds& b) const;
    uint64_t KeyOf(Vector3 p) const { return Key(CellOf(p[u_]), CellOf(p[v_])); }
    // Coordinates are biased into [2^30, 3 * 2^30], so no key equals kEmpty.
    static uint64_t Key(int32_t a, int32_t b) {
        return (uint64_t{static_cast<uint32_t>(a) + 0x80000000u} << 32) |
               (static_cast<uint32_t>(b) + 0x80000000u);
    }
    uint32_t Slot(uint64_t key) const {
        return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);  // Fibonacci hashing
    }
    uint32_t FindCell(uint64_t key) const;  // kNone when absent
    uint32_t MakeCell(uint64_t key);
    void Grow();
    void File(uint32_t slot);
    void Unfile(uint32_t slot);
    template <class F>
    void ForEachCell(const Range& r, F&& f) const {
        for (int32_t a = r.lo[0]; a <= r.hi[0]; ++a)
            for (int32_t b = r.lo[1]; b <= r.hi[1]; ++b) f(Key(a, b));
    }

    bool built_ = false;
    int u_ = 0, v_ = 2;  // the grid's two axes
    float inverseCell_ = 1;
    // Per slot.
    std::vector<Bounds> bounds_;
    std::vector<Range> ranges_;
    std::vector<Place> places_;
    // Open-addressing table from cell keys to cells; cells are kept once made, until a rebuild.
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> cellOf_;
    int shift_ = 60;
    uint32_t mask_ = 0;
    // Slots filed under each cell; the first cellCount_ are in use, the rest keep their storage
    // for the next rebuild.
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint64_t> cellKeys_;  // parallel to cells_
    uint32_t cellCount_ = 0;
    std::vector<uint32_t> large_;
    size_t largeAtBuild_ = 0;
    std::vector<float> extents_;
};

}  // namespace engine
