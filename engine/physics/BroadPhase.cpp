// Hash grid broad phase.
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

constexpr float kCellLimit = 1 << 30;
constexpr int64_t kMaxCellsPerShape = 16;
constexpr size_t kMedianSample = 256;

bool Empty(const Shape& s) { return !(s.min.x <= s.max.x && s.min.y <= s.max.y && s.min.z <= s.max.z); }

}  // namespace

int32_t BroadPhase::CellOf(float v) const {
    // Truncate and step down for negatives: floor without a library call on plain x86-64.
    float c = std::clamp(v * inverseCell_, -kCellLimit, kCellLimit);
    int32_t i = static_cast<int32_t>(c);
    return i - (c < static_cast<float>(i));
}

void BroadPhase::ChooseGrid(const std::vector<Shape>& shapes) {
    const uint32_t n = static_cast<uint32_t>(shapes.size());
    // The grid's axes: drop the one along which the shapes' centres spread least.
    Vector3 lo(kCellLimit), hi(-kCellLimit);
    for (uint32_t i = 0; i < n; ++i) {
        const Shape& s = shapes[i];
        bounds_[i] = {s.min, s.max};
        place_[i] = Empty(s) ? Place::None : Place::Grid;
        if (place_[i] == Place::None) continue;
        Vector3 c = (s.min + s.max) * 0.5f;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Vector3 spread = hi - lo;
    int flat = spread.y <= spread.x && spread.y <= spread.z ? 1 : spread.x <= spread.z ? 0 : 2;
    u_ = flat == 0 ? 1 : 0;
    v_ = flat == 2 ? 1 : 2;

    // Cells twice as wide as the median shape (of an even sample): most shapes then cover one to
    // four cells, whatever the scale of the scene, and a few huge ones cannot blow the cells up.
    extents_.clear();
    const uint32_t stride = static_cast<uint32_t>(std::max<size_t>(1, n / kMedianSample));
    for (uint32_t i = 0; i < n; i += stride)
        if (place_[i] != Place::None) {
            Vector3 e = bounds_[i].max - bounds_[i].min;
            extents_.push_back(std::max(e[u_], e[v_]));
        }
    float cell = 1;
    if (!extents_.empty()) {
        auto middle = extents_.begin() + extents_.size() / 2;
        std::nth_element(extents_.begin(), middle, extents_.end());
        if (*middle > 1e-4f) cell = 2 * *middle;
    }
    inverseCell_ = 1 / cell;
}

uint32_t BroadPhase::CellIndex(uint64_t key) {
    uint32_t slot = Slot(key);
    while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & mask_;
    if (keys_[slot] == kEmpty) {
        keys_[slot] = key;
        indices_[slot] = static_cast<uint32_t>(cellKeys_.size());
        cellKeys_.push_back(key);
    }
    return indices_[slot];
}

void BroadPhase::FindPairs(const std::vector<Shape>& shapes,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    large_.clear();
    const uint32_t n = static_cast<uint32_t>(shapes.size());
    bounds_.resize(n);
    place_.resize(n);
    ranges_.resize(n);
    ChooseGrid(shapes);

    uint64_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (place_[i] == Place::None) continue;
        const Bounds& b = bounds_[i];
        Range& r = ranges_[i];
        r = {{CellOf(b.min[u_]), CellOf(b.min[v_])}, {CellOf(b.max[u_]), CellOf(b.max[v_])}};
        int64_t count = (int64_t{r.hi[0]} - r.lo[0] + 1) * (int64_t{r.hi[1]} - r.lo[1] + 1);
        if (count > kMaxCellsPerShape) {
            place_[i] = Place::Large;
            large_.push_back(i);
        } else {
            total += static_cast<uint64_t>(count);
        }
    }

    // File every shape under the cells it covers: a hash table names the cells, then a counting
    // sort lays each cell's items side by side. The table is at most half full and is left empty
    // after use, so only a new size needs clearing.
    uint32_t size = std::bit_ceil(static_cast<uint32_t>(std::max<uint64_t>(16, total * 2)));
    if (keys_.size() != size) keys_.assign(size, kEmpty);
    indices_.resize(size);
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    cellKeys_.clear();
    entryCells_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        if (place_[i] != Place::Grid) continue;
        const Range& r = ranges_[i];
        for (int32_t a = r.lo[0]; a <= r.hi[0]; ++a)
            for (int32_t b = r.lo[1]; b <= r.hi[1]; ++b) entryCells_.push_back(CellIndex(Key(a, b)));
    }
    for (uint64_t key : cellKeys_) {
        uint32_t slot = Slot(key);
        while (keys_[slot] != key) slot = (slot + 1) & mask_;
        keys_[slot] = kEmpty;
    }
    const size_t cells = cellKeys_.size();
    cellStart_.assign(cells + 1, 0);
    for (uint32_t c : entryCells_) ++cellStart_[c + 1];
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    items_.resize(entryCells_.size());
    {
        size_t e = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (place_[i] != Place::Grid) continue;
            const Range& r = ranges_[i];
            size_t covered = size_t(r.hi[0] - r.lo[0] + 1) * size_t(r.hi[1] - r.lo[1] + 1);
            for (size_t k = 0; k < covered; ++k) {
                uint32_t c = entryCells_[e++];
                // cellStart_ doubles as the fill cursor; it ends shifted down by one cell.
                items_[cellStart_[c]++] = {bounds_[i], i};
            }
        }
    }
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;

    for (size_t c = 0; c < cells; ++c) {
        const uint64_t key = cellKeys_[c];
        const uint32_t end = cellStart_[c + 1];
        for (uint32_t i = cellStart_[c]; i < end; ++i) {
            const Item& a = items_[i];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Item& b = items_[j];
                if (!a.bounds.Overlaps(b.bounds)) continue;
                // Report the pair only in the cell holding the low corner of the bounds' overlap,
                // which both shapes cover.
                if (KeyOf(glm::max(a.bounds.min, b.bounds.min)) != key) continue;
                out.emplace_back(std::min(a.shape, b.shape), std::max(a.shape, b.shape));
            }
        }
    }

    for (uint32_t a : large_)
        for (uint32_t b = 0; b < n; ++b) {
            // Two large shapes meet once, from the lower index.
            if (b == a || place_[b] == Place::None || (place_[b] == Place::Large && b < a)) continue;
            if (bounds_[a].Overlaps(bounds_[b])) out.emplace_back(std::min(a, b), std::max(a, b));
        }
}

}  // namespace engine
