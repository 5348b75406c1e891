// The game director: registries of flower patches, open hives and worker bees, the scene's
// per-world groups, the worker-bee upgrade levels, the honey piles and their cash-out, and the
// coin, log, leaf and loose-jar effects.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class GamePlay : public engine::Component {
public:
    static constexpr int kPiles = 7;
    static constexpr int kSlotsPerLayer = 25;
    // The most worker bees a queen keeps; her plot takes no payment once she has them.
    static constexpr int kMostBeesPerQueen = 1000;
    // The highest worker upgrade levels the shop sells.
    static constexpr int kMaxWorkerSpeedLevel = 5, kMaxWorkerCapacityLevel = 10, kMaxWorkerPowerLevel = 10;

    static inline engine::WorldLocal<GamePlay*> instance{nullptr};
    // Next free price label under textParent.
    static inline engine::WorldLocal<int> textIndex{0};
    // Honey jars that have begun their flight to the player this run.
    static inline engine::WorldLocal<int> collectedHoney{0};

    // Templates.
    engine::Ref<engine::GameObject> honey, bee, generalBeePrefab;
    // Per-world groups: child w belongs to world w.
    engine::Ref<engine::Transform> trees, stones, planes, borders, grounds, worldShop, openBeehive, bridges,
        newWorldsParent;
    std::vector<engine::Ref<engine::GameObject>> walls;  // two per wall pair
    // Per-slot groups: child i is slot i of seven.
    engine::Ref<engine::Transform> beeHiveParent, queensParent, openQueens, generalsParent,
        openGeneralsParent, orderedHoneysParent;
    engine::Ref<engine::Transform> flowerParent, beeParent, shopPlanes, textParent, honeyParent, boxHolder,
        player, homesParent, generalBeesParent, booster, canvas, tranparentFlowersParent, grassOfLotus;
    engine::Ref<engine::ParticleSystem> confettiParticle;
    // Pools of the flying payment items, with one shared cursor.
    std::vector<engine::Ref<engine::GameObject>> energies, woods, lotusleafs;
    int energyIndex = 0;

    // Registries.
    std::vector<engine::Ref<engine::GameObject>> flowers;
    std::vector<engine::Ref<engine::GameObject>> homes;
    std::vector<engine::Ref<engine::GameObject>> bees;

    // Honey piles: the jars of each pile in stacking order, its next free slot, its stand point.
    std::array<std::vector<engine::Ref<engine::GameObject>>, kPiles> orders;
    std::vector<int> indexOfHoney = std::vector<int>(kPiles, 0);
    std::array<engine::Ref<engine::Transform>, kPiles> getHoneyPositions;
    // Cash-out timing, shared by all piles.
    float getHoneyInterval = 0;
    float receiveIntegral = 0.05f;
    int honeyEachAdd = 1;
    float honeyEachAddTimer = 0;

    // Worker-bee upgrades.
    int speedLevel = 1, capacityLevel = 1, powerLevel = 1;
    int speedPrice = 10, powerPrice = 10, capacityPrice = 10;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetLevel(int i);
    // One worker bee at queen index, counted by the ledger; false when the scene has no place for it.
    bool AddBee(int index);
    void AwakeBees();
    void CheckGrass(bool withAnim);
    void SetNewPrices();

    // Honey piles.
    void CreateEnergy(engine::Vector3 pos, engine::GameObject& currentHome);
    void GetHoney();
    void AddHoneys(int indexOfPile);
    // World position of slot number n of a pile: slot child n mod 25, 0.1 higher per full layer.
    engine::Vector3 SlotPosition(int pile, int n) const;

    // Payment effects and loose jars.
    void Pay(engine::Vector3 stuffPos);
    void PayWood(engine::Vector3 stuffPos);
    void PayLotusLeaf(engine::Vector3 stuffPos);
    void CreateEnergy2(engine::Vector3 pos);

    // Worker-bee upgrade buttons: every worker bee gains at once; bought with coins, or for a
    // rewarded ad (which also restarts the ad-break meter) when the coins do not cover it.
    void UpgradeSpeed();
    void UpgradePower();
    void UpgradeCapacity();

private:
    void UpgradeWorkers(int price, const std::string& key, std::function<void()> effect);
    void AfterWorkerUpgrade(const std::string& key);

    void FlyItem(std::vector<engine::Ref<engine::GameObject>>& pool, engine::Vector3 stuffPos);
    engine::GameObject& NewJar(engine::Vector3 pos);
};

}  // namespace game
