// A small honey-road world built in code for the game's tests: the director with the interface
// manager, seven hives with their piles, the sound controller, the player bee with its model,
// bag, cells, box, ring and full-load label, and flower patches added by each test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/core/GamePlay.h"
#include "game/core/SoundController.h"
#include "game/hive/FlowerScript.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"
#include "support/TestWorld.h"

namespace game_tests {

class GameWorld : public testing_support::TestWorld {
public:
    static constexpr int kCells = 12;

    // Builds everything but the patches; the lifecycle waits until Begin.
    GameWorld();
    ~GameWorld();

    // A patch under the flower parent with pieces at these local offsets from its centre; its
    // canvas fill and see-through copy are added at the same index. Before Begin only.
    engine::GameObject& AddPatch(engine::Vector3 centre, const std::vector<engine::Vector3>& pieces,
                                 const std::string& name = "");
    // n pieces in a ring of radius 0.2 around the centre.
    engine::GameObject& AddPatch(engine::Vector3 centre, int pieces, const std::string& name = "");
    // Patches 0 .. count-1 far away and closed, so the patch at index count can be tested.
    void AddFarPatches(int count);
    // Wakes every component (the scene has loaded) and runs no frame.
    void Begin();
    // Begin, then opens the patch at this index the way a bought ground is found at launch.
    void Open(int patch);

    engine::Vector3 HivePosition(int i) const { return {static_cast<float>(i) * 10.0f, 0, 20}; }
    engine::Vector3 StandPoint(int pile) const;
    // Puts the player at a world position.
    void PlacePlayer(engine::Vector3 p);
    // Times sound number index was started.
    int SoundsPlayed(int index) const;
    engine::Transform& Cell(int k) const;

    using Stored = std::map<std::string, int>;
    // Keeps the store's commits from now on; CrashStates then gives what a crash at any moment
    // would have left: the store as it is now, then after each commit in turn.
    void RecordCommits();
    std::vector<Stored> CrashStates() const;

    game::GamePlay* game = nullptr;
    game::UIManager* ui = nullptr;
    game::SoundController* sound = nullptr;
    game::PlayerMotionController* motion = nullptr;
    engine::GameObject* director = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* maxText = nullptr;
    engine::GameObject* ring = nullptr;
    engine::GameObject* flowers = nullptr;
    engine::GameObject* hives = nullptr;
    engine::GameObject* piles = nullptr;
    engine::GameObject* queens = nullptr;
    engine::GameObject* jarTemplate = nullptr;
    engine::GameObject* hud = nullptr;

private:
    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* copies_ = nullptr;
    bool begun_ = false;
    Stored beforeCommits_;
};

}  // namespace game_tests
