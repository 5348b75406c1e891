// A place of the arena field where a flower can stand, and whether one does.
#pragma once

#include "engine/Component.h"

namespace game {

class PlaceController : public engine::Component {
public:
    bool IsEmpty = true;

    void Reflect(engine::Fields& f) override;
    void Set(bool isEmpty) { IsEmpty = isEmpty; }
};

}  // namespace game
