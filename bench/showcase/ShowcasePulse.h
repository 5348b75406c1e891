// A showcase effect timer: particles, "Hit" and "Stun" on an interval.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace showcase {

// Every `interval` seconds: plays the object's ParticleSystem, sets the Animator trigger "Hit"
// and flips its "Stun", as the game's effects will.
class ShowcasePulse : public engine::Component {
public:
    float interval = 2;
    bool hit = false;
    bool stun = false;

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    float clock_ = 0;
};

}  // namespace showcase
