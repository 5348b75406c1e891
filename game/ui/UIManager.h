// The interface manager: the resource ledger (coins, worker bees, wood, lotus leaves) with its
// counters and store keys, the interface-wide flags, and the upgrade texts and counter reveals.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace game {

class UIManager : public engine::Component {
public:
    static inline UIManager* instance = nullptr;

    // The ledger: changed only through the operations below, each written to the store at once.
    static inline int moneyAmount = 0;
    static inline int beeAmount = 0;
    static inline int woodAmount = 0;
    static inline int lotusLeafAmount = 0;
    static inline engine::Ref<engine::Text> energyText, beeText, woodText, lotusLeafText;

    // A full-screen panel is open; the player's per-frame work is skipped meanwhile.
    static inline bool panelActive = false;
    static inline bool tutorialShowing = false;
    static inline bool IsBonusLevel = false;

    // Scene references.
    engine::Ref<engine::GameObject> soundToggle, hapticToggle;  // the state image is on each parent
    engine::Ref<engine::GameObject> upgradeButton;
    std::string on, off;  // switch sprites
    engine::Ref<engine::Transform> playerUpgrades, playerLevels;  // capacity, power, speed, attack
    engine::Ref<engine::Transform> workerUpgrades, workerLevels;  // capacity, power, speed
    engine::Ref<engine::GameObject> resources;  // children: coins, bees, lotus leaves, wood
    std::vector<std::string> resourcesSprites;

    bool soundActive = true;
    bool hapticActive = true;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Each subtracts the amount (a gain is negative); exactly -1 also punches the counter.
    static void DecreaseEnergy(int amount);
    static void DecreaseWood(int amount);
    static void DecreaseLotusLeaf(int amount);
    // One more worker bee at queen index: counter, key "Bee" + index, text and punch.
    static void SetBee(int index);

    // Level texts ("LVL n", punched when they change) and price texts of the upgrade buttons.
    void SetPlayerLevel(int stackLevel, int powerLevel, int speedLevel, int attackLevel);
    void SetWorkerLevel(int stackLevel, int powerLevel, int speedLevel);
    void SetPlayerPrice(int stackPrice, int powerPrice, int speedPrice, int attackPrice);
    void SetWorkerPrice(int stackPrice, int powerPrice, int speedPrice);
    // Reveal the lotus-leaf or wood counter of the resource panel.
    void ActivateLotus();
    void ActivateWood();

private:
    void LoadLedger();
    void ActivateCounter(int child, int sprite);
    static void Punch(engine::Text* text, float scale, float seconds);
};

}  // namespace game
