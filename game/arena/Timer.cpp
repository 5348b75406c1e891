// The arena button's cooldown.
#include "game/arena/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "game/arena/ArenaEnemiesController.h"
#include "game/core/Singleton.h"

namespace game {

// Counts the arena button's cooldown down in game time and shows it as text. While GameTime is
// above zero StartBonusLevel asks for an advertisement, and Update keeps the controller's rewarded
// button shown to match.
void Timer::Reflect(engine::Fields& f) {
    f("GameTime", GameTime);
    f("IsTimerPlaying", IsTimerPlaying);
    f("_timeText", _timeText);
}

void Timer::Awake() { RegisterInstance(Instance, this); }

void Timer::OnDestroy() { UnregisterInstance(Instance, this); }

void Timer::Split(float seconds, float& minutes, float& rest) {
    minutes = std::floor(seconds / 60.0f);
    rest = std::floor(seconds - 60.0f * minutes);
}

std::string Timer::Format(float seconds) {
    float minutes, rest;
    Split(seconds, minutes, rest);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f:%02.0f", minutes, rest);
    return buffer;
}

void Timer::Show() {
    if (!_timeText) return;
    float minutes, rest;
    Split(GameTime, minutes, rest);
    if (!shown_.known || !engine::SameBits(minutes, shown_.minutes) || !engine::SameBits(rest, shown_.rest))
        shown_ = {true, minutes, rest, Format(GameTime)};
    _timeText->text = shown_.text;
}

void Timer::SetTime(float minute) {
    GameTime = minute * 60.0f;
    IsTimerPlaying = true;
    Show();
}

void Timer::ResetTime() { IsTimerPlaying = false; }

void Timer::Update() {
    if (!IsTimerPlaying) return;
    GameTime -= engine::Time::deltaTime;
    ArenaEnemiesController* arena = ArenaEnemiesController::Instance;
    if (arena) arena->EnableRewardedUI();
    Show();
    // The last step usually lands below zero; the text Show has just drawn is replaced in the same
    // update.
    if (GameTime <= 0) {
        if (arena) arena->DisableRewardedUI();
        IsTimerPlaying = false;
        if (_timeText) _timeText->text = "BATTLE";
    }
}

HIVE_COMPONENT(Timer)

}  // namespace game
