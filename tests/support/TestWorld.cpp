// Test world stepping.
#include "support/TestWorld.h"

#include <cmath>

namespace testing_support {

void TestWorld::Advance(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
    Frames(frames);
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
}

}  // namespace testing_support
