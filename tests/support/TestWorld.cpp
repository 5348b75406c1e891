// Test world stepping.
#include "support/TestWorld.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace testing_support {

void TestWorld::Advance(float seconds) {
    // Rounding up covers a partial frame: 0.06 s is 3.6 frames and runs 4. The small subtraction
    // keeps a whole count that float division leaves slightly high, such as 3.00001, from costing
    // an extra frame.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
    Frames(frames);
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
}

engine::GameObject& Make(TestWorld& w, const std::string& name, engine::GameObject* parent,
                         engine::Vector3 at, bool active) {
    engine::GameObject& g = w.Create(name, parent ? &parent->transform() : nullptr);
    g.transform().SetLocalPosition(at);
    g.SetActive(active);
    return g;
}

engine::GameObject& Widget(TestWorld& w, const std::string& name, engine::GameObject& parent, bool active) {
    engine::GameObject& g = Make(w, name, &parent, {0, 0, 0}, active);
    // Added after Make, so the object already has its parent and active state by then.
    g.AddComponent<engine::RectTransform>();
    return g;
}

}  // namespace testing_support
