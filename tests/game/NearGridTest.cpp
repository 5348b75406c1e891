// The ground-plane grid of the per-frame searches, held to the full scan it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/core/NearGrid.h"
#include "game/core/NearestChoice.h"

using engine::Vector3;
using game::NearGrid;

namespace {

struct Choice {
    int index = -1;
    float distance = game::NearestChoice<int>::kBound;
};

// The searches' rule over the candidates given, in their order: the first of the nearest within reach.
Choice Nearest(const std::vector<Vector3>& live, const std::vector<int>& candidates, Vector3 from,
               float reach) {
    game::NearestChoice<const Vector3> nearest;
    for (int i : candidates) {
        const float d = glm::distance(from, live[static_cast<size_t>(i)]);
        if (d <= reach) nearest.Offer(&live[static_cast<size_t>(i)], d, i);
    }
    return {nearest.index, nearest.distance};
}

std::vector<int> All(size_t n) {
    std::vector<int> all(n);
    for (size_t i = 0; i < n; ++i) all[i] = static_cast<int>(i);
    return all;
}

}  // namespace

// Random layouts on a coarse lattice, so many points lie equally far from a query (and some on
// the same spot), with a few missing points; the queries stand on the lattice and between. The
// grid must give every point within reach, in filed order, so the first of equals is the scan's.
TEST(NearGrid, ChoosesWhatTheFullScanChoosesTiesIncluded) {
    std::mt19937 random(7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int ties = 0;
    for (int layout = 0; layout < 300; ++layout) {
        const float step = std::uniform_real_distribution<float>(0.05f, 1.0f)(random);
        const int side = std::uniform_int_distribution<int>(1, 12)(random);
        std::uniform_int_distribution<int> lattice(-side, side);
        std::vector<Vector3> filed(static_cast<size_t>(std::uniform_int_distribution<int>(0, 120)(random)));
        for (Vector3& p : filed)
            p = {step * static_cast<float>(lattice(random)), step * static_cast<float>(lattice(random) % 2),
                 step * static_cast<float>(lattice(random))};
        if (!filed.empty() && layout % 5 == 0) filed[filed.size() / 2] = Vector3(nan);
        // Where the points stand when searched: on their filed spot, or strayed by rounding.
        std::vector<Vector3> live = filed;
        if (layout % 3 == 0)
            for (Vector3& p : live) p += Vector3(1e-4f, -1e-4f, 1e-4f);

        const float cell = std::uniform_real_distribution<float>(0.01f, 3.0f)(random);
        NearGrid grid;
        grid.Build(filed, cell);
        ASSERT_EQ(grid.size(), filed.size());
        for (int q = 0; q < 40; ++q) {
            const Vector3 from{step * static_cast<float>(lattice(random)) * (q % 2 ? 1.0f : 0.5f), 0,
                               step * static_cast<float>(lattice(random))};
            const float reach = step * static_cast<float>(std::uniform_int_distribution<int>(0, 6)(random));
            std::vector<int> near{-1};  // the grid appends after what is there
            grid.Near(from, reach, near);
            ASSERT_EQ(near.front(), -1);
            near.erase(near.begin());
            ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
            ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
            for (size_t i = 0; i < live.size(); ++i) {
                const bool within = glm::distance(from, live[i]) <= reach;
                const bool found = std::binary_search(near.begin(), near.end(), static_cast<int>(i));
                if (within) {
                    ASSERT_TRUE(found) << "layout " << layout << ", point " << i;
                }
                // Nothing far beyond reach comes back.
                if (found) {
                    ASSERT_LE(std::hypot(filed[i].x - from.x, filed[i].z - from.z), reach + 0.02f);
                }
            }
            const Choice scan = Nearest(live, All(live.size()), from, reach);
            const Choice viaGrid = Nearest(live, near, from, reach);
            ASSERT_EQ(viaGrid.index, scan.index) << "layout " << layout << ", query " << q;
            ASSERT_EQ(viaGrid.distance, scan.distance);
            if (scan.index >= 0)
                ties +=
                    static_cast<int>(std::count_if(live.begin() + scan.index + 1, live.end(), [&](Vector3 p) {
                        return glm::distance(from, p) == scan.distance;
                    }));
        }
    }
    EXPECT_GT(ties, 100) << "the layouts must put later points as near as the chosen one";
}

TEST(NearGrid, FindsNothingFromNowhereOrInAnEmptyGrid) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    NearGrid grid;
    std::vector<int> near;
    grid.Near({0, 0, 0}, 10, near);
    EXPECT_TRUE(near.empty()) << "never built";
    grid.Build({{0, 0, 0}, {1e30f, 0, -1e30f}, {inf, 0, 0}}, 0.5f);
    for (Vector3 from : {Vector3(nan, 0, 0), Vector3(0, 0, inf)}) {
        grid.Near(from, 10, near);
        EXPECT_TRUE(near.empty());
    }
    grid.Near({0, 0, 0}, nan, near);
    EXPECT_TRUE(near.empty());
    // A layout spread far beyond its cells still finds both ends.
    grid.Near({1e30f, 0, -1e30f}, 1, near);
    EXPECT_EQ(near, std::vector<int>{1});
    near.clear();
    grid.Near({0.2f, 5, 0}, 0.3f, near);
    EXPECT_EQ(near, std::vector<int>{0}) << "height is not measured by the grid";
}
