// The resource ledger (coins, worker bees, wood, lotus leaves) with its counters, their texts and
// store keys, and the interface-wide flags: static state every subsystem reads, shown by the
// interface manager, which derives from it.
#pragma once

#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/ui/Text.h"

namespace game {

class Ledger {
public:
    // The ledger: changed only through the operations below, each written to the store at once.
    static inline engine::WorldLocal<int> moneyAmount{0};
    static inline engine::WorldLocal<int> beeAmount{0};
    static inline engine::WorldLocal<int> woodAmount{0};
    static inline engine::WorldLocal<int> lotusLeafAmount{0};
    // Wood a bear visit has been paid for but not yet handed over; credited at the next load.
    static constexpr const char* kOwedWoodKey = "BearWoodOwed";
    static inline engine::WorldLocal<engine::Ref<engine::Text>> energyText, beeText, woodText, lotusLeafText;

    // A full-screen panel is open; the player's per-frame work is skipped meanwhile.
    static inline engine::WorldLocal<bool> panelActive{false};
    static inline engine::WorldLocal<bool> tutorialShowing{false};
    static inline engine::WorldLocal<bool> IsBonusLevel{false};

    // Each subtracts the amount (a gain is negative); exactly -1 also punches the counter.
    static void DecreaseEnergy(int amount);
    static void DecreaseWood(int amount);
    static void DecreaseLotusLeaf(int amount);
    // One more worker bee at queen index: counter, key "Bee" + index, text and punch.
    static void SetBee(int index);

private:
    static void Punch(engine::Text* text, float scale, float seconds);
    // Subtracts amount from counter and stores it under key; a single unit gained punches the
    // counter's text, with the pickup sound where sound is set.
    static void Decrease(engine::WorldLocal<int>& counter,
                         engine::WorldLocal<engine::Ref<engine::Text>>& text, const char* key, int amount,
                         bool sound);
};

}  // namespace game
