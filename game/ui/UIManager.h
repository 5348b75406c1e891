// The interface manager: it shows the resource ledger (coins, worker bees, wood, lotus leaves) and
// holds the settings panel and its switches, the upgrade shop with its two tabs, the boost
// countdowns, the counter reveals and the tutorial overlay.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IHud.h"
#include "game/core/Ledger.h"

namespace game {

// The ledger's counters, texts and flags are the static members it inherits from Ledger.
class UIManager : public engine::Component, public Ledger, public IHud {
public:
    static inline engine::WorldLocal<UIManager*> instance{nullptr};

    // Scene references.
    engine::Ref<engine::GameObject> soundToggle, hapticToggle;  // the state image is on each parent
    engine::Ref<engine::GameObject> upgradeButton;
    std::string on, off;                                          // switch sprites
    engine::Ref<engine::Transform> playerUpgrades, playerLevels;  // capacity, power, speed, attack
    engine::Ref<engine::Transform> workerUpgrades, workerLevels;  // capacity, power, speed
    engine::Ref<engine::GameObject> resources;                    // children: coins, bees, lotus leaves, wood
    std::vector<std::string> resourcesSprites;
    // Panels, the boost countdown box and the upgrade buttons' looks.
    engine::Ref<engine::GameObject> settingsPanel, settingsBG, upgradePanel, playerPanel, workerPanel;
    engine::Ref<engine::Transform> timer;  // slid to local x 0 to show, 400 to hide
    engine::Ref<engine::Text> timerText;
    std::vector<std::string> rewardButton;  // backgrounds: 0 not affordable, 1 affordable, 2 maximum
    std::vector<std::string> rewardIcon;    // icons: 0 not affordable, 1 affordable
    engine::Ref<engine::Transform> tutorialPanel;
    // The speaker beside the sound switch and its sprites with sound on (0) and off (1).
    engine::Ref<engine::Image> soundIcon;
    std::vector<std::string> soundIcons;

    int timeToEnd = 0;  // seconds left on the boost countdown
    bool soundActive = true;
    bool hapticActive = true;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // Esc (a phone's back key) opens the settings panel, or closes it when it is open.
    void OnBackKey();
    void OnDestroy() override;

    // Level texts ("LVL n", punched when they change) and price texts of the upgrade buttons.
    void SetPlayerLevel(int stackLevel, int powerLevel, int speedLevel, int attackLevel);
    void SetWorkerLevel(int stackLevel, int powerLevel, int speedLevel) override;
    void SetPlayerPrice(int stackPrice, int powerPrice, int speedPrice, int attackPrice);
    void SetWorkerPrice(int stackPrice, int powerPrice, int speedPrice) override;
    // Reveal the lotus-leaf or wood counter of the resource panel.
    void ActivateLotus() override;
    void ActivateWood() override;
    void ShowUpgradeButton() override;
    bool HapticActive() const override { return hapticActive; }

    // Settings panel and its switches (stored with the inverted sense: 1 means off).
    void OnClickSettings();
    void OnClickClose();
    void OnClickSound();
    void OnClickHaptic();
    // Upgrade shop and its tabs.
    void UpgradeShopClick();
    void CloseUpgradeClick();
    void PlayerPanelClick();
    void WorkerPanelClick();
    // Button looks: affordable or offered for a rewarded ad, then the maximum levels.
    void CheckButtons() override;
    void ChechMaxLevel();
    void DisableButton(engine::Transform& buttonTransform);
    // The HUD's 60-second boost countdown.
    void StartTimer();
    // A countdown of `second` seconds in a given text, ending on "0/50".
    engine::Routine StartTimer(int second, engine::Ref<engine::Text> textToSet);
    void SetTimer(int second, engine::Ref<engine::Text> textToSet);
    // Dismisses the tutorial overlay and restores normal time.
    void DisableTutorial();
    // Counts one more bee purchase in "TotalBee"; true when the count is a multiple of three.
    static bool IsTotalBeeCountZeroModThree();

private:
    engine::Routine RemoveTime(int chain);
    void SlideTimer(float x);
    void SetButtonLook(engine::Transform* buttons, int index, int price);
    int timerChain_ = 0;  // a new HUD countdown ends the one before

    void LoadLedger();
    void CreditOwedWood();
    void ActivateCounter(int child, int sprite);
    // The speaker beside the sound switch: on or muted, as the sound is.
    void ShowSoundIcon();
};

}  // namespace game
