// Breathes the element's scale between two sizes forever, one grow-and-shrink per interval.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class ScaleAnim : public engine::Component {
public:
    engine::Vector3 smallScale{1, 1, 1}, largeScale{1.1f, 1.1f, 1.1f};
    float interval = 1;  // seconds per cycle

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void Grow();
};

}  // namespace game
