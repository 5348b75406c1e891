// The arena match flow.
#include "game/arena/ArenaEnemiesController.h"

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "game/arena/ArenaAI.h"
#include "game/arena/ArenaFlowers.h"
#include "game/arena/FingerTutorial.h"
#include "game/arena/RandomOrder.h"
#include "game/arena/Timer.h"
#include "game/core/IAdBreakMeter.h"
#include "game/core/Ledger.h"
#include "game/core/Progress.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerMotionController.h"
#include "game/world/WorldController.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Runs an arena match from the button to its payout. StartBonusLevel leads, at once or after an
// advertisement, through Begin to SetBonusLevel, which resets the counts, starts the planting,
// moves the player and lines up the bots; WakeBots turns on their logic a second later. Bots that
// drop out report through a static counter, CheckEnd opens the end panel, and OnClickEnd puts the
// player back, pays a win and offers the button again. The saved FirstIO value stays 0 until a
// match has begun and marks the time before the button's first use.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void ArenaEnemiesController::Reflect(engine::Fields& f) {
    f("_player", _player);
    f("_playerStartPosition", _playerStartPosition);
    f("_playerOldPosition", _playerOldPosition);
    f("_enemiesParent", _enemiesParent);
    f("_enemyPositionsParent", _enemyPositionsParent);
    f("_endPanel", _endPanel);
    f("_IOButton", _IOButton);
    f("_IORewardedButton", _IORewardedButton);
    f("_winText", _winText);
    f("_moneyAmountForWin", _moneyAmountForWin);
    f("_level", _level);
    f("_isWin", _isWin);
    f("_canCheckEnd", _canCheckEnd);
}

void ArenaEnemiesController::Awake() { RegisterInstance(Instance, this); }

void ArenaEnemiesController::OnDestroy() { UnregisterInstance(Instance, this); }

void ArenaEnemiesController::Start() {
    _enemies.clear();
    _enemyPositions.clear();
    if (_enemiesParent)
        for (engine::Transform& bot : _enemiesParent->children()) _enemies.emplace_back(bot);
    if (_enemyPositionsParent)
        for (engine::Transform& point : _enemyPositionsParent->children())
            _enemyPositions.emplace_back(point);
    _level = Progress::Get("IOLevel");
    if (Progress::Get("FirstIO") == 0) {
        // The button stays as the scene has it until its first reveal.
        DisableRewardedUI();
        return;
    }
    Show(_IOButton, true);
    EnableRewardedUI();
    if (Timer* timer = Timer::Instance) timer->SetTime(5);
}

PlayerMotionController* ArenaEnemiesController::Player() const {
    return _player ? _player->gameObject().GetComponent<PlayerMotionController>() : nullptr;
}

void ArenaEnemiesController::ShowIOTutorial() {
    // Every chop asks; the button is revealed at the first one of a run that has never had a match.
    if (Progress::Get("FirstIO") != 0 || revealed_) return;
    revealed_ = true;
    StartRoutine(Reveal(0));
    if (Timer* timer = Timer::Instance) timer->SetTime(0);
}

engine::Routine ArenaEnemiesController::Reveal(float delay) {
    co_await engine::Seconds{delay};
    Show(_IOButton, true);
    EnableRewardedUI();
    if (Progress::Get("FirstIO") == 0) DisableRewardedUI();
    if (_IOButton)
        if (auto* image = _IOButton->GetComponent<engine::Image>()) {
            image->color = {1, 1, 1, 0};
            engine::Tweens::Fade(*image, 1, 0.5f);
        }
    co_await engine::Seconds{0.5f};
    if (FingerTutorial* finger = FingerTutorial::Instance) finger->ActivateBattle();
}

void ArenaEnemiesController::StartBonusLevel() {
    Timer* timer = Timer::Instance;
    // With 125 s left the match waits for the advertisement; at zero or below it starts at once.
    if (timer && timer->GameTime > 0) {
        engine::Ref<ArenaEnemiesController> self(this);
        PublisherSdk::ShowRewarded([self] {
            // The controller may be gone by the time the advertisement reports back.
            if (!self) return;
            self->Begin();
            // Stops the countdown during the match; OnClickEnd starts a new one of 5 minutes.
            if (Timer* t = Timer::Instance) t->IsTimerPlaying = false;
        });
        return;
    }
    Begin();
}

void ArenaEnemiesController::Begin() {
    // One match at a time: a second start (the finger hint's copy of the button, pressed after the
    // button itself, or a reward earned meanwhile) would take the arena for the island position.
    if (Ledger::IsBonusLevel) return;
    _level = std::clamp(_level, kMinRivals, kMaxRivals);
    SetBonusLevel(_level);
    Show(_IOButton, false);
}

void ArenaEnemiesController::SetBonusLevel(int enemiesCount) {
    PlayerPrefs::SetInt("FirstIO", 1);
    _canCheckEnd = true;

    PlayerMotionController* player = Player();
    if (player) player->HideHoneys();
    Ledger::IsBonusLevel = true;
    if (IAdBreakMeter* meter = IAdBreakMeter::current) meter->PauseFill();

    TotalEnemiesCount = enemiesCount;
    KilledEnemiesCount = 0;

    if (ArenaFlowers* field = ArenaFlowers::Instance) field->PlantFlowers();

    if (player) player->IsActiveLevelUI(true);
    if (_player) {
        _playerOldPosition = _player->position();
        if (_playerStartPosition) _player->SetPosition(_playerStartPosition->position());
    }
    if (player) player->ResetLevel();
    if (WorldController* hints = WorldController::instance) hints->CheckIO();

    RandomOrder(_enemyPositions);
    int placed =
        std::min({enemiesCount, static_cast<int>(_enemies.size()), static_cast<int>(_enemyPositions.size())});
    for (int i = 0; i < placed; ++i) {
        engine::Transform& bot = *_enemies[i];
        bot.SetPosition(_enemyPositions[i]->position());
        auto* ai = bot.gameObject().GetComponent<ArenaAI>();
        if (ai) {
            ai->SetEnabled(false);
            ai->SetMaterial();
        }
        bot.gameObject().SetActive(true);
    }
    StartRoutine(WakeBots());
}

engine::Routine ArenaEnemiesController::WakeBots() {
    co_await engine::Seconds{1};
    for (auto& bot : _enemies)
        if (bot)
            if (auto* ai = bot->gameObject().GetComponent<ArenaAI>()) ai->SetEnabled(true);
}

void ArenaEnemiesController::AddOneToKilledEnemies() {
    KilledEnemiesCount += 1;
    if (ArenaEnemiesController* arena = Instance) arena->CheckEnd();
}

void ArenaEnemiesController::CheckEnd() {
    if (!_canCheckEnd) return;
    // With 4 rivals, 3 drop-outs and an active player the match goes on; the fourth drop-out wins
    // it, even if the player is hidden by then. A hidden player with rivals left means a loss.
    bool won = KilledEnemiesCount == TotalEnemiesCount;
    if (!won && _player && _player->gameObject().activeSelf()) return;
    _isWin = won;
    Show(_endPanel, true);
    if (_endPanel && _endPanel->transform().childCount() > 1)
        _endPanel->transform().GetChild(won ? 0 : 1).gameObject().SetActive(true);
    // Later drop-outs must not open the panel again or change the result; SetBonusLevel turns the
    // test back on.
    _canCheckEnd = false;
}

void ArenaEnemiesController::OnClickEnd() {
    PlayerMotionController* player = Player();
    if (player) player->ShowHoneys();
    Ledger::IsBonusLevel = false;
    if (IAdBreakMeter* meter = IAdBreakMeter::current) meter->ContinueFill();
    if (Timer* timer = Timer::Instance) timer->SetTime(5);

    if (_endPanel) {
        _endPanel->SetActive(false);
        for (int k = 0; k < std::min(2, _endPanel->transform().childCount()); ++k)
            _endPanel->transform().GetChild(k).gameObject().SetActive(false);
    }
    if (_player) _player->gameObject().SetActive(true);
    if (player) player->IsActiveLevelUI(false);
    if (_player) _player->SetPosition(_playerOldPosition);

    if (_isWin) {
        PlayerPrefs::Batch batch;
        _moneyAmountForWin = kWinPrize;
        if (_winText) _winText->text = std::to_string(_moneyAmountForWin);
        Ledger::DecreaseEnergy(-_moneyAmountForWin);
        _level += 1;
        PlayerPrefs::SetInt("IOLevel", _level);
    }

    Show(_IOButton, true);
    for (auto& bot : _enemies)
        if (bot) {
            if (auto* ai = bot->gameObject().GetComponent<ArenaAI>())
                ai->Hide();
            else
                bot->gameObject().SetActive(false);
        }
}

void ArenaEnemiesController::EnableRewardedUI() { Show(_IORewardedButton, true); }
void ArenaEnemiesController::DisableRewardedUI() { Show(_IORewardedButton, false); }

HIVE_COMPONENT(ArenaEnemiesController)

}  // namespace game
