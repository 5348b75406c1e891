// Lasting hash grid broad phase.
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

constexpr float kCellLimit = 1 << 30;
constexpr int64_t kMaxCellsPerShape = 16;
constexpr size_t kMedianSample = 256;

template <class T>
void EraseOne(std::vector<T>& v, T value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace

int32_t BroadPhase::CellOf(float v) const {
    // Truncate and step down for negatives: floor without a library call on plain x86-64.
    float c = std::clamp(v * inverseCell_, -kCellLimit, kCellLimit);
    int32_t i = static_cast<int32_t>(c);
    return i - (c < static_cast<float>(i));
}

BroadPhase::Range BroadPhase::RangeOf(const Bounds& b) const {
    return {{CellOf(b.min[u_]), CellOf(b.min[v_])}, {CellOf(b.max[u_]), CellOf(b.max[v_])}};
}

// ---- Cells ----

uint32_t BroadPhase::FindCell(uint64_t key) const {
    if (keys_.empty()) return kNone;
    for (uint32_t slot = Slot(key);; slot = (slot + 1) & mask_) {
        if (keys_[slot] == key) return cellOf_[slot];
        if (keys_[slot] == kEmpty) return kNone;
    }
}

uint32_t BroadPhase::MakeCell(uint64_t key) {
    if ((cellCount_ + 1) * 2 > keys_.size()) Grow();
    uint32_t slot = Slot(key);
    while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & mask_;
    if (keys_[slot] == kEmpty) {
        keys_[slot] = key;
        cellOf_[slot] = cellCount_;
        if (cellCount_ == cells_.size()) {
            cells_.emplace_back();
            cellKeys_.emplace_back();
        }
        cellKeys_[cellCount_++] = key;
    }
    return cellOf_[slot];
}

// Doubles the table (at most half full) and files the cells' keys again.
void BroadPhase::Grow() {
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<uint32_t> oldCells = std::move(cellOf_);
    uint32_t size = std::max<uint32_t>(64, static_cast<uint32_t>(oldKeys.size()) * 2);
    keys_.assign(size, kEmpty);
    cellOf_.assign(size, 0);
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == kEmpty) continue;
        uint32_t slot = Slot(oldKeys[i]);
        while (keys_[slot] != kEmpty) slot = (slot + 1) & mask_;
        keys_[slot] = oldKeys[i];
        cellOf_[slot] = oldCells[i];
    }
}

void BroadPhase::File(uint32_t slot) {
    const Bounds& b = bounds_[slot];
    if (b.Empty() || !built_) {
        places_[slot] = Place::None;
        return;
    }
    Range r = RangeOf(b);
    int64_t count = (int64_t{r.hi[0]} - r.lo[0] + 1) * (int64_t{r.hi[1]} - r.lo[1] + 1);
    if (count > kMaxCellsPerShape) {
        places_[slot] = Place::Large;
        large_.push_back(slot);
        return;
    }
    places_[slot] = Place::Grid;
    ranges_[slot] = r;
    ForEachCell(r, [&](uint64_t key) { cells_[MakeCell(key)].push_back(slot); });
}

void BroadPhase::Unfile(uint32_t slot) {
    if (places_[slot] == Place::Grid)
        ForEachCell(ranges_[slot], [&](uint64_t key) { EraseOne(cells_[FindCell(key)], slot); });
    else if (places_[slot] == Place::Large)
        EraseOne(large_, slot);
    places_[slot] = Place::None;
}

// ---- Slots ----

void BroadPhase::Add(uint32_t slot) {
    bounds_.resize(slot + 1);
    ranges_.resize(slot + 1);
    places_.resize(slot + 1, Place::None);
    bounds_[slot] = {Vector3(1), Vector3(0)};  // empty until its first update
    places_[slot] = Place::None;
}

void BroadPhase::Remove(uint32_t slot, uint32_t last) {
    Unfile(slot);
    if (last != slot) {
        // The last slot takes the freed index: rename it wherever it is filed.
        auto rename = [&](std::vector<uint32_t>& list) { *std::find(list.begin(), list.end(), last) = slot; };
        if (places_[last] == Place::Grid)
            ForEachCell(ranges_[last], [&](uint64_t key) { rename(cells_[FindCell(key)]); });
        else if (places_[last] == Place::Large)
            rename(large_);
        bounds_[slot] = bounds_[last];
        ranges_[slot] = ranges_[last];
        places_[slot] = places_[last];
    }
    bounds_.pop_back();
    ranges_.pop_back();
    places_.pop_back();
}

void BroadPhase::Update(uint32_t slot, const Bounds& bounds) {
    if (places_[slot] == Place::Grid && !bounds.Empty() && RangeOf(bounds) == ranges_[slot]) {
        bounds_[slot] = bounds;  // same cells
        return;
    }
    Unfile(slot);
    bounds_[slot] = bounds;
    File(slot);
}

bool BroadPhase::NeedsRebuild(size_t changed) const {
    size_t n = bounds_.size();
    // Large shapes cost a pass over every slot each; rebuild when their number has grown well
    // past what the last rebuild left (a scene of mixed sizes may keep some for good).
    return !built_ || changed * 4 > n || large_.size() > 2 * largeAtBuild_ + 16 + n / 16;
}

void BroadPhase::Rebuild(const std::vector<Bounds>& bounds) {
    const uint32_t n = static_cast<uint32_t>(bounds.size());
    // The grid's axes: drop the one along which the shapes' centres spread least.
    Vector3 lo(kCellLimit), hi(-kCellLimit);
    for (const Bounds& b : bounds) {
        if (b.Empty()) continue;
        Vector3 c = (b.min + b.max) * 0.5f;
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
        if (!bounds[i].Empty()) {
            Vector3 e = bounds[i].max - bounds[i].min;
            extents_.push_back(std::max(e[u_], e[v_]));
        }
    float cell = 1;
    if (!extents_.empty()) {
        auto middle = extents_.begin() + extents_.size() / 2;
        std::nth_element(extents_.begin(), middle, extents_.end());
        if (*middle > 1e-4f) cell = 2 * *middle;
    }
    inverseCell_ = 1 / cell;

    built_ = true;
    keys_.clear();
    cellOf_.clear();
    for (uint32_t c = 0; c < cellCount_; ++c) cells_[c].clear();
    cellCount_ = 0;
    large_.clear();
    Grow();
    bounds_ = bounds;
    ranges_.resize(n);
    places_.assign(n, Place::None);
    for (uint32_t i = 0; i < n; ++i) File(i);
    largeAtBuild_ = large_.size();
}

void BroadPhase::Query(uint32_t slot, std::vector<uint32_t>& out) const {
    out.clear();
    const Bounds& b = bounds_[slot];
    if (places_[slot] == Place::None) return;
    if (places_[slot] == Place::Large) {
        for (uint32_t other = 0; other < bounds_.size(); ++other)
            if (other != slot && places_[other] != Place::None && b.Overlaps(bounds_[other]))
                out.push_back(other);
        return;
    }
    ForEachCell(ranges_[slot], [&](uint64_t key) {
        for (uint32_t other : cells_[FindCell(key)]) {
            const Bounds& o = bounds_[other];
            // A pair shares several cells; it counts in the one holding the low corner of the
            // bounds' overlap, which both cover.
            if (other != slot && b.Overlaps(o) && KeyOf(glm::max(b.min, o.min)) == key) out.push_back(other);
        }
    });
    for (uint32_t other : large_)
        if (b.Overlaps(bounds_[other])) out.push_back(other);
}

void BroadPhase::AllPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    out.clear();
    for (uint32_t c = 0; c < cellCount_; ++c) {
        const std::vector<uint32_t>& cell = cells_[c];
        for (size_t i = 0; i < cell.size(); ++i) {
            const Bounds& a = bounds_[cell[i]];
            for (size_t j = i + 1; j < cell.size(); ++j) {
                const Bounds& b = bounds_[cell[j]];
                if (!a.Overlaps(b)) continue;
                // Counted in the low corner's cell only, as in Query.
                if (KeyOf(glm::max(a.min, b.min)) != cellKeys_[c]) continue;
                out.emplace_back(std::min(cell[i], cell[j]), std::max(cell[i], cell[j]));
            }
        }
    }
    for (uint32_t a : large_)
        for (uint32_t b = 0; b < bounds_.size(); ++b) {
            // Two large shapes meet once, from the lower slot.
            if (b == a || places_[b] == Place::None || (places_[b] == Place::Large && b < a)) continue;
            if (bounds_[a].Overlaps(bounds_[b])) out.emplace_back(std::min(a, b), std::max(a, b));
        }
}

}  // namespace engine
