// The ledger's load, the panels and switches, the upgrade shop, the countdowns and the counter
// reveals.
#include "game/ui/UIManager.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GamePlay.h"
#include "game/core/Progress.h"
#include "game/core/Saturating.h"
#include "game/core/Singleton.h"
#include "game/core/SoundController.h"
#include "game/player/PlayerMotionController.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Keeps the player's totals of coins, wood, lotus leaves and bees in step with the stored
// preferences and the counter texts, and runs the panels, switches and countdowns around them.
// Awake zeroes the bee total, then Start loads the ledger, which adds to it. After that each
// change goes through a Decrease method or SetBee, which updates the total, the text and the
// stored value together. The shop compares the coin total with the prices held by the player and
// GamePlay singletons. Widgets are found by child index, so the order of children in the scene
// matters.
constexpr int kQueens = 7;

// Null for a null transform or one without a Text, so it can be wrapped straight around ChildOf.
engine::Text* TextOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, int value) {
    if (engine::Text* t = text.get()) t->text = std::to_string(value);
}

// The image on the parent of a switch shows its state.
void ShowSwitch(const engine::Ref<engine::GameObject>& toggle, const std::string& sprite) {
    if (!toggle) return;
    engine::Transform* parent = toggle->transform().parent();
    if (!parent) return;
    if (auto* image = parent->gameObject().GetComponent<engine::Image>()) image->sprite = sprite;
}

// Level text of one upgrade: set and punched only when it changes.
void ShowLevel(engine::Transform* levels, int index, int level) {
    engine::Text* text = TextOf(ChildOf(levels, index));
    if (!text) return;
    std::string shown = "LVL " + std::to_string(level);
    if (text->text == shown) return;
    text->text = shown;
    // The shrink starts 0.3 s later, when the text may be gone, so the callback holds a Ref and
    // tests it.
    engine::Ref<engine::Transform> t(text->transform());
    engine::Tweens::LocalScale(text->transform(), {1.3f, 1.3f, 1.3f}, 0.3f).OnComplete([t] {
        if (t) engine::Tweens::LocalScale(*t, {1, 1, 1}, 0.3f);
    });
}

// Price text (child 1) of one upgrade button.
void ShowPrice(engine::Transform* buttons, int index, int price) {
    if (engine::Text* text = TextOf(ChildOf(ChildOf(buttons, index), 1))) text->text = std::to_string(price);
}

}  // namespace

void UIManager::Reflect(engine::Fields& f) {
    f("soundToggle", soundToggle);
    f("hapticToggle", hapticToggle);
    f("upgradeButton", upgradeButton);
    f("on", on);
    f("off", off);
    f("playerUpgrades", playerUpgrades);
    f("playerLevels", playerLevels);
    f("workerUpgrades", workerUpgrades);
    f("workerLevels", workerLevels);
    f("resources", resources);
    f("resourcesSprites", resourcesSprites);
    f("settingsPanel", settingsPanel);
    f("settingsBG", settingsBG);
    f("upgradePanel", upgradePanel);
    f("playerPanel", playerPanel);
    f("workerPanel", workerPanel);
    f("timer", timer);
    f("timerText", timerText);
    f("rewardButton", rewardButton);
    f("rewardIcon", rewardIcon);
    f("tutorialPanel", tutorialPanel);
    f("soundIcon", soundIcon);
    f("soundIcons", soundIcons);
    f("timeToEnd", timeToEnd);
    f("soundActive", soundActive);
    f("hapticActive", hapticActive);
}

void UIManager::Awake() {
    RegisterInstance(instance, this);
    RegisterInstance(IHud::current, this);
    PlayerPrefs::SetInt("Queen0", 1);
    tutorialShowing = false;
    // The counters are rebuilt by the load below; a run starts from none.
    beeAmount = 0;
}

void UIManager::OnDestroy() {
    UnregisterInstance(instance, this);
    UnregisterInstance(IHud::current, this);
}

void UIManager::Start() { LoadLedger(); }

void UIManager::LoadLedger() {
    panelActive = false;

    // Counter texts: the first child of each of the panel's children 0..3.
    engine::Transform* panel = resources ? &resources->transform() : nullptr;
    auto counter = [&](int child) {
        return engine::Ref<engine::Text>(TextOf(ChildOf(ChildOf(panel, child), 0)));
    };
    energyText = counter(0);
    beeText = counter(1);
    lotusLeafText = counter(2);
    woodText = counter(3);

    // Bee replay: AddBee raises the counter and the stored count; both are taken back after
    // each bee, so the counter ends as the sum of the stored counts and the keys are unchanged.
    // One batch: a kill half-way through leaves no extra bee stored.
    {
        PlayerPrefs::Batch replay;
        for (int i = 0; i < kQueens; ++i) {
            std::string key = "Bee" + std::to_string(i);
            // A count out of range replays as clamped, and the store keeps what it had.
            const int stored = PlayerPrefs::GetInt(key, 0);
            const int count = Progress::Get(key);
            beeAmount = AddSaturating(beeAmount, count);
            for (int k = 0; k < count && GamePlay::instance; ++k) {
                // A bee the scene cannot hold is not counted, so its stored unit must not be taken back.
                if (!GamePlay::instance->AddBee(i)) break;
                beeAmount -= 1;
                PlayerPrefs::SetInt(key, stored);
            }
        }
    }

    moneyAmount = Progress::Get("Money");
    woodAmount = Progress::Get("Wood");
    CreditOwedWood();
    lotusLeafAmount = Progress::Get("LotusLeaf");

    SetText(energyText, moneyAmount);
    SetText(woodText, woodAmount);
    SetText(beeText, beeAmount);
    SetText(lotusLeafText, lotusLeafAmount);

    // A stored 1 means switched off.
    if (Progress::Get("SoundActive") != 0) {
        soundActive = false;
        SoundController::isSoundActive = false;
        ShowSwitch(soundToggle, off);
    } else {
        soundActive = true;
        SoundController::isSoundActive = true;
    }
    ShowSoundIcon();
    if (Progress::Get("HapticActive") != 0) {
        hapticActive = false;
        ShowSwitch(hapticToggle, off);
    } else {
        hapticActive = true;
    }
}

void UIManager::CreditOwedWood() {
    int owed = Progress::Get(kOwedWoodKey);
    if (owed <= 0) return;
    PlayerPrefs::Batch together;
    woodAmount = AddSaturating(woodAmount, owed);
    PlayerPrefs::SetInt("Wood", woodAmount);
    PlayerPrefs::SetInt(kOwedWoodKey, 0);
}

// Child order is stack, power, speed, attack. SetPlayerPrice, CheckButtons and ChechMaxLevel use
// the same order, and the worker rows use its first three, so a change in the scene must be
// matched in all of them.
void UIManager::SetPlayerLevel(int stackLevel, int powerLevel, int speedLevel, int attackLevel) {
    engine::Transform* levels = playerLevels.get();
    ShowLevel(levels, 0, stackLevel);
    ShowLevel(levels, 1, powerLevel);
    ShowLevel(levels, 2, speedLevel);
    ShowLevel(levels, 3, attackLevel);
}

void UIManager::SetWorkerLevel(int stackLevel, int powerLevel, int speedLevel) {
    engine::Transform* levels = workerLevels.get();
    ShowLevel(levels, 0, stackLevel);
    ShowLevel(levels, 1, powerLevel);
    ShowLevel(levels, 2, speedLevel);
}

// Writes the same child text in which DisableButton puts "MAX", so a price set later replaces that
// word until ChechMaxLevel runs again.
void UIManager::SetPlayerPrice(int stackPrice, int powerPrice, int speedPrice, int attackPrice) {
    engine::Transform* buttons = playerUpgrades.get();
    ShowPrice(buttons, 0, stackPrice);
    ShowPrice(buttons, 1, powerPrice);
    ShowPrice(buttons, 2, speedPrice);
    ShowPrice(buttons, 3, attackPrice);
}

void UIManager::SetWorkerPrice(int stackPrice, int powerPrice, int speedPrice) {
    engine::Transform* buttons = workerUpgrades.get();
    ShowPrice(buttons, 0, stackPrice);
    ShowPrice(buttons, 1, powerPrice);
    ShowPrice(buttons, 2, speedPrice);
}

void UIManager::ActivateLotus() { ActivateCounter(2, 1); }
void UIManager::ActivateWood() { ActivateCounter(3, 2); }

void UIManager::ShowUpgradeButton() {
    if (upgradeButton) upgradeButton->SetActive(true);
}

// child follows the counter order of LoadLedger (2 lotus leaf, 3 wood), while sprite indexes
// resourcesSprites. The background belongs to the whole resource panel, so the latest call decides
// it; an index past the end of the list leaves it unchanged.
void UIManager::ActivateCounter(int child, int sprite) {
    if (!resources) return;
    engine::Transform* counter = ChildOf(&resources->transform(), child);
    if (!counter) return;
    counter->gameObject().SetActive(true);
    if (auto* image = counter->gameObject().GetComponent<engine::Image>()) engine::Tweens::Fade(*image, 1, 1);
    if (auto* background = resources->GetComponent<engine::Image>())
        if (sprite < static_cast<int>(resourcesSprites.size()))
            background->sprite = resourcesSprites[static_cast<size_t>(sprite)];
}

// ---- Panels, switches and the upgrade shop ----

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Panels open by growing from nothing with an overshoot.
void PopIn(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    panel->transform().SetLocalScale({0, 0, 0});
    engine::Tweens::LocalScale(panel->transform(), {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
}

engine::Image* ImageOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

// Returns a reference, so the fallback for an index past the end has to be static to outlive the
// call.
const std::string& SpriteAt(const std::vector<std::string>& sprites, size_t index) {
    static const std::string none;
    return index < sprites.size() ? sprites[index] : none;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

void UIManager::Update() {
    // Handled before the panelActive test, because the key must also work when no panel is open.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackKey();
    // A press in the top or bottom quarter closes the panels; the middle half is the panels' own.
    if (!panelActive || !engine::Input::GetMouseButtonDown(0)) return;
    float y = engine::Input::mousePosition().y;
    float height = static_cast<float>(engine::Screen::height);
    // On a screen 1920 high, presses above 1440 or below 480 close. panelActive does not tell
    // which panel is open, so both are closed.
    if (y > height * 0.75f || y < height * 0.25f) {
        CloseUpgradeClick();
        OnClickClose();
    }
}

void UIManager::OnBackKey() {
    // Not while the bee is being steered: the joystick would miss the release and keep the bee
    // walking after the panel.
    if (engine::Input::GetMouseButton(0)) return;
    // Three cases: open settings are closed, and with no panel open settings are opened. With only
    // the upgrade shop open, the key does nothing.
    if (settingsPanel && settingsPanel->activeSelf())
        OnClickClose();
    else if (!panelActive)
        OnClickSettings();
}

void UIManager::OnClickSettings() {
    panelActive = true;
    SetShown(settingsPanel, true);
    SetShown(settingsBG, true);
    PopIn(settingsPanel);
    SoundController::Play(Sound::Click);
}

void UIManager::OnClickClose() {
    panelActive = false;
    SetShown(settingsPanel, false);
    SetShown(settingsBG, false);
}

void UIManager::OnClickSound() {
    if (soundActive) {
        ShowSwitch(soundToggle, off);
        PlayerPrefs::SetInt("SoundActive", 1);
    } else {
        ShowSwitch(soundToggle, on);
        PlayerPrefs::SetInt("SoundActive", 0);
    }
    soundActive = !soundActive;
    SoundController::isSoundActive = soundActive;
    ShowSoundIcon();
    SoundController::Play(Sound::Click);
}

void UIManager::ShowSoundIcon() {
    if (engine::Image* icon = soundIcon.get()) {
        const std::string& sprite = SpriteAt(soundIcons, soundActive ? 0 : 1);
        if (!sprite.empty()) icon->sprite = sprite;
    }
}

void UIManager::OnClickHaptic() {
    if (hapticActive) {
        ShowSwitch(hapticToggle, off);
        PlayerPrefs::SetInt("HapticActive", 1);
    } else {
        ShowSwitch(hapticToggle, on);
        // The confirming pulse comes before the switch is on, so it bypasses the switch.
        engine::Haptics::LightImpact();
        PlayerPrefs::SetInt("HapticActive", 0);
    }
    hapticActive = !hapticActive;
    SoundController::Play(Sound::Click);
}

// Shares settingsBG and panelActive with the settings panel. Coins and levels may have changed
// since the last visit, so the buttons are refreshed on opening; CheckButtons also plays the
// sound, which is why none is played here.
void UIManager::UpgradeShopClick() {
    panelActive = true;
    SetShown(settingsBG, true);
    SetShown(upgradePanel, true);
    PopIn(upgradePanel);
    CheckButtons();
}

void UIManager::CloseUpgradeClick() {
    panelActive = false;
    SetShown(settingsBG, false);
    SetShown(upgradePanel, false);
}

// Leaves the player page for the worker page; WorkerPanelClick does the reverse.
void UIManager::PlayerPanelClick() {
    SetShown(workerPanel, true);
    SetShown(playerPanel, false);
    CheckButtons();
}

void UIManager::WorkerPanelClick() {
    SetShown(playerPanel, true);
    SetShown(workerPanel, false);
    CheckButtons();
}

void UIManager::SetButtonLook(engine::Transform* buttons, int index, int price) {
    engine::Transform* button = ChildOf(buttons, index);
    if (!button) return;
    // Having exactly the price is enough: 25 coins against a price of 25 give look 1, 24 give look
    // 0. The same index picks the background and the icon.
    size_t look = moneyAmount < price ? 0 : 1;
    if (engine::Image* background = ImageOf(button)) background->sprite = SpriteAt(rewardButton, look);
    if (engine::Image* icon = ImageOf(ChildOf(button, 0))) icon->sprite = SpriteAt(rewardIcon, look);
}

void UIManager::CheckButtons() {
    if (PlayerMotionController* player = PlayerMotionController::instance) {
        engine::Transform* buttons = playerUpgrades.get();
        SetButtonLook(buttons, 0, player->capacityPrice);
        SetButtonLook(buttons, 1, player->powerPrice);
        SetButtonLook(buttons, 2, player->speedPrice);
        SetButtonLook(buttons, 3, player->attackPrice);
    }
    if (GamePlay* director = GamePlay::instance) {
        engine::Transform* buttons = workerUpgrades.get();
        SetButtonLook(buttons, 0, director->capacityPrice);
        SetButtonLook(buttons, 1, director->powerPrice);
        SetButtonLook(buttons, 2, director->speedPrice);
    }
    ChechMaxLevel();
    SoundController::Play(Sound::Click);
}

void UIManager::ChechMaxLevel() {
    auto disableAt = [this](engine::Transform* buttons, int index, int level, int highest) {
        if (level != highest) return;
        if (engine::Transform* button = ChildOf(buttons, index)) DisableButton(*button);
    };
    if (GamePlay* director = GamePlay::instance) {
        disableAt(workerUpgrades.get(), 0, director->capacityLevel, GamePlay::kMaxWorkerCapacityLevel);
        disableAt(workerUpgrades.get(), 1, director->powerLevel, GamePlay::kMaxWorkerPowerLevel);
        disableAt(workerUpgrades.get(), 2, director->speedLevel, GamePlay::kMaxWorkerSpeedLevel);
    }
    if (PlayerMotionController* player = PlayerMotionController::instance) {
        disableAt(playerUpgrades.get(), 0, player->capacityLevel, PlayerMotionController::kMaxCapacityLevel);
        disableAt(playerUpgrades.get(), 1, player->powerLevel, PlayerMotionController::kMaxPowerLevel);
        disableAt(playerUpgrades.get(), 2, player->speedLevel, PlayerMotionController::kMaxSpeedLevel);
        disableAt(playerUpgrades.get(), 3, player->attackLevel, PlayerMotionController::kMaxAttackLevel);
    }
}

// Puts a button in its final state: not pressable, third background, no icon, "MAX" for the price.
// It runs on each check once the level is reached, and repeating it changes nothing further.
void UIManager::DisableButton(engine::Transform& buttonTransform) {
    // The shop panel two levels up holds, at child 4, one indicator group per button.
    engine::Transform* row = buttonTransform.parent();
    engine::Transform* panel = row ? row->parent() : nullptr;
    // The button's place in its row selects the group: the button at index 2 hides child 0 of
    // group 2. Buttons and groups must therefore stay in the same order.
    engine::Transform* group = ChildOf(ChildOf(panel, 4), buttonTransform.GetSiblingIndex());
    if (engine::Transform* indicator = ChildOf(group, 0)) indicator->gameObject().SetActive(false);
    if (auto* button = buttonTransform.gameObject().GetComponent<engine::Button>()) button->SetEnabled(false);
    if (engine::Image* background = ImageOf(&buttonTransform)) background->sprite = SpriteAt(rewardButton, 2);
    if (engine::Transform* icon = ChildOf(&buttonTransform, 0)) icon->gameObject().SetActive(false);
    if (engine::Text* price = TextOf(ChildOf(&buttonTransform, 1))) price->text = "MAX";
}

// ---- Countdowns ----

void UIManager::SlideTimer(float x) {
    engine::Transform* box = timer.get();
    if (!box) return;
    engine::Ref<engine::Transform> ref(box);
    engine::Tweens::Float(box->gameObject(), box->localPosition.x, x, 0.5f, [ref](float v) {
        if (ref) ref->SetLocalPosition({v, ref->localPosition.y, ref->localPosition.z});
    }).SetEase(engine::Ease::OutBack);
}

void UIManager::StartTimer() {
    SlideTimer(0);
    timeToEnd = 60;
    // Raising timerChain_ retires a countdown still running. Without it, two routines would each
    // take a second off timeToEnd and the time would run down twice as fast.
    StartRoutine(RemoveTime(++timerChain_));
}

engine::Routine UIManager::RemoveTime(int chain) {
    while (chain == timerChain_) {
        // 60 needs its own text, since the general form would show "00:60".
        if (timerText) timerText->text = timeToEnd == 60 ? "01:00" : "00:" + TwoDigits(timeToEnd);
        co_await engine::Seconds{1};
        // A new countdown may have started during the wait; the old one must leave before it
        // touches the shared timeToEnd.
        if (chain != timerChain_) co_return;
        int before = timeToEnd;
        timeToEnd -= 1;
        // The text goes from "01:00" down to "00:01". When that last second has passed, timeToEnd
        // becomes 0 and the box slides out without showing "00:00".
        if (before == 1) {
            SlideTimer(400);
            co_return;
        }
    }
}

// Counts in its own parameter, so several of these can run at once, apart from the shared timer.
// For 90 it shows "01:30", "01:29" and so on to "00:01", then "0/50". Reaching 1 is the only end,
// so start from 1 or more. An empty text does not stop the count.
engine::Routine UIManager::StartTimer(int second, engine::Ref<engine::Text> textToSet) {
    for (;; --second) {
        if (textToSet) textToSet->text = TwoDigits(second / 60) + ":" + TwoDigits(second % 60);
        co_await engine::Seconds{1};
        if (second == 1) {
            if (textToSet) textToSet->text = "0/50";
            co_return;
        }
    }
}

void UIManager::SetTimer(int second, engine::Ref<engine::Text> textToSet) {
    StartRoutine(StartTimer(second, std::move(textToSet)));
}

void UIManager::DisableTutorial() {
    tutorialShowing = false;
    if (engine::Transform* panel = tutorialPanel.get()) {
        for (int i = 0; i < 5; ++i)
            if (engine::Transform* hint = ChildOf(panel, i)) hint->gameObject().SetActive(false);
        panel->gameObject().SetActive(false);
    }
    // Outside the panel test, so time returns to normal speed even if no tutorial panel is
    // assigned.
    engine::Time::timeScale = 1;
}

bool UIManager::IsTotalBeeCountZeroModThree() { return Progress::Add("TotalBee", 1) % 3 == 0; }

HIVE_COMPONENT(UIManager)

}  // namespace game
