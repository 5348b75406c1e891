// The honey-road test world with the arena beside it: the match controller with its timer and
// flower field, eleven bots (model, coloured body, trigger) beside their drop-out effects,
// eleven start points, a field of places and reused flowers, the arena button with its badge,
// the end panel, the finger hint with its highlighted buttons, and the level-label template the
// player and the bots share.
#pragma once

#include <string>
#include <vector>

#include "GameWorld.h"
#include "game/arena/ArenaAI.h"
#include "game/arena/ArenaEnemiesController.h"
#include "game/arena/ArenaFlowers.h"
#include "game/arena/FingerTutorial.h"
#include "game/arena/FlowerInfo.h"
#include "game/arena/ICollectable.h"
#include "game/arena/IFightable.h"
#include "game/arena/Timer.h"

namespace game_tests {

// A stand-in duellist (the player's side of a duel): a level, a fight flag and the fights asked.
class Duellist : public engine::Component, public game::IFightable, public game::ICollectable {
public:
    int32_t level = 1;
    bool canFight = true;
    std::vector<engine::Transform*> fought;

    void Fight(engine::Transform& target) override {
        canFight = false;
        fought.push_back(&target);
    }
    bool CanFight() const override { return canFight; }
    void Collect() override { ++level; }
    int32_t Level() const override { return level; }
};

class ArenaWorld : public GameWorld {
public:
    static constexpr int kBots = 11;

    // places: the field's places (a row along x), flowers: its reused flowers.
    explicit ArenaWorld(int places = 16, int flowers = 10,
                        std::vector<engine::Color> colours = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}});

    engine::Vector3 ArenaCentre() const { return {0, 0, -40}; }
    // Bot k, active or not.
    engine::GameObject& Bot(int k) const;
    game::ArenaAI& Ai(int k) const;
    std::vector<engine::GameObject*> ActiveBots() const;
    std::vector<engine::GameObject*> ActiveFlowers() const;
    int TakenPlaces() const;
    std::string LabelText(const game::ArenaAI& bot) const;
    // A stand-in fighter with a trigger, at a world position.
    Duellist& AddDuellist(engine::Vector3 at, int32_t level);

    game::ArenaEnemiesController* arena = nullptr;
    game::Timer* timer = nullptr;
    game::ArenaFlowers* field = nullptr;
    game::FingerTutorial* finger = nullptr;
    engine::GameObject* bots = nullptr;
    engine::GameObject* starts = nullptr;
    engine::GameObject* places = nullptr;
    engine::GameObject* flowerSet = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* badge = nullptr;
    engine::Text* buttonText = nullptr;
    engine::GameObject* endPanel = nullptr;
    engine::Text* winText = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* battleCopy = nullptr;
    engine::GameObject* upgradeCopy = nullptr;
    engine::GameObject* playerStart = nullptr;
};

}  // namespace game_tests
