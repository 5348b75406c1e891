// Spins its element in real time, so it keeps turning while the game is frozen.
#pragma once

#include "engine/Component.h"

namespace game {

class LoadingPanelRotator : public engine::Component {
public:
    float rotateSpeed = 180;  // degrees per second

    void Reflect(engine::Fields& f) override;
    void Update() override;
};

}  // namespace game
