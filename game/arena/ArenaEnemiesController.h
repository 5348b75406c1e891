// The arena match's singleton. Holds the end test a duellist's drop-out calls; the match itself
// comes with the arena.
#pragma once

#include "engine/WorldLocal.h"

#include "engine/Component.h"

namespace game {

class ArenaEnemiesController : public engine::Component {
public:
    static inline engine::WorldLocal<ArenaEnemiesController*> Instance{nullptr};

    void Awake() override;
    void OnDestroy() override;

    // Tests for the end of the match. Not built yet: this does nothing.
    void CheckEnd();
};

}  // namespace game
