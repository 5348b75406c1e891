// The rewarded offers the second world switches on.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

class IRewardOffers {
public:
    // The world's offers, registered as they wake.
    static inline engine::WorldLocal<IRewardOffers*> current{nullptr};

    virtual ~IRewardOffers() = default;
    virtual void ActivateLotusButton() = 0;
    virtual void ActivateWoodButton() = 0;
};

}  // namespace game
