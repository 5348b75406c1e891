// The island scene as generated: every plot sits where its kind's index says it does, the label
// pool is big enough, every button names an operation the game has, the bee has a cell for every
// piece it can carry, and a returning player finds what was bought open again.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "game/bear/BearController.h"
#include "game/core/GamePlay.h"
#include "game/core/Progress.h"
#include "game/core/SoundController.h"
#include "game/enemies/EnemyBee.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyDetector.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/FlowerScript.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/ButtonAction.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/UIManager.h"
#include "game/world/ShopPlane.h"
#include "support/LateGameStore.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::PlayerPrefs;
using game::ShopPlane;

namespace {

constexpr int kWorlds = 7;

struct Island : testing_support::TestWorld {
    explicit Island(std::initializer_list<std::pair<std::string, int>> keys = {}) {
        for (auto& [key, value] : keys) services.prefs->SetInt(key, value);
        Load();
    }
    explicit Island(void (*fill)(engine::IPreferenceStore&, int), int bees) {
        fill(*services.prefs, bees);
        Load();
    }
    void Load() {
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("game");
        Frames(2);
    }
    GameObject& At(const std::string& path) {
        // Thrown, not dereferenced: the test fails, the program goes on.
        GameObject* g = world.FindPath(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }
    ShopPlane& Plot(const std::string& path) { return *At(path).GetComponent<ShopPlane>(); }
    std::vector<ShopPlane*> Plots() {
        std::vector<ShopPlane*> out;
        for (engine::Component* c : world.components())
            if (auto* p = dynamic_cast<ShopPlane*>(c)) out.push_back(p);
        return out;
    }
};

}  // namespace

TEST(IslandScene, EveryPlotSitsWhereItsKindLooksForIt) {
    Island island;
    game::GamePlay& director = *game::GamePlay::instance;
    for (int n = 0; n < 4 * kWorlds; ++n) {
        ShopPlane* ground = director.shopPlanes->GetChild(n).gameObject().GetComponent<ShopPlane>();
        ASSERT_NE(ground, nullptr) << n;
        EXPECT_EQ(ground->id, ShopPlane::Ground);
        EXPECT_EQ(ground->Index(), n);
        EXPECT_EQ(director.flowers[static_cast<size_t>(n)]->transform().GetSiblingIndex(), n);
    }
    EXPECT_EQ(director.flowers[4]->name, "Lotus");
    EXPECT_EQ(director.flowers[4]->transform().childCount(), 100);
    EXPECT_EQ(director.grassOfLotus->childCount(), 100);
    for (int w = 0; w < kWorlds; ++w) {
        SCOPED_TRACE(w);
        auto kindAt = [](engine::Transform& t) { return t.gameObject().GetComponent<ShopPlane>(); };
        ShopPlane* hive = kindAt(director.openBeehive->GetChild(w).GetChild(0));
        ShopPlane* queen = kindAt(director.openQueens->GetChild(w));
        ShopPlane* general = kindAt(director.openGeneralsParent->GetChild(w));
        ShopPlane* fighter = kindAt(director.generalsParent->GetChild(w).GetChild(4));
        ShopPlane* bees =
            director.queensParent->GetChild(w).gameObject().GetComponentInChildren<ShopPlane>(true);
        ASSERT_TRUE(hive && queen && general && fighter && bees);
        EXPECT_EQ(hive->id, ShopPlane::Hive);
        EXPECT_EQ(queen->id, ShopPlane::Queen);
        EXPECT_EQ(general->id, ShopPlane::General);
        EXPECT_EQ(fighter->id, ShopPlane::Fighter);
        EXPECT_EQ(bees->id, ShopPlane::WorkerBee);
        for (ShopPlane* p : {hive, queen, general, fighter, bees})
            EXPECT_EQ(p->Index(), w) << p->gameObject().path();
        // The worker bees of queen w live under her child 2, child 0.
        EXPECT_EQ(director.queensParent->GetChild(w).GetChild(2).childCount(), 1);
    }
    for (int w = 0; w + 1 < kWorlds; ++w) {
        SCOPED_TRACE(w);
        ShopPlane& gate = island.Plot("OpenLevels/Gate" + std::to_string(w));
        EXPECT_EQ(gate.GateIndex(), w);
        EXPECT_EQ(gate.PaidKey(), "PayedCoins" + std::to_string(w));
        if (ShopPlane* pair = gate.neighbour.get()) {
            EXPECT_EQ(pair->neighbour.get(), &gate);
            EXPECT_TRUE(pair->gameObject().CompareTag("3"));
            EXPECT_TRUE(pair->isWood || pair->isLotus);
            EXPECT_EQ(pair->GateIndex(), w);
            EXPECT_EQ(pair->PaidKey(), "PayedCoins2" + std::to_string(w));
            EXPECT_EQ(pair->transform().parent(), &director.newWorldsParent->GetChild(w));
        } else {
            EXPECT_EQ(w, 0) << "only the first gate is single";
        }
    }
    EXPECT_EQ(director.walls.size(), 2u * (kWorlds - 1));
    EXPECT_LE(island.Plots().size(), static_cast<size_t>(director.textParent->childCount()));
}

TEST(IslandScene, EachSoundNumberPlaysItsClip) {
    Island island;
    auto& sound = *island.At("Sounds").GetComponent<game::SoundController>();
    const std::pair<int, const char*> sounds[] = {
        {game::Sound::Click, "click.wav"},   {game::Sound::Pickup, "pickup.wav"},
        {game::Sound::Ground, "ground.wav"}, {game::Sound::Hit, "hit.wav"},
        {game::Sound::Coin, "coin.wav"},     {game::Sound::World, "world.wav"},
        {game::Sound::Bonus, "bonus.wav"}};
    for (auto [number, clip] : sounds) {
        island.services.audio->played.clear();
        sound.PlaySound(number);
        ASSERT_EQ(island.services.audio->played.size(), 1u) << clip;
        EXPECT_NE(island.services.audio->played[0].clip.find(clip), std::string::npos)
            << island.services.audio->played[0].clip;
    }
}

TEST(IslandScene, EveryButtonNamesAnOperationOfTheGame) {
    Island island;
    int buttons = 0;
    for (engine::Component* c : island.world.components())
        if (auto* action = dynamic_cast<game::ButtonAction*>(c)) {
            EXPECT_TRUE(game::ButtonAction::Knows(action->call)) << action->call;
            ++buttons;
        }
    // Settings, shop, their two closes, two switches, two tab switches, seven upgrades, the
    // ad break's continue, the first raid's card, six hint cards; the arena button, the end
    // panel's button and the two highlighted copies with two operations each.
    EXPECT_EQ(buttons, 29);
}

TEST(IslandScene, AFreshIslandShowsWorldZerosPlotsAndOnlyTheGatesUnderTheCovers) {
    Island island;
    std::set<std::string> shown;
    for (ShopPlane* p : island.Plots())
        if (p->gameObject().activeInHierarchy() && p->LabelGroup() && p->LabelGroup()->activeSelf())
            shown.insert(p->gameObject().path());
    std::set<std::string> expected{"ShopPlanes/GroundPlot0", "ShopPlanes/GroundPlot1",
                                   "ShopPlanes/GroundPlot2", "ShopPlanes/GroundPlot3",
                                   "Queens/Queen0/BeePlot",  "OpenLevels/Gate0"};
    // The fighter plot's label waits for the first wasp raid.
    // A gate restores its world by itself, so the gates of the closed worlds stay in the scene,
    // hidden under the cover of their world and behind its walls.
    for (int w = 1; w + 1 < kWorlds; ++w) {
        expected.insert("OpenLevels/Gate" + std::to_string(w));
        expected.insert("Level/NewWorlds/Cover" + std::to_string(w) + "/GatePair" + std::to_string(w));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(island.At("Boost/Booster").activeSelf()) << "a fresh install's boost is a hidden freebie";
}

TEST(IslandScene, APlayerWhoOpenedEveryWorldFindsThemAllOpen) {
    Island island({{"Wall0", 1}, {"Wall1", 1}, {"Wall2", 1}, {"Wall3", 1}, {"Wall4", 1}, {"Wall5", 1}});
    game::GamePlay& director = *game::GamePlay::instance;
    for (auto& wall : director.walls) EXPECT_FALSE(wall->activeSelf()) << wall->path();
    for (int w = 0; w + 1 < kWorlds; ++w) {
        EXPECT_FALSE(director.newWorldsParent->GetChild(w).gameObject().activeSelf()) << w;
        EXPECT_TRUE(director.bridges->GetChild(w).gameObject().activeSelf()) << w;
    }
    for (int n = 0; n < 4 * kWorlds; ++n) {
        ShopPlane* ground = director.shopPlanes->GetChild(n).gameObject().GetComponent<ShopPlane>();
        EXPECT_TRUE(ground->gameObject().activeSelf()) << n;
        EXPECT_TRUE(ground->LabelGroup()->activeSelf()) << n;
    }
    for (int w = 1; w < kWorlds; ++w) {
        EXPECT_TRUE(director.trees->GetChild(w).gameObject().activeSelf()) << w;
        EXPECT_TRUE(director.openBeehive->GetChild(w).gameObject().activeSelf()) << w;
    }
    // No label of a gate or of a paired plot is left floating.
    for (ShopPlane* p : island.Plots()) {
        if (p->id != ShopPlane::WorldGate || !p->LabelGroup()) continue;
        EXPECT_FALSE(p->LabelGroup()->activeSelf()) << p->gameObject().path();
    }
}

TEST(IslandScene, PaymentItemsFlyAtTheSizeTheSceneGivesThem) {
    Island island;
    game::GamePlay& director = *game::GamePlay::instance;
    using Pool = std::vector<engine::Ref<GameObject>>;
    // A model's size relative to its item: the lengths of the three axes of their relative placement.
    auto sizeInItem = [](engine::MeshRenderer& m, GameObject& item) {
        glm::mat4 rel =
            glm::inverse(item.transform().localToWorldMatrix()) * m.transform().localToWorldMatrix();
        return glm::vec3(glm::length(glm::vec3(rel[0])), glm::length(glm::vec3(rel[1])),
                         glm::length(glm::vec3(rel[2])));
    };
    for (auto [pool, pay] : {std::pair<Pool*, void (game::GamePlay::*)(engine::Vector3)>{
                                 &director.energies, &game::GamePlay::Pay},
                             {&director.woods, &game::GamePlay::PayWood},
                             {&director.lotusleafs, &game::GamePlay::PayLotusLeaf}}) {
        ASSERT_EQ(pool->size(), director.energies.size());
        std::vector<std::vector<glm::vec3>> before;
        for (auto& ref : *pool) {
            GameObject& item = *ref;
            SCOPED_TRACE(item.path());
            // A payment resets the first child to scale 1, so that child must be the unit-scale root of every
            // model.
            ASSERT_GT(item.transform().childCount(), 0);
            engine::Transform& root = item.transform().GetChild(0);
            EXPECT_EQ(root.localScale, engine::Vector3(1, 1, 1));
            auto models = item.GetComponentsInChildren<engine::MeshRenderer>(true);
            ASSERT_FALSE(models.empty());
            before.emplace_back();
            for (engine::MeshRenderer* m : models) {
                EXPECT_TRUE(m->transform().IsChildOf(root)) << m->gameObject().path();
                before.back().push_back(sizeInItem(*m, item));
            }
        }
        director.energyIndex = 0;
        for (size_t k = 0; k < pool->size(); ++k) (director.*pay)({0, 0, 2});
        for (size_t k = 0; k < pool->size(); ++k) {
            GameObject& item = *(*pool)[k];
            auto models = item.GetComponentsInChildren<engine::MeshRenderer>(true);
            for (size_t j = 0; j < models.size(); ++j)
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(sizeInItem(*models[j], item)[axis], before[k][j][axis], 1e-4) << item.path();
        }
    }
}

// The store the late-game benchmarks start from opens the whole island with its bees at work.
TEST(IslandScene, TheLateGameStoreOpensTheWholeIsland) {
    Island island(&testing_support::LateGameStore::Write, testing_support::LateGameStore::kWorkerBees);
    game::GamePlay& director = *game::GamePlay::instance;
    EXPECT_EQ(director.bees.size(), 21u);
    EXPECT_EQ(director.homes.size(), static_cast<size_t>(kWorlds));
    for (int n = 0; n < 4 * kWorlds; ++n)
        EXPECT_TRUE(director.flowers[static_cast<size_t>(n)]->activeInHierarchy()) << n;
    for (auto& wall : director.walls) EXPECT_FALSE(wall->activeSelf()) << wall->path();
    for (int w = 0; w < kWorlds; ++w) {
        EXPECT_TRUE(director.beeHiveParent->GetChild(w).gameObject().activeInHierarchy()) << w;
        EXPECT_EQ(director.queensParent->GetChild(w).GetChild(2).GetChild(0).childCount(), 3)
            << "bees of queen " << w;
    }
    ASSERT_EQ(director.generalBeesParent->childCount(), kWorlds) << "one fighter bee per world";
    // A restored fighter bee is the size a bought one grows to.
    for (engine::Transform& fighter : director.generalBeesParent->children())
        EXPECT_EQ(fighter.localScale, engine::Vector3(0.25f, 0.25f, 0.25f)) << fighter.gameObject().path();
}

TEST(IslandScene, TheBeeHasACellForEveryPieceOfTheLargestLoad) {
    Island island({{"PlayerCapacity", game::PlayerMotionController::kMaxCapacityLevel}});
    game::PlayerMotionController& player = *game::PlayerMotionController::instance;
    // The boost plot's boost and the rewarded boost can run at once (the reward's cooldown
    // outlasts its own boost, so no third one joins them).
    player.Boost();
    player.Boost();
    EXPECT_EQ(island.At("Player/Model/Cells").transform().childCount(), player.capacity);
}

TEST(IslandScene, WorldZerosBoughtFighterStandsInForItsGeneralAndIsNotSoldAgain) {
    Island island({{"Fighter0", 1}, {"EnemyTutorial", 1}, {"Start1", 1}, {"Money", 500}});
    EXPECT_FALSE(island.At("Generals/General0").activeSelf());
    ShopPlane& plot = island.Plot("Generals/General0/FighterPlot");
    island.world.FindPath("Player")->transform().SetPosition(plot.transform().position());
    island.Advance(2);
    EXPECT_EQ(game::UIManager::moneyAmount, 500);
    EXPECT_EQ(game::GamePlay::instance->generalBeesParent->childCount(), 1);
}

TEST(IslandScene, EachQueenSlotHasItsWaspWithAHomeInItsWorldAndTheFightersFindThem) {
    Island island(&testing_support::LateGameStore::Write, 7);
    game::GamePlay& director = *game::GamePlay::instance;
    game::EnemyController& controller = *game::EnemyController::instance;
    game::EnemyDetector& detector = *game::EnemyDetector::instance;
    ASSERT_EQ(controller.enemies.size(), static_cast<size_t>(kWorlds));
    ASSERT_EQ(detector.enemies.size(), static_cast<size_t>(kWorlds));
    for (int i = 0; i < kWorlds; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& wasp = *controller.enemies[static_cast<size_t>(i)];
        EXPECT_EQ(wasp.transform().GetSiblingIndex(), i);
        EXPECT_EQ(detector.enemies[static_cast<size_t>(i)].get(), &wasp);
        auto* bee = wasp.GetComponent<game::EnemyBee>();
        ASSERT_TRUE(bee && bee->enemyHome && bee->hitParticle && bee->hitEnemyUI);
        EXPECT_TRUE(bee->dead);
        EXPECT_FALSE(wasp.transform().GetChild(0).gameObject().activeSelf()) << "no wasp before a raid";
        // Home on the island of world i: the queen's is the nearest of all the queens.
        engine::Vector3 home = bee->enemyHome->transform().position();
        float own = glm::distance(home, director.queensParent->GetChild(i).position());
        EXPECT_LT(own, 4.0f);
        for (int q = 0; q < kWorlds; ++q)
            if (q != i) {
                EXPECT_GT(glm::distance(home, director.queensParent->GetChild(q).position()), own) << q;
            }
    }
    // The restored fighter bees each hunt the wasp of their own world.
    for (engine::Transform& fighter : director.generalBeesParent->children()) {
        auto* f = fighter.gameObject().GetComponent<game::FighterBee>();
        ASSERT_TRUE(f && f->hitParticle);
        EXPECT_TRUE(f->hitParticle->transform().IsChildOf(fighter));
    }
    EXPECT_TRUE(detector.navigator && !detector.navigator->gameObject().activeSelf());
}

TEST(IslandScene, TheBreathingScaleIsOnTheAdBadgesSeenWhileTheGameRunsNotOnTheFrozenHintCards) {
    // A relaunch after a match and the first hint: the arena button's badge shows through its
    // cooldown, and the game runs.
    Island island({{"FirstIO", 1}, {"FlowerTutorial", 1}});
    engine::Transform& tutorial = island.At("HUD/Tutorial").transform();
    for (engine::Component* c : island.world.components())
        if (auto* anim = dynamic_cast<game::ScaleAnim*>(c)) {
            EXPECT_FALSE(anim->transform().IsChildOf(tutorial))
                << anim->gameObject().name << ": hint cards show only while time is frozen";
        }
    for (const char* badge : {"HUD/Offers/Money/Video", "HUD/Offers/Boost/Video", "HUD/Offers/Wood/Video",
                              "HUD/Offers/Lotus/Video", "HUD/ArenaButton/Badge"})
        EXPECT_NE(island.At(badge).GetComponent<game::ScaleAnim>(), nullptr) << badge;

    engine::GameObject& badge = island.At("HUD/ArenaButton/Badge");
    ASSERT_TRUE(badge.activeInHierarchy());
    float least = 10, most = 0;
    for (int i = 0; i < 90; ++i) {
        island.Frames(1);
        least = std::min(least, badge.transform().localScale.x);
        most = std::max(most, badge.transform().localScale.x);
    }
    EXPECT_GT(most - least, 0.1f) << "it breathes while the game runs";
}

TEST(IslandScene, WorkerBeesAreDrawnInProportionToThePlayerAndTheFighters) {
    // The bee model is one unit long, so a model's world length is its scale along z.
    Island island(&testing_support::LateGameStore::Write, 7);
    game::GamePlay& director = *game::GamePlay::instance;
    auto length = [](engine::Transform& bee) { return bee.GetChild(0).lossyScale().z; };
    const float player = length(game::PlayerMotionController::instance->transform());
    ASSERT_FALSE(director.bees.empty());
    ASSERT_GT(director.generalBeesParent->childCount(), 0);
    for (auto& bee : director.bees) {
        ASSERT_TRUE(bee);
        EXPECT_FLOAT_EQ(bee->transform().localScale.x, 0.06f) << "the game's own scale for a worker bee";
        const float worker = length(bee->transform());
        EXPECT_GE(worker, 0.5f * player) << bee->name << " is a speck beside the player";
        EXPECT_LT(worker, player);
        for (engine::Transform& fighter : director.generalBeesParent->children()) {
            EXPECT_GE(worker, 0.5f * length(fighter));
            EXPECT_LT(worker, length(fighter));
        }
    }
}

TEST(IslandScene, EveryBearWalksOffAndBackOverOpenGround) {
    // A fresh island, whose gate walls stand, and one with every world open, whose bridges and
    // their rails are there.
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late game" : "fresh island");
        Island island = late ? Island(&testing_support::LateGameStore::Write, 0) : Island();
        const int walls = game::PlayerMotionController::instance->obstacleMask;
        ASSERT_NE(walls, 0);
        struct Disk {
            engine::Vector3 centre;
            float radius;
        };
        std::vector<Disk> ground;
        for (int w = 0; w < kWorlds; ++w) {
            engine::Transform& model =
                island.At("Worlds/World" + std::to_string(w) + "/IslandModel").transform();
            ground.push_back({model.position(), 0.5f * model.lossyScale().x});
        }
        int bears = 0;
        for (engine::Component* c : island.world.components()) {
            auto* bear = dynamic_cast<game::BearController*>(c);
            if (!bear) continue;
            ++bears;
            engine::Transform& walker = *bear->transform().parent();
            const engine::Vector3 home = walker.position();
            // The legs it walks: its path out and back, or 5 units along +x and back from -x.
            std::vector<std::pair<engine::Vector3, engine::Vector3>> legs;
            engine::Vector3 from = home;
            for (auto& point : bear->walkPath)
                legs.emplace_back(from, point->position()), from = point->position();
            if (legs.empty())
                legs = {{home, home + engine::Vector3(5, 0, 0)}, {home - engine::Vector3(5, 0, 0), home}};
            // The first point off open ground, if any.
            std::string fault;
            float length = 0;
            for (auto& [a, b] : legs) {
                length += glm::distance(a, b);
                for (float t = 0; t <= 1 && fault.empty(); t += 0.01f) {
                    engine::Vector3 p = a + (b - a) * t;
                    float inland = -1e9f;  // how far inside the nearest island's grass
                    for (const Disk& d : ground)
                        inland = std::max(inland, d.radius - 0.4f - glm::distance(p, d.centre));
                    std::string at = " at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
                    if (inland < 0) fault = "over the sea" + at;
                    if (!engine::Physics::OverlapSphere(p + engine::Vector3(0, 0.3f, 0), 0.2f, walls).empty())
                        fault = "through a wall" + at;
                }
            }
            EXPECT_EQ(fault, "") << walker.gameObject().path() << " walks " << fault;
            EXPECT_GT(length, 1.5f) << walker.gameObject().path() << " hardly leaves";
        }
        EXPECT_EQ(bears, kWorlds - 1);
    }
}

namespace {

// Forwards to the world's store and keeps every key read.
class ReadKeys final : public engine::IPreferenceStore {
public:
    explicit ReadKeys(std::shared_ptr<engine::IPreferenceStore> store) : store_(std::move(store)) {}
    using engine::IPreferenceStore::GetInt;
    int GetInt(const std::string& key, int defaultValue) override {
        read.insert(key);
        return store_->GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { store_->SetInt(key, value); }
    bool HasKey(const std::string& key) override { return store_->HasKey(key); }
    std::vector<std::pair<std::string, int>> All() override { return store_->All(); }
    void BeginBatch() override { store_->BeginBatch(); }
    void EndBatch() override { store_->EndBatch(); }
    std::set<std::string> read;

private:
    std::shared_ptr<engine::IPreferenceStore> store_;
};

}  // namespace

// The table of stored keys is what the clamped reads and the fuzz trial's stores go by.
TEST(IslandScene, EveryKeyTheGameReadsOnAFreshAndALateIslandHasItsRowInTheTableOfStoredKeys) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late game" : "fresh");
        testing_support::TestWorld w;
        if (late) testing_support::LateGameStore::Write(*w.services.prefs, 7);
        auto keys = std::make_shared<ReadKeys>(w.world.services().prefs);
        w.world.services().prefs = keys;
        engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
        w.Advance(3);
        EXPECT_GT(keys->read.size(), 20u);
        for (const std::string& key : keys->read) EXPECT_NE(game::Progress::Find(key), nullptr) << key;
    }
}
