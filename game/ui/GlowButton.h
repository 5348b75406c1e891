// A glint that sweeps across its button from -rangeX to +rangeX every 5 s while shown.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class GlowButton : public engine::Component {
public:
    static constexpr float kEvery = 5;

    float rangeX = 100;    // local units each side of the centre
    float timeToMove = 1;  // seconds per sweep

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Sweep();
};

}  // namespace game
