// The rewarded offers: reveals, readiness, rewards and cooldowns.
#include "game/monetised/RewardScript.h"

#include <utility>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/Ledger.h"
#include "game/core/Progress.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Singleton.h"
#include "game/monetised/EnergyController.h"
#include "game/player/PlayerMotionController.h"

namespace game {

// Runs four rewarded-ad buttons through one shared path. Start binds each button to its handler,
// and the handler gives Offer a reward and a cooldown. Once the ad's callback runs, Offer grants
// the reward, fades the button out and starts CoolDown, which hides it for 80 seconds and fades it
// back in. Update meanwhile keeps the buttons' interactable flags in step with whether an ad is
// ready.
void RewardScript::Reflect(engine::Fields& f) {
    f("addMoneyButton", addMoneyButton);
    f("boostButton", boostButton);
    f("woodButton", woodButton);
    f("addLotusButton", addLotusButton);
}

void RewardScript::Awake() {
    RegisterInstance(instance, this);
    RegisterInstance(IRewardOffers::current, this);
}

void RewardScript::Start() {
    engine::Ref<RewardScript> self(this);
    auto bind = [&self](engine::Button* button, void (RewardScript::*handler)()) {
        if (button)
            button->AddListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(boostButton.get(), &RewardScript::BoostReward);
    bind(addMoneyButton.get(), &RewardScript::AddMoneyReward);
    bind(woodButton.get(), &RewardScript::AddWoodReward);
    bind(addLotusButton.get(), &RewardScript::AddLotusReward);

    int grounds = Progress::Get("OpenedGrounds");
    if (grounds > 0 && addMoneyButton) addMoneyButton->gameObject().SetActive(true);
    if (grounds > 2 && boostButton) boostButton->gameObject().SetActive(true);
}

void RewardScript::Update() {
    // Asked every frame, because readiness can change at any time, for instance when an ad has
    // just been used.
    bool ready = PublisherSdk::IsRewardedReady();
    for (engine::Button* button :
         {addMoneyButton.get(), boostButton.get(), woodButton.get(), addLotusButton.get()}) {
        if (!button) continue;
        if (ready)
            button->interactable = true;
        else if (button->interactable)
            button->interactable = false;
    }
}

void RewardScript::OnDestroy() {
    UnregisterInstance(instance, this);
    UnregisterInstance(IRewardOffers::current, this);
}

void RewardScript::ActivateMoneyButton() { Reveal(addMoneyButton.get()); }
void RewardScript::ActivateBoostButton() { Reveal(boostButton.get()); }
void RewardScript::ActivateWoodButton() { Reveal(woodButton.get()); }
void RewardScript::ActivateLotusButton() { Reveal(addLotusButton.get()); }

void RewardScript::Reveal(engine::Button* button) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        // Made transparent before the button is activated, so that it fades in and does not flash
        // up at full strength first.
        image->color = {1, 1, 1, 0};
        engine::Tweens::Fade(*image, 1, 0.5f);
    }
    button->gameObject().SetActive(true);
}

void RewardScript::AddMoneyReward() {
    Offer(
        addMoneyButton, [] { Ledger::DecreaseEnergy(-100); }, &RewardScript::StartAddMoney);
}

void RewardScript::BoostReward() {
    Offer(
        boostButton,
        [] {
            // The player is looked up when the reward is granted, not when the ad is requested, as
            // it may have changed in between.
            if (PlayerMotionController* player = PlayerMotionController::instance) player->Boost();
        },
        &RewardScript::StartBoost);
}

void RewardScript::AddWoodReward() {
    Offer(
        woodButton, [] { Ledger::DecreaseWood(-100); }, &RewardScript::StartTwiceMoney);
}

void RewardScript::AddLotusReward() {
    Offer(
        addLotusButton, [] { Ledger::DecreaseLotusLeaf(-100); }, &RewardScript::StartAddLotus);
}

void RewardScript::Offer(engine::Ref<engine::Button> button, std::function<void()> reward,
                         Cooldown cooldown) {
    engine::Ref<RewardScript> self(this);
    // The callback may run after Offer has returned, so it owns copies of all it needs, with the
    // reward moved in.
    PublisherSdk::ShowRewarded([self, button, reward = std::move(reward), cooldown] {
        if (!self) return;
        // A watched rewarded ad postpones the next ad break by a full period.
        if (EnergyController* meter = EnergyController::instance) meter->ResetFill();
        // Granted before the button is checked, so a missing button or image does not cost the
        // player the reward.
        reward();
        if (!button) return;
        auto* image = button->gameObject().GetComponent<engine::Image>();
        // With no image there is nothing to fade, so the cooldown starts at once.
        if (!image) {
            self->StartRoutine((self.get()->*cooldown)());
            return;
        }
        // The cooldown hides the button, so it waits for the fade-out to end.
        engine::Tweens::Fade(*image, 0, 0.5f).OnComplete([self, cooldown] {
            if (self) self->StartRoutine((self.get()->*cooldown)());
        });
    });
}

engine::Routine RewardScript::StartAddMoney() { return CoolDown(addMoneyButton); }
engine::Routine RewardScript::StartBoost() { return CoolDown(boostButton); }
// Despite its name, this is the cooldown of the wood button.
engine::Routine RewardScript::StartTwiceMoney() { return CoolDown(woodButton); }
engine::Routine RewardScript::StartAddLotus() { return CoolDown(addLotusButton); }

engine::Routine RewardScript::CoolDown(engine::Ref<engine::Button> button) {
    if (!button) co_return;
    button->interactable = true;
    button->gameObject().SetActive(false);
    co_await engine::Seconds{80};
    if (!button) co_return;
    button->gameObject().SetActive(true);
    if (auto* image = button->gameObject().GetComponent<engine::Image>())
        engine::Tweens::Fade(*image, 1, 0.5f);
}

HIVE_COMPONENT(RewardScript)

}  // namespace game
