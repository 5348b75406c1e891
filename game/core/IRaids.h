// The wasp raids, which the first worker bee of a run starts.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

class IRaids {
public:
    // The world's raids, registered as they wake.
    static inline engine::WorldLocal<IRaids*> current{nullptr};

    virtual ~IRaids() = default;
    // A wave unconditionally.
    virtual void SetAttack2() = 0;
};

}  // namespace game
