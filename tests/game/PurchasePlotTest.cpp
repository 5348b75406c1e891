// Purchase plots: the pay steps, the opening gate, the label, pairs, and restoring what was
// bought and what was paid so far.
#include <gtest/gtest.h>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "engine/ui/Image.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/FlowerScript.h"

using engine::PlayerPrefs;
using engine::Vector3;
using game::ShopPlane;
using game::UIManager;
using game_tests::ChildOf;
using game_tests::IslandWorld;
using game_tests::kPlotAt;

namespace {

// A fresh-install island with the first ground plot (tagged "1") at kPlotAt.
struct FirstPlot {
    // The plot is made before Money is stored, and both come before Begin. Start1 is left unset,
    // so the tag "1" is what lets this plot take payment.
    explicit FirstPlot(int price, int money) : plot(w.AddGroundPlot(0, price, kPlotAt, "1")) {
        w.AddPatch({3, 0, 6}, 4);
        w.services.prefs->SetInt("Money", money);
        w.Begin();
        w.Frames(1);
    }
    IslandWorld w;
    ShopPlane& plot;
};

// A default of -1 tells a key that was never written from one stored as 0.
int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

}  // namespace

TEST(PurchasePlot, ThreeCoinsIntoAFiveCoinPlotPayOneThenTwoAndStayPartlyPaid) {
    FirstPlot f(5, 3);
    f.w.StandOn(f.plot);
    int firstStep = f.w.FramesUntilPaid(f.plot, 1);
    ASSERT_GT(firstStep, 0);
    EXPECT_EQ(f.plot.payedCoins, 1);
    int secondStep = f.w.FramesUntilPaid(f.plot, 2);
    // The pace is held from both sides: a step comes no sooner than 0.05 s and no later than four
    // frames after the last one.
    EXPECT_GE(static_cast<float>(secondStep) * IslandWorld::kFrame, 0.05f);
    EXPECT_LE(secondStep, 4);
    EXPECT_EQ(f.plot.payedCoins, 3);
    EXPECT_EQ(UIManager::moneyAmount, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
    // The label follows half a second behind the ledger, unit by unit.
    EXPECT_EQ(f.w.Label(f.plot), "0/5");
    // The first unit was paid one step before the other two, so its half second ends first: after
    // 0.45 s it shows alone, and 0.1 s later the other two have arrived.
    f.w.Advance(0.45f);
    EXPECT_EQ(f.w.Label(f.plot), "1/5");
    f.w.Advance(0.1f);
    EXPECT_EQ(f.w.Label(f.plot), "3/5");
    f.w.Advance(1);
    EXPECT_EQ(f.plot.payedCoins, 3);
    EXPECT_TRUE(f.plot.gameObject().activeSelf());
    EXPECT_EQ(Stored("Ground0"), -1);
    // Every unit rings the coin but the one that empties the purse; each step gives one pulse.
    EXPECT_EQ(f.w.SoundsPlayed(4), 2);
    EXPECT_EQ(f.w.Pulses(), 2);
}

TEST(PurchasePlot, TenStepsPayFiftyFiveUnitsOneMoreEachStep) {
    FirstPlot f(100, 100);
    f.w.StandOn(f.plot);
    std::vector<int> perStep;
    // A step gives one pulse, so ten pulses end the loop; the cap of 600 frames ends it if paying
    // stalls.
    for (int frame = 0; f.w.Pulses() < 10 && frame < 600; ++frame) {
        int before = f.plot.payedCoins;
        f.w.Frames(1);
        // A frame that ran two steps would be recorded as their sum, for example 3 instead of 1
        // and 2, and fail the comparison below.
        if (f.plot.payedCoins != before) perStep.push_back(f.plot.payedCoins - before);
    }
    EXPECT_EQ(perStep, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(f.plot.payedCoins, 55);
    EXPECT_EQ(UIManager::moneyAmount, 45);
    // All 55 units ring here: 45 coins are left and the price is 100, so no unit empties the purse
    // or completes the plot.
    EXPECT_EQ(f.w.SoundsPlayed(4), 55);
}

TEST(PurchasePlot, AHeldFingerPausesPayingAndKeepsThePace) {
    FirstPlot f(100, 100);
    f.w.StandOn(f.plot);
    f.w.FramesUntilPaid(f.plot, 1);
    f.w.FramesUntilPaid(f.plot, 2);
    ASSERT_EQ(f.plot.payedCoins, 3);
    f.w.HoldFinger(true);
    f.w.Advance(1);
    EXPECT_EQ(f.plot.payedCoins, 3);
    // acceleration is the size of the next step. After 1 and 2 it is 3, and a held finger neither
    // pays nor resets it, so the total goes from 3 to 6.
    EXPECT_EQ(f.plot.acceleration, 3);
    f.w.HoldFinger(false);
    f.w.FramesUntilPaid(f.plot, 1);
    EXPECT_EQ(f.plot.payedCoins, 6) << "the next step pays three";
}

TEST(PurchasePlot, LeavingAndComingBackStartsAgainAtOneUnit) {
    FirstPlot f(100, 100);
    f.w.StandOn(f.plot);
    f.w.FramesUntilPaid(f.plot, 1);
    f.w.FramesUntilPaid(f.plot, 2);
    f.w.Leave();
    f.w.Frames(3);
    EXPECT_FALSE(f.plot.touching);
    EXPECT_EQ(f.plot.acceleration, 1);
    f.w.StandOn(f.plot);
    // Entry clears the gathered time: the first step needs more than 0.05 s on the plot.
    int frames = f.w.FramesUntilPaid(f.plot, 1);
    EXPECT_GE(static_cast<float>(frames) * IslandWorld::kFrame, 0.05f);
    // 3 + 1 = 4. Had the pace survived the exit, this step would have paid 3 and the total would
    // be 6.
    EXPECT_EQ(f.plot.payedCoins, 4);
}

TEST(PurchasePlot, TakesNothingWithoutTheResourceItIsPaidIn) {
    struct Case {
        bool wood, lotus;
        int money, woodAmount, leaves;
        int paid;
    };
    // The first three rows have none of the wanted resource but 50 of the others, so a plot
    // drawing on the wrong one would show. The last two hold 4 units: steps of 1 and 2, then a
    // step of 3 cut down to the 1 that is left.
    const Case cases[] = {
        {false, false, 0, 50, 50, 0}, {true, false, 50, 0, 50, 0}, {false, true, 50, 50, 0, 0},
        {true, false, 0, 4, 0, 4},    {false, true, 0, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wood) + std::to_string(c.lotus));
        IslandWorld w;
        ShopPlane& plot = w.AddGroundPlot(0, 10, kPlotAt, "1");
        plot.isWood = c.wood;
        plot.isLotus = c.lotus;
        w.services.prefs->SetInt("Money", c.money);
        w.services.prefs->SetInt("Wood", c.woodAmount);
        w.services.prefs->SetInt("LotusLeaf", c.leaves);
        w.Begin();
        w.StandOn(plot);
        w.Advance(1);
        EXPECT_EQ(plot.payedCoins, c.paid);
        EXPECT_EQ(UIManager::moneyAmount, c.money);
        EXPECT_EQ(UIManager::woodAmount, c.woodAmount - (c.wood ? c.paid : 0));
        EXPECT_EQ(UIManager::lotusLeafAmount, c.leaves - (c.lotus ? c.paid : 0));
    }
}

TEST(PurchasePlot, APlotOfNoKnownKindTakesItsPriceAndOpensNothing) {
    for (int id : {-1, 8}) {
        SCOPED_TRACE(id);
        IslandWorld w;
        ShopPlane& plot = w.AddPlot(*w.groundPlots, id, 5, kPlotAt);
        w.services.prefs->SetInt("Start1", 1);
        w.services.prefs->SetInt("Money", 20);
        int grounds = w.groundPlots->transform().childCount();
        w.Begin();
        w.StandOn(plot);
        w.Advance(2);
        EXPECT_EQ(UIManager::moneyAmount, 15);
        EXPECT_FALSE(plot.touching);
        EXPECT_TRUE(plot.gameObject().activeSelf());
        EXPECT_TRUE(plot.LabelGroup()->activeSelf());
        EXPECT_EQ(w.Label(plot), "0/5");
        EXPECT_EQ(w.groundPlots->transform().childCount(), grounds);
        EXPECT_TRUE(w.game->bees.empty());
        // Its purchase waits, stored under its own position, for an opening that never comes.
        int n = plot.transform().GetSiblingIndex();
        EXPECT_EQ(Stored("OpeningPayedCoins" + std::to_string(n)), 1);
    }
}

TEST(PurchasePlot, LotusPlotsRingOncePerStep) {
    IslandWorld w;
    ShopPlane& plot = w.AddGroundPlot(0, 100, kPlotAt);
    plot.isLotus = true;
    w.services.prefs->SetInt("LotusLeaf", 6);
    w.Begin();
    w.StandOn(plot);
    w.Advance(1);
    EXPECT_EQ(plot.payedCoins, 6);  // 1 + 2 + 3
    // A coin plot would have rung for five of these six units; a lotus plot rings once for each of
    // its three steps, even the one that uses up the leaves.
    EXPECT_EQ(w.SoundsPlayed(4), 3);
}

TEST(PurchasePlot, CoinAndWoodRingForEveryUnitButTheOneThatCompletesThePrice) {
    // A 5-unit plot with 20 units in hand: steps of 1, 2 and then 2 of 3 complete it.
    struct Case {
        bool wood, lotus;
        int rings;
    };
    // Of the 5 units the last one completes the price silently, which leaves 4 rings for coins and
    // wood. The lotus plot rings for its 3 steps, the completing one included.
    const Case cases[] = {{false, false, 4}, {true, false, 4}, {false, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wood " << c.wood << " lotus " << c.lotus);
        IslandWorld w;
        w.AddPatch({3, 0, 6}, 4).SetActive(false);
        ShopPlane& plot = w.AddGroundPlot(0, 5, kPlotAt, "1");
        plot.isWood = c.wood;
        plot.isLotus = c.lotus;
        w.services.prefs->SetInt("Money", 20);
        w.services.prefs->SetInt("Wood", 20);
        w.services.prefs->SetInt("LotusLeaf", 20);
        w.Begin();
        w.StandOn(plot);
        w.Advance(1);
        EXPECT_EQ(PlayerPrefs::GetInt("Ground0"), 1);
        EXPECT_EQ(w.SoundsPlayed(4), c.rings);
    }
}

TEST(PurchasePlot, BeforeTheFirstGroundOnlyTheTaggedPlotAndLotusPlotsTakePayment) {
    struct Case {
        const char* tag;
        bool lotus;
        int id;
        int start1, enemyTutorial;
        bool pays;
    };
    // Before Start1 a ground plot needs the tag "1" or lotus as its resource; afterwards it needs
    // neither. A fighter plot waits for EnemyTutorial, and the last row shows that the tag does
    // not exempt it.
    const Case cases[] = {
        {"1", false, ShopPlane::Ground, 0, 0, true},   {"", false, ShopPlane::Ground, 0, 0, false},
        {"", true, ShopPlane::Ground, 0, 0, true},     {"", false, ShopPlane::Ground, 1, 0, true},
        {"", false, ShopPlane::Fighter, 1, 0, false},  {"", false, ShopPlane::Fighter, 1, 1, true},
        {"1", false, ShopPlane::Fighter, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " lotus " + std::to_string(c.lotus) + " id " +
                     std::to_string(c.id) + " Start1 " + std::to_string(c.start1) + " EnemyTutorial " +
                     std::to_string(c.enemyTutorial));
        IslandWorld w;
        ShopPlane* plot;
        if (c.id == ShopPlane::Fighter) {
            plot = &w.AddPlot(w.Create("FighterSlot"), ShopPlane::Fighter, 100, kPlotAt);
        } else {
            plot = &w.AddGroundPlot(0, 100, kPlotAt, c.tag);
        }
        // Set for both branches, since the AddPlot call passes no tag; an empty entry in the table
        // becomes "Untagged".
        plot->gameObject().tag = *c.tag ? c.tag : "Untagged";
        plot->isLotus = c.lotus;
        w.services.prefs->SetInt("Money", 50);
        w.services.prefs->SetInt("LotusLeaf", 50);
        w.services.prefs->SetInt("Start1", c.start1);
        w.services.prefs->SetInt("EnemyTutorial", c.enemyTutorial);
        w.Begin();
        w.StandOn(*plot);
        w.Advance(0.5f);
        EXPECT_EQ(plot->payedCoins > 0, c.pays);
    }
}

TEST(PurchasePlot, APlotTakesTheNextLabelAndShowsReceivedSlashPriceAboveItself) {
    IslandWorld w;
    ShopPlane& a = w.AddGroundPlot(0, 25, {1, 0, 1});
    ShopPlane& b = w.AddGroundPlot(1, 40, {2, 0.5f, 1});
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(game::GamePlay::textIndex, 2);
    // Labels are handed out in the order the plots start: the first plot takes group 0, the second
    // group 1, and textIndex then points at the next free one.
    EXPECT_EQ(a.amountText->transform().parent(), &w.labels->transform().GetChild(0));
    EXPECT_EQ(b.amountText->transform().parent(), &w.labels->transform().GetChild(1));
    EXPECT_TRUE(w.labels->transform().GetChild(1).gameObject().activeSelf());
    EXPECT_FALSE(w.labels->transform().GetChild(2).gameObject().activeSelf());
    EXPECT_EQ(w.Label(a), "0/25");
    EXPECT_EQ(w.Label(b), "0/40");
    // The label sits 0.01 above its plot: 0.5 + 0.01 gives 0.51.
    Vector3 at = w.labels->transform().GetChild(1).position();
    EXPECT_NEAR(glm::distance(at, Vector3(2, 0.51f, 1)), 0, 1e-5f);
}

TEST(PurchasePlot, PairedLabelsPutLotusLowestAndWoodBelowCoins) {
    struct Case {
        bool wood, lotus, neighbourWood, neighbourLotus;
        float y;
    };
    // A row gives the plot's own resource, then its neighbour's. Coins go up 0.05 and lotus down
    // 0.05 in all their rows; wood goes down next to coins and up next to lotus.
    const Case cases[] = {
        {false, false, true, false, 0.05f},  {true, false, false, false, -0.05f},
        {true, false, false, true, 0.05f},   {false, true, true, false, -0.05f},
        {false, true, false, false, -0.05f}, {false, false, false, true, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wood << c.lotus << " next to " << c.neighbourWood << c.neighbourLotus);
        IslandWorld w;
        ShopPlane& self = w.AddGroundPlot(0, 10, {1, 0, 1});
        ShopPlane& other = w.AddGroundPlot(1, 10, {2, 0, 1});
        self.isWood = c.wood;
        self.isLotus = c.lotus;
        self.valueImage = "resource";
        other.isWood = c.neighbourWood;
        other.isLotus = c.neighbourLotus;
        // Linked in one direction, so just self moves; the other plot has no neighbour and its
        // label stays at 0.
        self.neighbour = other;
        w.Begin();
        w.Frames(1);
        engine::Transform& group = w.labels->transform().GetChild(0);
        EXPECT_FLOAT_EQ(group.GetChild(0).localPosition.y, c.y);
        EXPECT_FLOAT_EQ(group.GetChild(1).localPosition.y, c.y);
        // valueImage counts for wood and lotus; a coin plot shows the coin sprite even though the
        // field is set.
        EXPECT_EQ(group.GetChild(1).gameObject().GetComponent<engine::Image>()->sprite,
                  c.wood || c.lotus ? "resource" : "coin");
        // A plot without a neighbour keeps the scene's layout.
        EXPECT_FLOAT_EQ(w.labels->transform().GetChild(1).GetChild(0).localPosition.y, 0);
    }
}

TEST(PurchasePlot, BoostPlotSetUpFollowsTheTwoBoostKeys) {
    struct Case {
        int trail, free;
        int price;
        bool labelShown, boosterShown;
        const char* label;
    };
    // BoostTrail 1 gives a price of 50 whatever FreeBoost holds. With BoostTrail 0 the price is 0,
    // and FreeBoost decides whether the label and the booster are shown at all; the text reads
    // "Free" even while hidden.
    const Case cases[] = {
        {1, 0, 50, true, true, "0/50"},  {1, 1, 50, true, true, "0/50"}, {0, 1, 0, true, true, "Free"},
        {0, 0, 0, false, false, "Free"}, {2, 0, 35, true, true, "0/35"},  // any other stored value leaves the
                                                                          // scene price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BoostTrail " << c.trail << " FreeBoost " << c.free);
        IslandWorld w;
        ShopPlane& plot = w.AddPlot(*w.groundPlots, ShopPlane::Boost, 35, kPlotAt, "Boost");
        w.services.prefs->SetInt("BoostTrail", c.trail);
        w.services.prefs->SetInt("FreeBoost", c.free);
        w.Begin();
        w.Frames(1);
        EXPECT_EQ(plot.price, c.price);
        EXPECT_EQ(plot.LabelGroup()->activeSelf(), c.labelShown);
        EXPECT_EQ(w.booster->activeSelf(), c.boosterShown);
        EXPECT_EQ(w.Label(plot), c.label);
    }
}

TEST(PurchasePlot, AFreeBoostPlotStartsTheBoostAtOnceAndCostsFiftyAfterwards) {
    IslandWorld w;
    ShopPlane& plot = w.AddPlot(*w.groundPlots, ShopPlane::Boost, 35, kPlotAt, "Boost");
    w.Begin();
    w.Frames(1);
    w.StandOn(plot);
    w.Frames(3);
    EXPECT_EQ(plot.price, 50);
    EXPECT_EQ(PlayerPrefs::GetInt("BoostTrail"), 1);
    // No Money is stored in this test, so 10 is the purse that an empty store starts with, and the
    // free boost takes nothing from it.
    EXPECT_EQ(UIManager::moneyAmount, 10);
    EXPECT_EQ(w.Pulses(), 1);
    w.Advance(0.5f);
    EXPECT_TRUE(w.motion->boost);
}

TEST(PurchasePlot, WorkerBeePriceGrowsWithTheQueenAndHerBees) {
    struct Case {
        int queen, bees, price;
    };
    // All four rows fit 5 + 25 * queen + 5 * bees: queen 2 with 3 bees gives 5 + 50 + 15 = 70.
    const Case cases[] = {{0, 0, 5}, {1, 2, 40}, {2, 3, 70}, {6, 1, 160}};
    for (const Case& c : cases) {
        IslandWorld w;
        ShopPlane& plot = w.AddPlot(w.queens->transform().GetChild(c.queen).gameObject(),
                                    ShopPlane::WorkerBee, 999, kPlotAt);
        w.services.prefs->SetInt("Bee" + std::to_string(c.queen), c.bees);
        w.Begin();
        w.Frames(1);
        EXPECT_EQ(plot.price, c.price) << "queen " << c.queen << " with " << c.bees;
        EXPECT_EQ(w.Label(plot), "0/" + std::to_string(c.price));
    }
}

TEST(PurchasePlot, AQueenWithTheMostWorkerBeesSheKeepsTakesNoMorePayment) {
    for (int bees : {game::GamePlay::kMostBeesPerQueen - 1, game::GamePlay::kMostBeesPerQueen}) {
        SCOPED_TRACE(bees);
        IslandWorld w;
        ShopPlane& plot =
            w.AddPlot(w.queens->transform().GetChild(1).gameObject(), ShopPlane::WorkerBee, 999, kPlotAt);
        w.services.prefs->SetInt("Bee1", bees);
        w.services.prefs->SetInt("Start1", 1);
        w.services.prefs->SetInt("Money", 500);
        w.Begin();
        w.Frames(1);
        w.StandOn(plot);
        w.Advance(1);
        bool full = bees == game::GamePlay::kMostBeesPerQueen;
        EXPECT_EQ(plot.payedCoins > 0, !full);
        EXPECT_EQ(UIManager::moneyAmount == 500, full);
    }
}

// ---- Pairs and gates ----

namespace {

// Gate 0 as a pair: a coin plot under "OpenLevels" and a wood plot, tagged "3", under the cover
// of world 0.
struct Pair {
    ShopPlane* coins;
    ShopPlane* wood;
};

// Call it before Begin, so that both links are in place when the plots start. The returned
// pointers refer to plots that live in w and must not outlive it.
Pair AddPairedGate(IslandWorld& w) {
    ShopPlane& coins = w.AddPlot(*w.openLevels, ShopPlane::WorldGate, 5, {1, 0, 1}, "Gate0");
    // This half sits under the cover it helps to remove and vanishes with it, hence the later
    // check of activeInHierarchy.
    ShopPlane& wood = w.AddPlot(w.covers->transform().GetChild(0).gameObject(), ShopPlane::WorldGate, 4,
                                {3, 0, 1}, "Gate0b");
    wood.isWood = true;
    wood.gameObject().tag = "3";
    coins.neighbour = wood;
    wood.neighbour = coins;
    return {&coins, &wood};
}

struct PairedGate {
    PairedGate() : pair(AddPairedGate(w)), coins(pair.coins), wood(pair.wood) {
        w.AddPatch({1, 0, 8}, 4);
        w.services.prefs->SetInt("Start1", 1);
        w.services.prefs->SetInt("Money", 50);
        w.services.prefs->SetInt("Wood", 50);
        w.Begin();
        w.Frames(1);
    }
    // The order of these members matters: pair is built from w, and coins and wood are copied from
    // pair.
    IslandWorld w;
    Pair pair;
    ShopPlane* coins;
    ShopPlane* wood;
};

}  // namespace

TEST(PurchasePlot, APairOpensOnlyWhenBothPlotsArePaidInFull) {
    PairedGate g;
    g.w.StandOn(*g.coins);
    g.w.Advance(1.5f);
    EXPECT_EQ(g.coins->payedCoins, 5);
    EXPECT_TRUE(g.coins->completed);
    EXPECT_EQ(UIManager::moneyAmount, 45) << "a completed plot takes nothing more";
    EXPECT_EQ(g.w.Label(*g.coins), "5/5");
    // The paid amount stays stored while the other half is open, unlike a single plot, whose key
    // returns to 0 once it is bought. That is what a restart reads back.
    EXPECT_EQ(PlayerPrefs::GetInt("PayedCoins0"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Wall0"), 0);
    EXPECT_TRUE(g.w.covers->transform().GetChild(0).gameObject().activeSelf());

    g.w.StandOn(*g.wood);
    g.w.Advance(1.5f);
    EXPECT_EQ(UIManager::woodAmount, 46);
    EXPECT_EQ(PlayerPrefs::GetInt("Wall0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("World"), 1);
    EXPECT_FALSE(g.coins->gameObject().activeSelf());
    EXPECT_FALSE(g.coins->LabelGroup()->activeSelf());
    EXPECT_FALSE(g.wood->gameObject().activeInHierarchy());
    EXPECT_FALSE(g.wood->LabelGroup()->activeSelf());
    // The paired plot keys its payment by its parent's position.
    EXPECT_EQ(PlayerPrefs::GetInt("PayedCoins20"), 0);
}

TEST(PurchasePlot, AFullyPaidHalfOfAPairStillWaitsAfterARestart) {
    PairedGate g;
    g.w.StandOn(*g.coins);
    g.w.Advance(1.5f);
    IslandWorld again;
    auto [coins, wood] = AddPairedGate(again);
    // Copied before Begin, so the new plots start from it. The 5 stored for a price of 5 marks the
    // coin half completed, but without Wall0 the gate stays closed.
    g.w.CopyStoreTo(again);
    again.Begin();
    again.Frames(1);
    EXPECT_TRUE(coins->completed);
    EXPECT_EQ(again.Label(*coins), "5/5");
    EXPECT_FALSE(wood->completed);
    EXPECT_EQ(again.Label(*wood), "0/4");
}

TEST(PurchasePlot, AGateShowsWhatWasPaidBeforeARestartAndNeedsOnlyTheRest) {
    IslandWorld w;
    ShopPlane& gate = w.AddPlot(*w.openLevels, ShopPlane::WorldGate, 30, kPlotAt, "Gate0");
    w.services.prefs->SetInt("PayedCoins0", 12);
    w.services.prefs->SetInt("Start1", 1);
    w.services.prefs->SetInt("Money", 100);
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(w.Label(gate), "12/30");
    EXPECT_EQ(gate.payedCoins, 12);
    w.StandOn(gate);
    w.Advance(2);
    // 12 units are already in, so 18 are taken: 100 - 18 = 82. The steps 1 to 5 pay 15, and the
    // sixth pays the last 3.
    EXPECT_EQ(UIManager::moneyAmount, 82);
    EXPECT_EQ(PlayerPrefs::GetInt("Wall0"), 1);
}
