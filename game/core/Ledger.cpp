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

void Ledger::Decrease(engine::WorldLocal<int>& counter, engine::WorldLocal<engine::Ref<engine::Text>>& text,
                      const char* key, int amount, bool sound) {
    counter = SubtractSaturating(counter, amount);
    if (amount == -1) {
        if (sound) SoundController::Play(Sound::Pickup);
        Punch(text.value().get(), 1.2f, 0.1f);
    }
    SetText(text, counter);
    PlayerPrefs::SetInt(key, counter);
}

void Ledger::DecreaseEnergy(int amount) { Decrease(moneyAmount, energyText, "Money", amount, false); }
void Ledger::DecreaseWood(int amount) { Decrease(woodAmount, woodText, "Wood", amount, true); }
void Ledger::DecreaseLotusLeaf(int amount) {
    Decrease(lotusLeafAmount, lotusLeafText, "LotusLeaf", amount, true);
}

void Ledger::SetBee(int index) {
    beeAmount = AddSaturating(beeAmount, 1);
    Progress::Add("Bee" + std::to_string(index), 1);
    SetText(beeText, beeAmount);
    Punch(beeText.value().get(), 1.3f, 0.3f);
}

}  // namespace game
