// The ground-plane grid of filed points.
#include "game/core/NearGrid.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A layout spread far beyond its cell size gets larger cells rather than a huge table.
constexpr int kMostCellsPerSide = 64;

bool Finite(engine::Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The cell of a coordinate, clamped to [0, cells - 1]; computed in float first, so a far
// coordinate never overflows the conversion.
int CellOf(float offset, float inverseCell, int cells) {
    float c = std::floor(offset * inverseCell);
    return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(cells - 1)));
}

}  // namespace

void NearGrid::Build(const std::vector<engine::Vector3>& points, float cell) {
    count_ = points.size();
    x_.assign(count_, 0);
    z_.assign(count_, 0);
    cellStart_.clear();
    indices_.clear();
    columns_ = rows_ = 0;

    bool any = false;
    float maxX = 0, maxZ = 0;
    for (const engine::Vector3& p : points) {
        if (!Finite(p)) continue;
        minX_ = any ? std::min(minX_, p.x) : p.x;
        minZ_ = any ? std::min(minZ_, p.z) : p.z;
        maxX = any ? std::max(maxX, p.x) : p.x;
        maxZ = any ? std::max(maxZ, p.z) : p.z;
        any = true;
    }
    if (!any) return;
    const float span = std::max(maxX - minX_, maxZ - minZ_);
    if (!(cell > 0) || span / cell >= kMostCellsPerSide)
        cell = std::max(span / (kMostCellsPerSide - 1), 1e-6f);
    inverseCell_ = 1 / cell;
    columns_ = std::min(kMostCellsPerSide, static_cast<int>((maxX - minX_) * inverseCell_) + 1);
    rows_ = std::min(kMostCellsPerSide, static_cast<int>((maxZ - minZ_) * inverseCell_) + 1);

    // Counting sort by cell, indices in ascending order within each.
    std::vector<int> cellOf(count_, -1);
    cellStart_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
    for (size_t i = 0; i < count_; ++i) {
        if (!Finite(points[i])) continue;
        x_[i] = points[i].x;
        z_[i] = points[i].z;
        int c = CellOf(points[i].x - minX_, inverseCell_, columns_) +
                columns_ * CellOf(points[i].z - minZ_, inverseCell_, rows_);
        cellOf[i] = c;
        ++cellStart_[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    indices_.assign(static_cast<size_t>(cellStart_.back()), 0);
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < count_; ++i)
        if (cellOf[i] >= 0)
            indices_[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
}

void NearGrid::Near(engine::Vector3 center, float radius, std::vector<int>& out) const {
    const float reach = radius + kSlack;
    if (columns_ == 0 || !std::isfinite(center.x) || !std::isfinite(center.z) || !(reach >= 0)) return;
    const float x0 = center.x - reach - minX_, x1 = center.x + reach - minX_;
    const float z0 = center.z - reach - minZ_, z1 = center.z + reach - minZ_;
    // Cells are clamped to the grid alike when filing and here, so the edge cells take what lies beyond.
    const int c0 = CellOf(x0, inverseCell_, columns_), c1 = CellOf(x1, inverseCell_, columns_);
    const int r0 = CellOf(z0, inverseCell_, rows_), r1 = CellOf(z1, inverseCell_, rows_);
    const size_t first = out.size();
    const float reach2 = reach * reach;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(c + columns_ * r);
            for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const int i = indices_[static_cast<size_t>(k)];
                const float dx = x_[static_cast<size_t>(i)] - center.x,
                            dz = z_[static_cast<size_t>(i)] - center.z;
                if (dx * dx + dz * dz <= reach2) out.push_back(i);
            }
        }
    // Each cell lists its indices in order; several cells need one sort.
    if (c0 != c1 || r0 != r1) std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace game
