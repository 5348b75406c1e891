// Starts in-game advertising (adverts drawn on surfaces of the 3D scene) before the first frame,
// with the scene's main camera.
#pragma once

#include "engine/Component.h"

namespace game {

class AdvertScripts : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
