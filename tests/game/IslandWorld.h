// The honey-road test world grown into a small island for the progression tests: the price-label
// pool, the per-world and per-slot groups the purchase plots open (covers, walls, bridges, world
// shops, hive plot groups, queen and general plots, generals, fighters), a worker-bee template
// with its model, holder, cells and effects, the upgrade shop, and a collider on the player so
// plots feel it. Plots are added by each test.
#pragma once

#include <string>
#include <vector>

#include "GameWorld.h"
#include "game/monetised/RewardScript.h"
#include "game/world/ShopPlane.h"

namespace game_tests {

// Where the progression tests put the plot under test, away from the player's start.
inline const engine::Vector3 kPlotAt{3, 0, 3};

inline engine::GameObject& ChildOf(engine::GameObject* g, int i) {
    return g->transform().GetChild(i).gameObject();
}

class IslandWorld : public GameWorld {
public:
    static constexpr int kLabels = 60;
    static constexpr int kWorlds = 7;

    IslandWorld();

    // A plot of a kind with its trigger box, the last child of parent, at a world position.
    game::ShopPlane& AddPlot(engine::GameObject& parent, int id, int price, engine::Vector3 at,
                             const std::string& name = "Plot");
    // Makes an existing object a plot of a kind, with its trigger box.
    game::ShopPlane& MakePlot(engine::GameObject& object, int id, int price);
    // The first ground plot of a fresh game: ground plot n under the ground plots, tagged "1".
    game::ShopPlane& AddGroundPlot(int n, int price, engine::Vector3 at, const std::string& tag = "");
    // Stands the player on the plot; the contact is felt at the next physics step.
    void StandOn(const game::ShopPlane& plot);
    void Leave();
    void HoldFinger(bool held);
    // Frames until the plot has taken this many more units, at most `limit` frames; the frames run.
    int FramesUntilPaid(const game::ShopPlane& plot, int units, int limit = 600);

    std::string Label(const game::ShopPlane& plot) const;
    int Pulses() const { return services.haptics->pulses; }
    // Writes every stored key of this world into another one's store: the next launch.
    void CopyStoreTo(GameWorld& next) const;

    engine::GameObject* labels = nullptr;          // textParent
    engine::GameObject* groundPlots = nullptr;     // shopPlanes
    engine::GameObject* hivePlotGroups = nullptr;  // openBeehive: child w holds hive plot w
    engine::GameObject* queenPlots = nullptr;      // openQueens
    engine::GameObject* generalPlots = nullptr;    // openGeneralsParent
    engine::GameObject* generals = nullptr;        // generalsParent; child 4 of each is free for a plot
    engine::GameObject* covers = nullptr;          // newWorldsParent
    engine::GameObject* openLevels = nullptr;      // parent of the single gates
    engine::GameObject* worldShops = nullptr;
    engine::GameObject* bridges = nullptr;
    engine::GameObject* fighters = nullptr;  // generalBeesParent
    engine::GameObject* fighterTemplate = nullptr;
    engine::GameObject* booster = nullptr;
    engine::GameObject* grass = nullptr;  // grassOfLotus
    std::vector<engine::GameObject*> walls;
    // Upgrade shop: player and worker tabs, their button rows and level texts.
    engine::GameObject* shop = nullptr;
    engine::GameObject* playerTab = nullptr;
    engine::GameObject* workerTab = nullptr;
    engine::GameObject* settings = nullptr;
    engine::GameObject* dimmer = nullptr;
    engine::GameObject* timerBox = nullptr;
    game::RewardScript* rewards = nullptr;
};

}  // namespace game_tests
