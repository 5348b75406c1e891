// The rewarded offers: four buttons (100 coins, a speed boost, 100 wood, 100 lotus leaves) that
// pay out after a watched rewarded ad, can be pressed only while one is loaded, and after paying
// out hide for 80 seconds of game time.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"
#include "engine/ui/Button.h"
#include "game/core/IRewardOffers.h"

namespace game {

class RewardScript : public engine::Component, public IRewardOffers {
public:
    static inline engine::WorldLocal<RewardScript*> instance{nullptr};

    engine::Ref<engine::Button> addMoneyButton, boostButton, woodButton, addLotusButton;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fade the offer in over 0.5 s and show it.
    void ActivateMoneyButton();
    void ActivateBoostButton();
    void ActivateWoodButton() override;
    void ActivateLotusButton() override;

    // Click handlers: a rewarded ad whose reward pays the offer.
    void AddMoneyReward();
    void BoostReward();
    void AddWoodReward();
    void AddLotusReward();

    // Cooldowns: hidden for 80 s, then faded back in.
    engine::Routine StartAddMoney();
    engine::Routine StartBoost();
    engine::Routine StartTwiceMoney();
    engine::Routine StartAddLotus();

private:
    using Cooldown = engine::Routine (RewardScript::*)();
    static void Reveal(engine::Button* button);
    void Offer(engine::Ref<engine::Button> button, std::function<void()> reward, Cooldown cooldown);
    engine::Routine CoolDown(engine::Ref<engine::Button> button);
};

}  // namespace game
