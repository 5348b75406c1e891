// The ledger's operations: counter, punch, text and store, in that order.
#include "game/core/Ledger.h"

#include <string>

#include "engine/Application.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "game/core/Progress.h"
#include "game/core/Saturating.h"
#include "game/core/SoundController.h"

namespace game {

using engine::PlayerPrefs;

namespace {

void SetText(const engine::Ref<engine::Text>& text, int value) {
    if (engine::Text* t = text.get()) t->text = std::to_string(value);
}

}  // namespace

void Ledger::Punch(engine::Text* text, float scale, float seconds) {
    if (!text) return;
    engine::Transform& t = text->transform();
    engine::Tweens::Kill(t);
    engine::Ref<engine::Transform> ref(t);
    engine::Tweens::LocalScale(t, {scale, scale, scale}, seconds)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete([ref, seconds] {
            if (ref) engine::Tweens::LocalScale(*ref, {1, 1, 1}, seconds).SetEase(engine::Ease::InCirc);
        });
}

void Ledger::DecreaseEnergy(int amount) {
    moneyAmount = SubtractSaturating(moneyAmount, amount);
    if (amount == -1) Punch(energyText.value().get(), 1.2f, 0.1f);
    SetText(energyText, moneyAmount);
    PlayerPrefs::SetInt("Money", moneyAmount);
}

void Ledger::DecreaseWood(int amount) {
    woodAmount = SubtractSaturating(woodAmount, amount);
    if (amount == -1) {
        SoundController::Play(Sound::Pickup);
        Punch(woodText.value().get(), 1.2f, 0.1f);
    }
    SetText(woodText, woodAmount);
    PlayerPrefs::SetInt("Wood", woodAmount);
}

void Ledger::DecreaseLotusLeaf(int amount) {
    lotusLeafAmount = SubtractSaturating(lotusLeafAmount, amount);
    if (amount == -1) {
        SoundController::Play(Sound::Pickup);
        Punch(lotusLeafText.value().get(), 1.2f, 0.1f);
    }
    SetText(lotusLeafText, lotusLeafAmount);
    PlayerPrefs::SetInt("LotusLeaf", lotusLeafAmount);
}

void Ledger::SetBee(int index) {
    beeAmount = AddSaturating(beeAmount, 1);
    Progress::Add("Bee" + std::to_string(index), 1);
    SetText(beeText, beeAmount);
    Punch(beeText.value().get(), 1.3f, 0.3f);
}

}  // namespace game
