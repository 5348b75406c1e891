// A one-time honey pot in the world: touched by the player, it bursts into 100 loose jars and
// stays gone for ever (its own name is its progress key).
#pragma once

#include "engine/Component.h"

namespace game {

class BonusHoneyScript : public engine::Component {
public:
    static constexpr int kJars = 100;

    bool used = false;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
