// The director: creation, worker prices, world levels, worker bees, lotus grass and the
// payment effects.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hive/BeeController.h"
#include "game/hive/HoneyScript.h"
#include "game/hive/LotusLeaf.h"
#include "game/monetised/RewardScript.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Worker level texts and upgrade buttons (icon, price text) for capacity, power and speed.
void AddWorkerPanel(GameWorld& w) {
    // The order of the children is what the panel is read by: row 0 is capacity, 1 is power and 2
    // is speed, and in each button the price is child 1, after the icon.
    GameObject& levels = w.Create("WorkerLevels", &w.hud->transform());
    GameObject& buttons = w.Create("WorkerUpgrades", &w.hud->transform());
    for (int i = 0; i < 3; ++i) {
        w.Create("Level", &levels.transform()).AddComponent<engine::Text>();
        GameObject& button = w.Create("Button", &buttons.transform());
        w.Create("Icon", &button.transform()).AddComponent<engine::Image>();
        w.Create("Price", &button.transform()).AddComponent<engine::Text>();
    }
    w.ui->workerLevels = levels.transform();
    w.ui->workerUpgrades = buttons.transform();
}

// Reads the text of child i itself or, when a second index is given, of that child's own child.
// The node must carry a Text, as there is no check for a missing one.
std::string TextAt(GameObject& parent, int i, int child = -1) {
    engine::Transform& t = parent.transform().GetChild(i);
    return (child < 0 ? t : t.GetChild(child)).gameObject().GetComponent<engine::Text>()->text;
}

// A group with one inactive child per world slot.
GameObject& Group(GameWorld& w, const char* name) {
    GameObject& g = w.Create(name);
    // Seven slots, all hidden, so the slot index is the world level and whatever is visible later
    // was switched on by the code under test.
    for (int i = 0; i < 7; ++i)
        w.Create(std::string(name) + std::to_string(i), &g.transform()).SetActive(false);
    return g;
}

}  // namespace

TEST(GamePlay, WorkerPricesDoubleWithEachLevelAndReachThePanel) {
    struct Case {
        int level, price;
    };
    // The price is 25 doubled once for each level above the first: level 3 costs 25 * 2 * 2 = 100,
    // level 5 costs 400.
    for (Case c : {Case{1, 25}, Case{2, 50}, Case{3, 100}, Case{4, 200}, Case{5, 400}}) {
        SCOPED_TRACE(c.level);
        GameWorld w;
        AddWorkerPanel(w);
        // Only the speed level is stored; power and capacity fall back to level 1 and must keep
        // the price of 25.
        w.services.prefs->SetInt("PlayerSpeed1", c.level);
        w.Begin();
        EXPECT_EQ(w.game->speedLevel, c.level);
        EXPECT_EQ(w.game->speedPrice, c.price);
        EXPECT_EQ(w.game->powerPrice, 25);
        EXPECT_EQ(w.game->capacityPrice, 25);
        GameObject& levels = w.ui->workerLevels->gameObject();
        GameObject& buttons = w.ui->workerUpgrades->gameObject();
        EXPECT_EQ(TextAt(levels, 0), "LVL 1");
        EXPECT_EQ(TextAt(levels, 2), "LVL " + std::to_string(c.level));
        EXPECT_EQ(TextAt(buttons, 0, 1), "25");
        EXPECT_EQ(TextAt(buttons, 2, 1), std::to_string(c.price));
    }
}

TEST(GamePlay, CreationRegistersThePatchesInOrderClosedAndBoundToTheirFillAndCopy) {
    GameWorld w;
    for (int i = 0; i < 3; ++i) w.AddPatch({static_cast<float>(i) * 5, 0, 0}, 4);
    GameObject& preplaced = w.Create("Preplaced");
    w.Create("Bee", &preplaced.transform()).AddComponent<game::BeeController>();
    // The parent has to be set before Begin, which collects the bees already placed under it.
    w.game->beeParent = preplaced.transform();
    w.Begin();
    ASSERT_EQ(w.game->flowers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& ground = w.flowers->transform().GetChild(i).gameObject();
        EXPECT_EQ(w.game->flowers[static_cast<size_t>(i)].get(), &ground);
        auto* patch = ground.GetComponent<game::FlowerScript>();
        ASSERT_NE(patch, nullptr);
        EXPECT_FALSE(patch->isAvailable);
        EXPECT_EQ(patch->children.size(), 4u);
        // Each patch is bound to the fill image and the transparent copy at its own sibling index,
        // so reordering one of these lists would mix up the patches.
        EXPECT_EQ(patch->fillImage->gameObject().transform().parent()->GetSiblingIndex(), i);
        EXPECT_EQ(patch->transparentFlowers->transform().GetSiblingIndex(), i);
    }
    EXPECT_EQ(w.game->bees.size(), 1u);
    // The honey position of a pile is its child 12, checked here on the last of the seven piles.
    EXPECT_EQ(w.game->getHoneyPositions[6].get(), &w.piles->transform().GetChild(6).GetChild(12));
}

TEST(GamePlay, UpgradeButtonShowsAtLaunchOnceTwoGroundsAreBought) {
    for (int opened : {0, 1, 2}) {
        SCOPED_TRACE(opened);
        GameWorld w;
        GameObject& button = w.Create("UpgradeButton", &w.hud->transform());
        // Hidden beforehand, so that only the start of the game can have shown it.
        button.SetActive(false);
        w.ui->upgradeButton = &button;
        w.services.prefs->SetInt("OpenedGrounds", opened);
        w.Begin();
        EXPECT_EQ(button.activeSelf(), opened > 1);
    }
}

TEST(GamePlay, LotusGrassShowsOnceGroundFourIsBoughtAndGrowsInWhenBoughtNow) {
    auto make = [](GameWorld& w) -> GameObject& {
        GameObject& grass = w.Create("LotusGrass");
        for (int i = 0; i < 3; ++i) w.Create("Leaf", &grass.transform());
        grass.SetActive(false);
        w.game->grassOfLotus = grass.transform();
        return grass;
    };
    {
        GameWorld w;
        GameObject& grass = make(w);
        w.Begin();
        // Even the call made for a fresh purchase leaves the grass hidden while ground 4 is not
        // stored as bought.
        w.game->CheckGrass(true);
        EXPECT_FALSE(grass.activeSelf());
    }
    {
        GameWorld w;
        GameObject& grass = make(w);
        w.services.prefs->SetInt("Ground4", 1);
        w.Begin();
        // A ground bought in an earlier session shows its grass at the start in full size, without
        // an animation.
        EXPECT_TRUE(grass.activeSelf());
        EXPECT_FLOAT_EQ(grass.transform().GetChild(0).localScale.x, 1);
        // Passing true replays the growth as for a purchase made now: the leaves drop to 0, are
        // partly grown after 1 s and are full after about 2 s.
        w.game->CheckGrass(true);
        EXPECT_FLOAT_EQ(grass.transform().GetChild(0).localScale.x, 0);
        w.Advance(1.0f);
        float half = grass.transform().GetChild(2).localScale.x;
        EXPECT_GT(half, 0.1f);
        EXPECT_LT(half, 1.0f);
        w.Advance(1.05f);
        EXPECT_FLOAT_EQ(grass.transform().GetChild(2).localScale.x, 1);
    }
}

TEST(GamePlay, SetLevelShowsTheWorldsObjectsWithRewardsAtWorldOneAndNoShopAtWorldSix) {
    for (int level : {1, 2, 6}) {
        SCOPED_TRACE(level);
        GameWorld w;
        const char* names[] = {"Trees", "Stones", "Planes", "Borders", "Grounds", "WorldShop", "OpenBeehive"};
        // This list runs parallel to the names above, so both must keep the same order; the shop
        // exception below is found by name.
        engine::Ref<engine::Transform>* fields[] = {&w.game->trees,      &w.game->stones,  &w.game->planes,
                                                    &w.game->borders,    &w.game->grounds, &w.game->worldShop,
                                                    &w.game->openBeehive};
        for (int i = 0; i < 7; ++i) *fields[i] = Group(w, names[i]).transform();
        GameObject& offers = w.Create("Offers");
        auto& rewards = offers.AddComponent<game::RewardScript>();
        GameObject& wood = w.Create("WoodOffer", &offers.transform());
        wood.AddComponent<engine::Image>();
        rewards.woodButton = &wood.AddComponent<engine::Button>();
        GameObject& lotus = w.Create("LotusOffer", &offers.transform());
        lotus.AddComponent<engine::Image>();
        rewards.addLotusButton = &lotus.AddComponent<engine::Button>();
        // The offers and the two extra resource rows start hidden, so that seeing them at level 1
        // is the work of SetLevel alone.
        wood.SetActive(false);
        lotus.SetActive(false);
        engine::Transform& resources = w.ui->resources->transform();
        resources.GetChild(2).gameObject().SetActive(false);
        resources.GetChild(3).gameObject().SetActive(false);
        w.Begin();

        w.game->SetLevel(level);
        for (int i = 0; i < 7; ++i) {
            bool shop = std::string(names[i]) == "WorldShop";
            // The slot with the index of the level must be on in each group, with one exception:
            // the shop slot stays off at level 6.
            EXPECT_EQ(fields[i]->get()->GetChild(level).gameObject().activeSelf(), !(shop && level == 6))
                << names[i];
            // A slot of another world is checked too, 2 for level 1 and 1 for the others, to show
            // that the rest of the group is not switched on as well.
            EXPECT_FALSE(fields[i]->get()->GetChild(level == 1 ? 2 : 1).gameObject().activeSelf())
                << names[i];
        }
        bool first = level == 1;
        EXPECT_EQ(wood.activeSelf(), first);
        EXPECT_EQ(lotus.activeSelf(), first);
        EXPECT_EQ(resources.GetChild(2).gameObject().activeSelf(), first);
        EXPECT_EQ(resources.GetChild(3).gameObject().activeSelf(), first);
        if (first) {
            // The offer is active at once but fully transparent, and its alpha reaches 1 within
            // 0.55 s.
            EXPECT_FLOAT_EQ(wood.GetComponent<engine::Image>()->color.a, 0);
            w.Advance(0.55f);
            EXPECT_FLOAT_EQ(wood.GetComponent<engine::Image>()->color.a, 1);
        }
    }
}

TEST(GamePlay, AddBeeSpawnsAWorkerAtItsQueenAndCountsIt) {
    GameWorld w;
    w.Begin();
    w.game->AddBee(4);
    w.game->AddBee(4);
    // Workers of a queen hang under the first child of her third child, and the same node becomes
    // the current bee parent.
    engine::Transform& holder = w.queens->transform().GetChild(4).GetChild(2).GetChild(0);
    ASSERT_EQ(holder.childCount(), 2);
    engine::Transform& bee = holder.GetChild(1);
    EXPECT_EQ(bee.gameObject().GetComponent<game::BeeController>()->beeID, 4);
    EXPECT_EQ(bee.localPosition, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(bee.localScale.y, 0.06f);
    EXPECT_EQ(w.game->bees.size(), 2u);
    EXPECT_EQ(w.game->beeParent.get(), &holder);
    EXPECT_EQ(game::UIManager::beeAmount, 2);
    // The count per queen is also saved under a key ending in her index, so two calls for queen 4
    // leave 2 in Bee4.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bee4"), 2);
}

TEST(GamePlay, PaymentItemsComeFromPoolsInTurnWithOneSharedCursor) {
    GameWorld w;
    GameObject& pools = w.Create("Pools");
    pools.transform().SetPosition({0, 1, 0});
    for (int i = 0; i < 10; ++i) {
        GameObject& coin = w.Create("Coin", &pools.transform());
        w.Create("Shine", &coin.transform()).transform().SetLocalScale({0, 0, 0});
        coin.SetActive(false);
        w.game->energies.emplace_back(coin);
        GameObject& log = w.Create("Log", &pools.transform());
        log.SetActive(false);
        w.game->woods.emplace_back(log);
    }
    w.Begin();
    Vector3 plot{3, 0, 3};
    for (int i = 0; i < 3; ++i) w.game->Pay(plot);
    w.game->PayWood(plot);
    EXPECT_TRUE(w.game->woods[3]->activeSelf());
    EXPECT_FALSE(w.game->woods[0]->activeSelf());
    EXPECT_FLOAT_EQ(w.game->energies[0]->transform().GetChild(0).localScale.x, 1);
    for (int i = 0; i < 7; ++i) w.game->Pay(plot);
    EXPECT_EQ(w.game->energyIndex, 1);  // the 11th item reuses the first
    w.Advance(0.5f);
    EXPECT_TRUE(w.game->energies[5]->activeSelf());
    w.Advance(0.35f);
    for (auto& coin : w.game->energies) EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(glm::distance(w.game->energies[4]->transform().position(), plot), 0, 1e-4f);
}

TEST(GamePlay, LooseJarsScatterAQuarterUnitAwayAndWaitOnTheGround) {
    GameWorld w;
    w.Begin();
    // The player stands far off so that no jar is picked up before it is measured.
    w.PlacePlayer({-50, 0, -50});
    Vector3 at{4, 1, 4};
    for (int i = 0; i < 20; ++i) w.game->CreateEnergy2(at);
    engine::Transform& jars = w.world.FindPath("World/Jars")->transform();
    ASSERT_EQ(jars.childCount(), 20);
    // A jar has no honey script while it is being thrown; by 0.55 s it has one, marked as dropped
    // by an enemy and lying on the ground.
    EXPECT_EQ(jars.GetChild(0).gameObject().GetComponent<game::HoneyScript>(), nullptr);
    w.Advance(0.55f);
    for (engine::Transform& jar : jars.children()) {
        Vector3 p = jar.position();
        // Only the horizontal distance is fixed at 0.25; the direction is left open, which is why
        // many jars are thrown. The height ends 0.1 above the starting point.
        EXPECT_NEAR(std::hypot(p.x - at.x, p.z - at.z), 0.25f, 1e-4f);
        EXPECT_NEAR(p.y, at.y + 0.1f, 1e-4f);
        auto* honey = jar.gameObject().GetComponent<game::HoneyScript>();
        ASSERT_NE(honey, nullptr);
        EXPECT_TRUE(honey->fromEnemy);
        EXPECT_TRUE(honey->onGround);
    }
}
