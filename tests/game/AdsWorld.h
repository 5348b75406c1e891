// The honey-road test world with the ad-break meter (its bar in a frame, its panel under a
// dimmer) and the four rewarded offers on the interface, laid out as the game scene has them.
#pragma once

#include <array>

#include "GameWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/monetised/EnergyController.h"
#include "game/monetised/RewardScript.h"

namespace game_tests {

class AdsWorld : public GameWorld {
public:
    static constexpr float kBarWidth = 300;

    AdsWorld();

    // Every launch: the store as given, then the components wake.
    void Launch(int openedGrounds = 0);
    bool PanelOpen() const;
    // Loose jars under the director's jar parent.
    int LooseJars() const;

    game::EnergyController* meter = nullptr;
    game::RewardScript* offers = nullptr;
    engine::GameObject* frame = nullptr;  // the bar's frame
    engine::RectTransform* bar = nullptr;
    engine::GameObject* dimmer = nullptr;  // the panel's parent
    engine::GameObject* panel = nullptr;
    // Coins, boost, wood, lotus leaves.
    std::array<engine::Button*, 4> buttons{};
};

}  // namespace game_tests
