// A showcase bee that flies an ellipse.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace showcase {

// Flies its object round an ellipse, facing along the path, with the Animator's "Fly" set.
class ShowcaseFlight : public engine::Component {
public:
    engine::Vector3 center{0, 1.5f, 0};
    engine::Vector2 radius{3, 3};
    float degreesPerSecond = 40;
    float startDegrees = 0;

    void Reflect(engine::Fields& f) override;
    void Update() override;
};

}  // namespace showcase
