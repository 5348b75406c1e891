// Rewarded-offer reveals.
#include "game/monetised/RewardScript.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

void RewardScript::Reflect(engine::Fields& f) {
    f("addMoneyButton", addMoneyButton);
    f("boostButton", boostButton);
    f("woodButton", woodButton);
    f("addLotusButton", addLotusButton);
}

void RewardScript::Awake() {
    if (!instance) instance = this;
}

void RewardScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RewardScript::ActivateMoneyButton() { Reveal(addMoneyButton.get()); }
void RewardScript::ActivateBoostButton() { Reveal(boostButton.get()); }
void RewardScript::ActivateWoodButton() { Reveal(woodButton.get()); }
void RewardScript::ActivateLotusButton() { Reveal(addLotusButton.get()); }

void RewardScript::Reveal(engine::Button* button) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->color = {1, 1, 1, 0};
        engine::Tweens::Fade(*image, 1, 0.5f);
    }
    button->gameObject().SetActive(true);
}

HIVE_COMPONENT(RewardScript)

}  // namespace game
