// Starts the analytics service before its first frame; nothing else.
#pragma once

#include "engine/Component.h"

namespace game {

class GA_Initializer : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
