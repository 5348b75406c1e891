// What survives a restart: every kind of purchase, the opened world, and what was paid so far
// into any plot.
#include <gtest/gtest.h>

#include <functional>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/BeeController.h"
#include "game/hive/FlowerScript.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using game::ShopPlane;
using game::UIManager;
using game_tests::ChildOf;
using game_tests::IslandWorld;
using game_tests::kPlotAt;

namespace {

bool Has(const std::vector<engine::Ref<GameObject>>& list, const GameObject& g) {
    for (auto& r : list)
        if (r.get() == &g) return true;
    return false;
}

// One kind of plot: how the island is laid out for it, the keys it writes, and what a bought one
// looks like after a launch.
struct Kind {
    const char* name;
    std::function<ShopPlane&(IslandWorld&)> make;
    // For the worker bee this is a count of bees rather than a flag, so it can go past 1.
    const char* boughtKey;
    const char* paidKey;
    // Called one frame after the second launch begins, with the player never placed on the plot,
    // so whatever it finds must come from the store.
    std::function<void(IslandWorld&, ShopPlane&)> checkBought;
};

void LabelHidden(ShopPlane& plot) {
    ASSERT_NE(plot.LabelGroup(), nullptr);
    EXPECT_FALSE(plot.LabelGroup()->activeSelf());
}

// Built once, on the first call. The lambdas capture nothing and receive the world as an argument,
// so one table serves all the launches below.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"ground",
         [](IslandWorld& w) -> ShopPlane& {
             // Patches 0 and 1 start shown and patch 2 hidden, because i != 2 fails just for the
             // last one. The plot returned below sells patch 2.
             for (int i = 0; i < 3; ++i) w.AddPatch({static_cast<float>(i), 0, 8}, 4).SetActive(i != 2);
             return w.AddGroundPlot(2, 5, kPlotAt);
         },
         "Ground2", "PayedCoinsGround2",
         [](IslandWorld& w, ShopPlane& plot) {
             GameObject& ground = ChildOf(w.flowers, 2);
             EXPECT_TRUE(ground.activeSelf());
             EXPECT_TRUE(ground.GetComponent<game::FlowerScript>()->isAvailable);
             EXPECT_FALSE(plot.gameObject().activeSelf());
             EXPECT_FALSE(plot.enabled());
             LabelHidden(plot);
         }},
        {"hive",
         [](IslandWorld& w) -> ShopPlane& {
             ChildOf(w.hives, 1).SetActive(false);
             ChildOf(w.hivePlotGroups, 1).SetActive(true);
             return w.AddPlot(ChildOf(w.hivePlotGroups, 1), ShopPlane::Hive, 5, kPlotAt);
         },
         "Beehive1", "PayedCoinsBeehive1",
         [](IslandWorld& w, ShopPlane& plot) {
             EXPECT_TRUE(ChildOf(w.hives, 1).activeSelf());
             EXPECT_TRUE(Has(w.game->homes, ChildOf(w.hives, 1)));
             // Purchases form a chain: hive 1 opens the plot for queen 1, and queen 1 the plot for
             // general 1. A restart has to open the next link as well.
             EXPECT_TRUE(ChildOf(w.queenPlots, 1).activeSelf());
             EXPECT_FALSE(plot.gameObject().activeSelf());
             LabelHidden(plot);
         }},
        {"queen",
         [](IslandWorld& w) -> ShopPlane& {
             ChildOf(w.queens, 1).SetActive(false);
             ChildOf(w.queenPlots, 1).SetActive(true);
             ChildOf(w.queenPlots, 1).transform().SetPosition(kPlotAt);
             return w.MakePlot(ChildOf(w.queenPlots, 1), ShopPlane::Queen, 5);
         },
         "Queen1", "PayedCoinsQueen1",
         [](IslandWorld& w, ShopPlane& plot) {
             EXPECT_TRUE(ChildOf(w.queens, 1).activeSelf());
             EXPECT_TRUE(ChildOf(w.generalPlots, 1).activeSelf());
             EXPECT_FALSE(plot.gameObject().activeSelf());
             LabelHidden(plot);
         }},
        {"general",
         [](IslandWorld& w) -> ShopPlane& {
             ChildOf(w.generalPlots, 1).SetActive(true);
             ChildOf(w.generalPlots, 1).transform().SetPosition(kPlotAt);
             return w.MakePlot(ChildOf(w.generalPlots, 1), ShopPlane::General, 5);
         },
         "General1", "PayedCoinsGeneral1",
         [](IslandWorld& w, ShopPlane& plot) {
             EXPECT_TRUE(ChildOf(w.generals, 1).activeSelf());
             EXPECT_FALSE(plot.gameObject().activeSelf());
             LabelHidden(plot);
         }},
        {"fighter",
         [](IslandWorld& w) -> ShopPlane& {
             // The fighter plot hangs under general 1, so the general has to be active for the
             // plot to be active in the hierarchy.
             GameObject& general = ChildOf(w.generals, 1);
             general.SetActive(true);
             general.transform().SetPosition(kPlotAt);
             return w.AddPlot(general, ShopPlane::Fighter, 5, kPlotAt);
         },
         "Fighter1", "PayedCoinsFighter1",
         [](IslandWorld& w, ShopPlane& plot) {
             ASSERT_EQ(w.fighters->transform().childCount(), 1);
             GameObject& fighter = ChildOf(w.fighters, 0);
             EXPECT_EQ(fighter.GetComponent<game::FighterBee>()->id, 1);
             EXPECT_NEAR(glm::distance(fighter.transform().position(), kPlotAt), 0, 1e-5f);
             EXPECT_FALSE(ChildOf(w.generals, 1).activeSelf());
             LabelHidden(plot);
         }},
        {"worker bee",
         [](IslandWorld& w) -> ShopPlane& {
             // The 0 passed as price is overwritten at launch: this plot works out its own price,
             // 5 for the first bee of queen 0.
             return w.AddPlot(ChildOf(w.queens, 0), ShopPlane::WorkerBee, 0, kPlotAt);
         },
         "Bee0", "PayedCoinsBee0",
         [](IslandWorld& w, ShopPlane& plot) {
             // One bee is owned after the restart, so the next costs 5 + 5 = 10. The plot stays
             // open to sell it.
             EXPECT_EQ(plot.price, 10);
             EXPECT_EQ(w.game->bees.size(), 1u);
             EXPECT_TRUE(plot.gameObject().activeSelf());
         }},
        {"boost",
         [](IslandWorld& w) -> ShopPlane& {
             return w.AddPlot(*w.groundPlots, ShopPlane::Boost, 0, kPlotAt, "Boost");
         },
         "BoostTrail", "PayedCoinsBoostTrail",
         [](IslandWorld&, ShopPlane& plot) {
             EXPECT_EQ(plot.price, 50);
             EXPECT_TRUE(plot.LabelGroup()->activeSelf());
         }},
    };
    return kinds;
}

using Store = std::vector<std::pair<std::string, int>>;

// A launch of an island with one plot of the kind, on the store left by an earlier launch (whose
// world must be gone: the singletons belong to the first world alive).
struct Launch {
    // The plot is made first, then the store is filled, and Begin comes last, because the plots
    // restore themselves from these keys when the scene starts. Money is written after the earlier
    // store, so the argument replaces any saved amount.
    Launch(const Kind& kind, const Store& before, int money) : plot(kind.make(w)) {
        for (auto& [key, value] : before) w.services.prefs->SetInt(key, value);
        w.services.prefs->SetInt("Start1", 1);
        w.services.prefs->SetInt("EnemyTutorial", 1);
        w.services.prefs->SetInt("Money", money);
        w.Begin();
        w.Frames(1);
    }
    Store Saved() const { return w.services.prefs->All(); }
    // Must stay declared before plot: members are built in declaration order, and the initialiser
    // of plot passes w to make.
    IslandWorld w;
    ShopPlane& plot;
};

}  // namespace

TEST(PlotRestore, EveryKindBoughtInOneRunIsRestoredAtTheNextLaunch) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Store saved;
        {
            Launch first(kind, {}, 100);
            // The boost is free the first time and starts at once.
            first.w.StandOn(first.plot);
            // Two seconds cover the steps of 1, 2 and 2 that fill a price of 5. The player still
            // stands there afterwards, so a value of exactly 1 also shows that the worker bee plot
            // sold no second bee.
            first.w.Advance(2);
            EXPECT_EQ(PlayerPrefs::GetInt(kind.boughtKey), 1);
            // Copied out while the world is alive. The closing brace then destroys that world, and
            // the next launch can own the singletons.
            saved = first.Saved();
        }
        Launch next(kind, saved, 100);
        kind.checkBought(next.w, next.plot);
    }
}

TEST(PlotRestore, AnUnboughtPlotShowsItsLabelAndOpensNothing) {
    for (const Kind& kind : Kinds()) {
        if (std::string(kind.name) == "boost") continue;  // never bought: its label hides (tested elsewhere)
        SCOPED_TRACE(kind.name);
        Launch launch(kind, {}, 10);
        EXPECT_TRUE(launch.plot.gameObject().activeInHierarchy());
        EXPECT_TRUE(launch.plot.LabelGroup()->activeSelf());
        EXPECT_EQ(launch.w.Label(launch.plot), "0/" + std::to_string(launch.plot.price));
        EXPECT_EQ(launch.w.fighters->transform().childCount(), 0);
        EXPECT_TRUE(launch.w.game->bees.empty());
    }
}

TEST(PlotRestore, WhatWasPaidIntoAnyPlotSurvivesARestartAndCountsTowardsThePrice) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A boost plot only costs coins once the free boost has been used.
        Store saved;
        if (std::string(kind.name) == "boost") saved.emplace_back("BoostTrail", 1);
        int price = 0;
        {
            Launch first(kind, saved, 3);
            price = first.plot.price;
            first.w.StandOn(first.plot);
            first.w.Advance(1);
            ASSERT_EQ(first.plot.payedCoins, 3);
            EXPECT_EQ(PlayerPrefs::GetInt(kind.paidKey), 3);
            saved = first.Saved();
        }
        // Brings exactly what is missing: 2 coins for a price of 5, 47 for the boost. If the
        // stored 3 did not count, the plot would stay unpaid.
        Launch next(kind, saved, price - 3);
        EXPECT_EQ(next.plot.payedCoins, 3);
        EXPECT_EQ(next.w.Label(next.plot), "3/" + std::to_string(price));
        next.w.StandOn(next.plot);
        // Even 47 coins fit into this time: steps grow by one, the first nine pay 45 together, and
        // the tenth pays the last 2.
        next.w.Advance(2);
        EXPECT_EQ(UIManager::moneyAmount, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(kind.paidKey), 0) << "back to 0 once bought";
        EXPECT_GE(PlayerPrefs::GetInt(kind.boughtKey), 1);
    }
}

TEST(PlotRestore, AnOpenedWorldIsShownAgainWithItsGroundsBuyableAndItsWallsGone) {
    IslandWorld w;
    w.AddPlot(*w.openLevels, ShopPlane::WorldGate, 30, {-5, 0, 0}, "Gate0");
    ShopPlane& gate = w.AddPlot(*w.openLevels, ShopPlane::WorldGate, 30, kPlotAt, "Gate1");
    for (int i = 0; i < 12; ++i) w.AddPatch({static_cast<float>(i), 0, 8}, 2).SetActive(false);
    std::vector<ShopPlane*> grounds;
    // Plots 8 to 11 belong to world 2 and are hidden before Begin, so finding them shown later
    // proves that the restored gate opened them.
    for (int n = 8; n < 12; ++n) {
        grounds.push_back(&w.AddGroundPlot(n, 20, {static_cast<float>(n), 0, -3}));
        grounds.back()->gameObject().SetActive(false);
    }
    w.services.prefs->SetInt("Wall1", 1);
    w.Begin();
    w.Frames(1);
    EXPECT_FALSE(ChildOf(w.covers, 1).activeSelf());
    EXPECT_TRUE(ChildOf(w.covers, 0).activeSelf());
    for (GameObject* group : {w.hivePlotGroups, w.worldShops, w.bridges})
        EXPECT_TRUE(ChildOf(group, 1).activeSelf());
    // World 2 is shown by the director.
    EXPECT_TRUE(w.game->trees->GetChild(2).gameObject().activeSelf());
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(grounds[static_cast<size_t>(k)]->gameObject().activeSelf());
        EXPECT_EQ(w.Label(*grounds[static_cast<size_t>(k)]), "0/20");
        // Available and shown are separate states: opening the world makes these flowers
        // available, but their patches stay hidden until the ground plots are bought.
        EXPECT_TRUE(ChildOf(w.flowers, 8 + k).GetComponent<game::FlowerScript>()->isAvailable);
        EXPECT_FALSE(ChildOf(w.flowers, 8 + k).activeSelf()) << "a ground still has to be bought";
    }
    // Gate 1 takes down walls 2 and 3 and no others; the loop also catches one wall too many.
    for (int wall = 0; wall < 12; ++wall)
        EXPECT_EQ(w.walls[static_cast<size_t>(wall)]->activeSelf(), wall != 2 && wall != 3);
    EXPECT_FALSE(gate.gameObject().activeSelf());
    EXPECT_FALSE(gate.LabelGroup()->activeSelf());
}

TEST(PlotRestore, APlotTaggedThreeNeverRestoresAWorldByItself) {
    IslandWorld w;
    ShopPlane& gate = w.AddPlot(*w.openLevels, ShopPlane::WorldGate, 30, kPlotAt, "Gate0");
    // The wood half of a paired gate carries this tag. On a plot with the tag, a stored Wall0
    // alone must not lift the cover, hide the gate or remove wall 0.
    gate.gameObject().tag = "3";
    w.services.prefs->SetInt("Wall0", 1);
    w.Begin();
    w.Frames(1);
    EXPECT_TRUE(gate.gameObject().activeSelf());
    EXPECT_TRUE(ChildOf(w.covers, 0).activeSelf());
    EXPECT_TRUE(w.walls[0]->activeSelf());
}

TEST(PlotRestore, ABoughtFighterKeepsItsGeneralHiddenWhicheverPlotStartsFirst) {
    // World 0: general 0 is open at every launch and is also fighter 0's slot.
    for (bool fighterFirst : {true, false}) {
        SCOPED_TRACE(fighterFirst ? "fighter plot first" : "general plot first");
        IslandWorld w;
        GameObject& general = ChildOf(w.generals, 0);
        general.SetActive(true);
        general.transform().SetPosition(kPlotAt);
        GameObject& generalPlot = ChildOf(w.generalPlots, 0);
        generalPlot.SetActive(true);
        generalPlot.transform().SetPosition({-3, 0, 3});
        ShopPlane* fighter = nullptr;
        // The plot added first is the one that starts first. In both orders the fighter plot
        // hiding the general has to win over the general plot showing it.
        if (fighterFirst) fighter = &w.AddPlot(general, ShopPlane::Fighter, 100, kPlotAt);
        w.MakePlot(generalPlot, ShopPlane::General, 5);
        if (!fighterFirst) fighter = &w.AddPlot(general, ShopPlane::Fighter, 100, kPlotAt);
        for (auto [key, value] :
             {std::pair{"Fighter0", 1}, {"EnemyTutorial", 1}, {"Start1", 1}, {"Money", 500}})
            w.services.prefs->SetInt(key, value);
        w.Begin();
        // The player stands on a plot that is already bought, with 500 coins against a price of
        // 100, so a plot still selling would show up in the purse and in the fighter count.
        w.StandOn(*fighter);
        w.Advance(2);
        EXPECT_FALSE(general.activeSelf());
        EXPECT_FALSE(generalPlot.activeSelf());
        EXPECT_EQ(w.fighters->transform().childCount(), 1);
        EXPECT_EQ(UIManager::moneyAmount, 500) << "the fighter plot sold its bee a second time";
    }
}

TEST(PlotRestore, APlotPaidUpToOrPastItsPriceCompletesAtLaunchWithoutTakingAUnit) {
    // The price may have been lowered below what was paid in before.
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // 130 is above all the prices here, which are 5 or 50. The player stays away, so the plot
        // has to complete by itself; the surplus is neither refunded nor kept towards the next
        // purchase.
        Store saved{{kind.paidKey, 130}};
        if (std::string(kind.name) == "boost") saved.emplace_back("BoostTrail", 1);
        Launch next(kind, saved, 100);
        next.w.Advance(2);
        EXPECT_EQ(UIManager::moneyAmount, 100);
        EXPECT_GE(PlayerPrefs::GetInt(kind.boughtKey), 1);
        EXPECT_EQ(next.plot.payedCoins, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(kind.paidKey), 0);
        if (std::string(kind.name) != "boost") {  // counts the boost down instead
            // The price is read after the purchase: a worker bee plot has already moved on from 5
            // to its next price.
            EXPECT_EQ(next.w.Label(next.plot), "0/" + std::to_string(next.plot.price));
        }
    }
}

TEST(PlotRestore, AKillAtAnyMomentOfAPurchaseLosesNoCoinAndNoPurchase) {
    for (const Kind& kind : Kinds()) {
        if (std::string(kind.name) == "boost") continue;  // stored with its coins at once
        SCOPED_TRACE(kind.name);
        const int money = 25;
        int price = 0;
        std::vector<IslandWorld::Stored> states;
        {
            Launch first(kind, {}, money);
            // Kept from before the purchase, because a worker bee plot raises its price once a bee
            // is bought, and the sum below needs the price that was paid.
            price = first.plot.price;
            // Pay part of the price, leave, and come back for the rest.
            first.w.RecordCommits();
            first.w.StandOn(first.plot);
            first.w.FramesUntilPaid(first.plot, 1);
            first.w.Leave();
            first.w.Advance(0.2f);
            first.w.StandOn(first.plot);
            first.w.Advance(2);
            ASSERT_GE(PlayerPrefs::GetInt(kind.boughtKey), 1);
            states = first.w.CrashStates();
        }
        ASSERT_GT(states.size(), 8u);
        for (size_t k = 0; k < states.size(); ++k) {
            SCOPED_TRACE("killed after commit " + std::to_string(k));
            // Launch does not fit here: it would overwrite Money with its own argument, and the
            // purse as it was stored at the kill is what is being checked.
            IslandWorld w;
            ShopPlane& plot = kind.make(w);
            for (auto& [key, value] : states[k]) w.services.prefs->SetInt(key, value);
            w.Begin();
            w.Frames(1);
            // Gives a plot whose coins were all stored, but whose purchase was not, the time to
            // complete by itself before the books are checked.
            w.Advance(2);
            bool bought = PlayerPrefs::GetInt(kind.boughtKey) >= 1;
            // Each coin is in the purse, in the plot or spent. After the first unit that is 24 + 1
            // + 0, after the purchase 20 + 0 + 5.
            EXPECT_EQ(UIManager::moneyAmount + plot.payedCoins + (bought ? price : 0), money);
            EXPECT_EQ(PlayerPrefs::GetInt("Money"), UIManager::moneyAmount);
            // A kill part way may leave the plot bought or not; after the last commit it must be
            // bought.
            if (k + 1 == states.size()) {
                EXPECT_TRUE(bought);
            }
        }
    }
}
