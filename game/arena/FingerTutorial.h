// The finger hints' singleton. Holds the entry the ground purchases call; the hints themselves
// (the pointing finger, the freeze and the pulse) come with the finger tutorial.
#pragma once

#include "engine/WorldLocal.h"

#include "engine/Component.h"

namespace game {

class FingerTutorial : public engine::Component {
public:
    static inline engine::WorldLocal<FingerTutorial*> Instance{nullptr};

    void Awake() override;
    void OnDestroy() override;

    // Called when the second ground is bought. Not built yet: this does nothing.
    void ActivateUpgrade();
};

}  // namespace game
