// The arena button's cooldown: counts down in the button's text, shows the advertisement badge
// meanwhile and reads "BATTLE" once it is over.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/ui/Text.h"

namespace game {

class Timer : public engine::Component {
public:
    static inline engine::WorldLocal<Timer*> Instance{nullptr};

    float GameTime = 0;  // seconds left
    bool IsTimerPlaying = false;
    engine::Ref<engine::Text> _timeText;  // the arena button's text

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the countdown at minute * 60 seconds and shows it.
    void SetTime(float minute);
    void ResetTime();
    // Whole minutes and seconds left, as "m:ss".
    static std::string Format(float seconds);

private:
    void Show();
    // The whole minutes and seconds Format shows.
    static void Split(float seconds, float& minutes, float& rest);

    // The text last formatted and the minutes and seconds it shows: a frame that shows the same
    // pair formats nothing.
    struct Shown {
        bool known = false;
        float minutes = 0, rest = 0;
        std::string text;
    };
    Shown shown_;
};

}  // namespace game
