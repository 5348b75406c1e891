// The wasp raids' singleton: the wasps of each queen slot and the start of each wave.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "game/core/IRaids.h"

namespace game {

class EnemyController : public engine::Component, public IRaids {
public:
    static inline engine::WorldLocal<EnemyController*> instance{nullptr};

    std::vector<engine::Ref<engine::GameObject>> enemies;  // entry i: the wasp of queen i

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The next wave, once every wasp is dead and none is still to come out.
    void SetAttack();
    // A wave unconditionally: wasps 0 up to and including "World" come out 40 s from now.
    void SetAttack2() override;
};

}  // namespace game
