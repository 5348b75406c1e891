// The ad-break meter as the rest of the game drives it: a rewarded ad restarts it, the arena
// match pauses it.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

class IAdBreakMeter {
public:
    // The world's meter, registered as it wakes.
    static inline engine::WorldLocal<IAdBreakMeter*> current{nullptr};

    virtual ~IAdBreakMeter() = default;
    // Restarts the countdown from a full bar; a paused meter stays paused.
    virtual void ResetFill() = 0;
    // Hides the bar and pauses the countdown; ContinueFill shows and resumes it.
    virtual void PauseFill() = 0;
    virtual void ContinueFill() = 0;
};

}  // namespace game
