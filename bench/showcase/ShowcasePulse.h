// A showcase effect timer: particles, "Hit" and "Stun" on an interval.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace showcase {

// Every `interval` seconds: plays the object's ParticleSystem, turns the Animator's bool "Hit" on
// for 0.3 s and flips its "Stun", as the game's effects do.
class ShowcasePulse : public engine::Component {
public:
    static constexpr float kHitSeconds = 0.3f;

    float interval = 2;
    bool hit = false;
    bool stun = false;

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    float clock_ = 0;
};

}  // namespace showcase
