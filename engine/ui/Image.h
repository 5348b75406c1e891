// An interface image: sprite, colour with alpha, and a fill amount (linear or radial).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Image : public Component {
public:
    std::string sprite;
    Color color;
    float fillAmount = 1;
};

}  // namespace engine
