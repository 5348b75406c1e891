// Three pulses to 1.15 of the element's scale every 63 s, the first after a minute.
#pragma once

#include "engine/Component.h"

namespace game {

class UpgradeButtonAnim : public engine::Component {
public:
    static constexpr float kRest = 60, kHalfPulse = 0.5f, kPeak = 1.15f;
    static constexpr int kPulses = 3;

    void Start() override;
    // Pulse `pulse` of the cycle; the first waits the rest.
    void SetScale(int pulse = 0);
};

}  // namespace game
