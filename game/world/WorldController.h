// The tutorial sequencer's singleton. Holds the honey hint, shown once when the player's load
// first reaches capacity; the other hints come with the tutorial sequencing.
#pragma once

#include "engine/WorldLocal.h"

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class WorldController : public engine::Component {
public:
    static inline engine::WorldLocal<WorldController*> instance{nullptr};

    engine::Ref<engine::GameObject> honeyTutorial;  // the honey hint card

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Once per installation: shows the card and freezes the game until it is dismissed.
    void HoneyTutorial();
    // The fighter-bee hint and the label of the first fighter plot, by the first raid's state.
    // Not built yet: this does nothing.
    void CheckActivity(bool b);
};

}  // namespace game
