// What the game core shows through the interface manager: the worker upgrades' levels, prices and
// buttons, the counters the second world reveals, the upgrade button; and the haptic switch it holds.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

class IHud {
public:
    // The world's interface manager, registered as it wakes.
    static inline engine::WorldLocal<IHud*> current{nullptr};

    virtual ~IHud() = default;
    virtual void SetWorkerLevel(int stackLevel, int powerLevel, int speedLevel) = 0;
    virtual void SetWorkerPrice(int stackPrice, int powerPrice, int speedPrice) = 0;
    // Refreshes the upgrade buttons' looks.
    virtual void CheckButtons() = 0;
    // Reveal the lotus-leaf or wood counter.
    virtual void ActivateLotus() = 0;
    virtual void ActivateWood() = 0;
    virtual void ShowUpgradeButton() = 0;
    // Haptic pulses are wanted.
    virtual bool HapticActive() const = 0;
};

}  // namespace game
