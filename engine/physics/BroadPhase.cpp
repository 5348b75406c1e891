// Sort and sweep broad phase.
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace engine {

void BroadPhase::Add(uint32_t slot) { order_.push_back(slot); }

void BroadPhase::Remove(uint32_t slot, uint32_t last) {
    order_.erase(std::find(order_.begin(), order_.end(), slot));
    if (last != slot) *std::find(order_.begin(), order_.end(), last) = slot;
}

int BroadPhase::ChooseAxis(const std::vector<Shape>& shapes) const {
    if (shapes.size() < 2) return axis_;
    Vector3 sum(0), sumSq(0);
    for (const Shape& s : shapes) {
        Vector3 c = (s.min + s.max) * 0.5f;
        sum += c;
        sumSq += c * c;
    }
    float n = static_cast<float>(shapes.size());
    Vector3 variance = sumSq / n - (sum / n) * (sum / n);
    int best = axis_;
    for (int a = 0; a < 3; ++a)
        if (variance[a] > variance[best]) best = a;
    // Switching costs a full sort, so only switch for a clearly better axis.
    return variance[best] > 1.25f * variance[axis_] ? best : axis_;
}

void BroadPhase::FindPairs(const std::vector<Shape>& shapes,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    int axis = ChooseAxis(shapes);
    proxies_.clear();
    for (uint32_t slot : order_) proxies_.push_back({shapes[slot].min, shapes[slot].max, slot});
    if (axis != axis_) {
        axis_ = axis;
        std::sort(proxies_.begin(), proxies_.end(),
                  [axis](const Proxy& a, const Proxy& b) { return a.min[axis] < b.min[axis]; });
    } else {
        // Objects move little between steps, so the last order is nearly sorted.
        for (size_t i = 1; i < proxies_.size(); ++i) {
            Proxy p = proxies_[i];
            size_t j = i;
            for (; j > 0 && proxies_[j - 1].min[axis] > p.min[axis]; --j) proxies_[j] = proxies_[j - 1];
            proxies_[j] = p;
        }
    }
    for (size_t i = 0; i < proxies_.size(); ++i) order_[i] = proxies_[i].slot;

    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& a = proxies_[i];
        const float hi = a.max[axis];
        for (size_t j = i + 1; j < n && proxies_[j].min[axis] <= hi; ++j) {
            const Proxy& b = proxies_[j];
            if (a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
                a.min.z <= b.max.z && b.min.z <= a.max.z)
                out.emplace_back(a.slot, b.slot);
        }
    }
}

}  // namespace engine
