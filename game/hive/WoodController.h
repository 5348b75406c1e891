// A tree of log pieces (its children). Once its last log is chopped it stands bare for 20 s,
// grows every log back over 1 s and can be chopped again.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class WoodController : public engine::Component {
public:
    static constexpr float kBareSeconds = 20, kGrowSeconds = 1;

    bool canWood = true;  // the player may chop it

    void Reflect(engine::Fields& f) override;
    void Start() override;
    // The last log is gone: regrow.
    void Restart();

private:
    engine::Routine Wait();
};

}  // namespace game
