// Shuffles by ordering the entries by a fresh random number each, the arena's way of mixing its
// start points and field places.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace game {

template <class T>
void RandomOrder(std::vector<T>& items) {
    std::vector<std::pair<float, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) keyed.emplace_back(engine::Random::value(), item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

}  // namespace game
