// Turns its object at a steady rate: scenery that moves on its own (windmills, showcase items).
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

class Spin : public Component {
public:
    Vector3 degreesPerSecond{0, 90, 0};

    void Reflect(Fields& f) override { f("degreesPerSecond", degreesPerSecond); }
    void Update() override;
};

}  // namespace engine
