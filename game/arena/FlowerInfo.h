// An arena flower: the place it stands on and whether it has finished growing.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/arena/PlaceController.h"

namespace game {

class FlowerInfo : public engine::Component {
public:
    engine::Ref<PlaceController> place;  // none before its first planting
    bool CanCollect = false;             // false while it grows

    void Reflect(engine::Fields& f) override;
};

}  // namespace game
