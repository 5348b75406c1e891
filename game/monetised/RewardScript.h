// The rewarded-offer buttons' singleton. Holds the reveal of the wood and lotus-leaf offers,
// which the director calls when world 1 is shown; the offers themselves come with the rewarded
// offers.
#pragma once

#include "engine/WorldLocal.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace game {

class RewardScript : public engine::Component {
public:
    static inline engine::WorldLocal<RewardScript*> instance{nullptr};

    engine::Ref<engine::Button> addMoneyButton, boostButton, woodButton, addLotusButton;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Fade the offer in over 0.5 s and show it.
    void ActivateMoneyButton();
    void ActivateBoostButton();
    void ActivateWoodButton();
    void ActivateLotusButton();

private:
    static void Reveal(engine::Button* button);
};

}  // namespace game
