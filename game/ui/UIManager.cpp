// The resource ledger and the interface members the honey road calls.
#include "game/ui/UIManager.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/GamePlay.h"
#include "game/core/SoundController.h"

namespace game {

using engine::PlayerPrefs;

namespace {

constexpr int kQueens = 7;

engine::Text* TextOf(engine::Transform* t) { return t ? t->gameObject().GetComponent<engine::Text>() : nullptr; }

engine::Transform* ChildOf(engine::Transform* t, int index) {
    return t && index < t->childCount() ? &t->GetChild(index) : nullptr;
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
    f("soundActive", soundActive);
    f("hapticActive", hapticActive);
}

void UIManager::Awake() {
    if (!instance) instance = this;
    PlayerPrefs::SetInt("Queen0", 1);
    tutorialShowing = false;
    // The counters are rebuilt by the load below; a run starts from none.
    beeAmount = 0;
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::Start() { LoadLedger(); }

void UIManager::LoadLedger() {
    panelActive = false;

    // Counter texts: the first child of each of the panel's children 0..3.
    engine::Transform* panel = resources ? &resources->transform() : nullptr;
    auto counter = [&](int child) { return engine::Ref<engine::Text>(TextOf(ChildOf(ChildOf(panel, child), 0))); };
    energyText = counter(0);
    beeText = counter(1);
    lotusLeafText = counter(2);
    woodText = counter(3);

    // Bee replay: AddBee raises the counter and the stored count; both are taken back after
    // each bee, so the counter ends as the sum of the stored counts and the keys are unchanged.
    for (int i = 0; i < kQueens; ++i) {
        std::string key = "Bee" + std::to_string(i);
        int stored = PlayerPrefs::GetInt(key, 0);
        beeAmount += stored;
        for (int k = 0; k < stored && GamePlay::instance; ++k) {
            int before = PlayerPrefs::GetInt(key);
            GamePlay::instance->AddBee(i);
            // A bee the scene cannot hold is not counted, so its stored unit must not be taken back.
            if (PlayerPrefs::GetInt(key) == before) break;
            beeAmount -= 1;
            PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - 1);
        }
    }

    moneyAmount = PlayerPrefs::GetInt("Money", 10);
    woodAmount = PlayerPrefs::GetInt("Wood", 0);
    lotusLeafAmount = PlayerPrefs::GetInt("LotusLeaf", 0);

    SetText(energyText, moneyAmount);
    SetText(woodText, woodAmount);
    SetText(beeText, beeAmount);
    SetText(lotusLeafText, lotusLeafAmount);

    // A stored 1 means switched off.
    if (PlayerPrefs::GetInt("SoundActive") != 0) {
        soundActive = false;
        SoundController::isSoundActive = false;
        ShowSwitch(soundToggle, off);
    } else {
        soundActive = true;
        SoundController::isSoundActive = true;
    }
    if (PlayerPrefs::GetInt("HapticActive") != 0) {
        hapticActive = false;
        ShowSwitch(hapticToggle, off);
    } else {
        hapticActive = true;
    }
}

void UIManager::Punch(engine::Text* text, float scale, float seconds) {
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

void UIManager::DecreaseEnergy(int amount) {
    moneyAmount -= amount;
    if (amount == -1) Punch(energyText.get(), 1.2f, 0.1f);
    SetText(energyText, moneyAmount);
    PlayerPrefs::SetInt("Money", moneyAmount);
}

void UIManager::DecreaseWood(int amount) {
    woodAmount -= amount;
    if (amount == -1) {
        SoundController::Play(1);
        Punch(woodText.get(), 1.2f, 0.1f);
    }
    SetText(woodText, woodAmount);
    PlayerPrefs::SetInt("Wood", woodAmount);
}

void UIManager::DecreaseLotusLeaf(int amount) {
    lotusLeafAmount -= amount;
    if (amount == -1) {
        SoundController::Play(1);
        Punch(lotusLeafText.get(), 1.2f, 0.1f);
    }
    SetText(lotusLeafText, lotusLeafAmount);
    PlayerPrefs::SetInt("LotusLeaf", lotusLeafAmount);
}

void UIManager::SetBee(int index) {
    beeAmount += 1;
    std::string key = "Bee" + std::to_string(index);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
    SetText(beeText, beeAmount);
    Punch(beeText.get(), 1.3f, 0.3f);
}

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

HIVE_COMPONENT(UIManager)

}  // namespace game
