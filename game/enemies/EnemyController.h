// The wasp raids' singleton: the wasps of each queen slot and the start of a wave. The wasps
// themselves come with the raids; here it holds what the director calls.
#pragma once

#include "engine/WorldLocal.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class EnemyController : public engine::Component {
public:
    static inline engine::WorldLocal<EnemyController*> instance{nullptr};

    std::vector<engine::Ref<engine::GameObject>> enemies;  // entry i: the wasp of queen i

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Starts a wave unconditionally. The wasps are not built yet: this does nothing.
    void SetAttack2();
};

}  // namespace game
