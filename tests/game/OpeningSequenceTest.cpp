// What each fully paid plot opens, when, and which keys it writes.
#include <gtest/gtest.h>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/PublisherSdk.h"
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

// Stands on the plot until its price is paid; the purchase completes in the last frame run.
void PayInFull(IslandWorld& w, ShopPlane& plot) {
    // Taken before the first coin moves, because the price may change once the purchase completes;
    // a worker-bee plot raises its own.
    int target = UIManager::moneyAmount - plot.price;
    w.StandOn(plot);
    // Runs single frames so that the caller's timing starts in the frame of the last coin. The
    // limit makes a plot that takes no coins fail the check below instead of looping for ever.
    // That check ends only this helper, not the calling test.
    for (int f = 0; f < 600 && UIManager::moneyAmount > target; ++f) w.Frames(1);
    ASSERT_EQ(UIManager::moneyAmount, target);
}

struct PlotIsland {
    explicit PlotIsland(int money = 100) { w.services.prefs->SetInt("Money", money); }
    void Begin(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Frames(1);
    }
    IslandWorld w;
};

}  // namespace

TEST(OpeningSequence, AGroundOpensHalfASecondAfterItIsPaidAndRewardsByHowManyCameBefore) {
    struct Case {
        int before;                  // grounds bought earlier
        bool money, upgrade, boost;  // revealed by this purchase
    };
    const Case cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::vector<std::pair<int, std::string>> stages;
        PlotIsland i;
        game::PublisherSdk::clearStage = [&](int n, const std::string& name) {
            stages.emplace_back(n, name);
        };
        i.w.AddPatch({3, 0, 6}, 4).SetActive(false);
        ShopPlane& plot = i.w.AddGroundPlot(0, 5, kPlotAt, "1");
        i.Begin({{"OpenedGrounds", c.before}});
        PayInFull(i.w, plot);
        i.w.Advance(0.45f);
        EXPECT_EQ(PlayerPrefs::GetInt("Ground0"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Start1"), 0);
        EXPECT_TRUE(plot.gameObject().activeSelf());
        i.w.Advance(0.1f);
        EXPECT_EQ(PlayerPrefs::GetInt("Ground0"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Start1"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("OpenedGrounds"), c.before + 1);
        ASSERT_EQ(stages.size(), 1u);
        EXPECT_EQ(stages[0], std::make_pair(c.before + 2, std::string("Stage")));
        EXPECT_EQ(i.w.SoundsPlayed(2), 1);
        EXPECT_FALSE(plot.gameObject().activeSelf());
        EXPECT_FALSE(plot.LabelGroup()->activeSelf());
        GameObject& ground = ChildOf(i.w.flowers, 0);
        EXPECT_TRUE(ground.activeSelf());
        // Offers and the upgrade button earned by earlier grounds were shown at launch already.
        EXPECT_EQ(i.w.rewards->addMoneyButton->gameObject().activeSelf(), c.money || c.before > 0);
        EXPECT_EQ(i.w.ui->upgradeButton->activeSelf(), c.upgrade || c.before >= 2);
        EXPECT_EQ(i.w.rewards->boostButton->gameObject().activeSelf(), c.boost || c.before > 2);
        if (c.upgrade) {
            auto* image = i.w.ui->upgradeButton->GetComponent<engine::Image>();
            EXPECT_LT(image->color.a, 0.5f) << "fades in";
            i.w.Advance(0.5f);
            EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        }
        // The flowers grow in and are offered 2.2 s later.
        i.w.Advance(2.3f);
        EXPECT_TRUE(ground.GetComponent<game::FlowerScript>()->isAvailable);
    }
}

TEST(OpeningSequence, BuyingTheLotusGroundGrowsTheLotusGrass) {
    PlotIsland i;
    for (int k = 0; k < 5; ++k) i.w.AddPatch({static_cast<float>(k), 0, 8}, 4).SetActive(false);
    ShopPlane& plot = i.w.AddGroundPlot(4, 5, kPlotAt);
    i.Begin({{"Start1", 1}});
    PayInFull(i.w, plot);
    i.w.Advance(0.55f);
    EXPECT_TRUE(i.w.grass->activeSelf());
    EXPECT_LT(i.w.grass->transform().GetChild(0).localScale.x, 0.1f);
    i.w.Advance(2);
    EXPECT_FLOAT_EQ(i.w.grass->transform().GetChild(99).localScale.x, 1.0f);
}

TEST(OpeningSequence, AHiveGrowsInWithItsQueenPlotAndBecomesAHome) {
    PlotIsland i;
    GameObject& hive = ChildOf(i.w.hives, 1);
    hive.SetActive(false);
    ChildOf(i.w.hivePlotGroups, 1).SetActive(true);
    ShopPlane& plot = i.w.AddPlot(ChildOf(i.w.hivePlotGroups, 1), ShopPlane::Hive, 5, kPlotAt);
    i.Begin({{"Start1", 1}});
    PayInFull(i.w, plot);
    i.w.Advance(0.45f);
    EXPECT_FALSE(hive.activeSelf());
    i.w.Advance(0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Beehive1"), 1);
    EXPECT_TRUE(hive.activeSelf());
    EXPECT_LT(hive.transform().localScale.x, 0.9f);
    ASSERT_FALSE(i.w.game->homes.empty());
    EXPECT_EQ(i.w.game->homes.back().get(), &hive);
    EXPECT_TRUE(ChildOf(i.w.queenPlots, 1).activeSelf());
    EXPECT_FALSE(plot.gameObject().activeSelf());
    i.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(hive.transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(ChildOf(i.w.queenPlots, 1).transform().localScale.x, 1.0f);
}

TEST(OpeningSequence, AQueenShowsHerNestAndBodyAndHerGeneralPlot) {
    PlotIsland i;
    GameObject& queen = ChildOf(i.w.queens, 1);
    queen.SetActive(false);
    GameObject& plotObject = ChildOf(i.w.queenPlots, 1);
    plotObject.SetActive(true);
    plotObject.transform().SetPosition(kPlotAt);
    ShopPlane& plot = i.w.MakePlot(plotObject, ShopPlane::Queen, 5);
    i.Begin({{"Start1", 1}});
    PayInFull(i.w, plot);
    i.w.Advance(0.55f);
    EXPECT_EQ(PlayerPrefs::GetInt("Queen1"), 1);
    EXPECT_TRUE(queen.activeSelf());
    EXPECT_TRUE(ChildOf(i.w.generalPlots, 1).activeSelf());
    EXPECT_FALSE(plotObject.activeSelf());
    i.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(queen.transform().GetChild(2).localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(queen.transform().GetChild(1).localScale.x, 0.3f);
}

TEST(OpeningSequence, AGeneralHidesItsFurtherPlotsLabelUntilItHasGrownThenShowsItInPlace) {
    PlotIsland i;
    GameObject& general = ChildOf(i.w.generals, 1);
    general.transform().SetPosition({6, 0, 6});
    ShopPlane& further = i.w.AddPlot(general, ShopPlane::Fighter, 40, {6.5f, 0, 6});
    GameObject& plotObject = ChildOf(i.w.generalPlots, 1);
    plotObject.SetActive(true);
    plotObject.transform().SetPosition(kPlotAt);
    ShopPlane& plot = i.w.MakePlot(plotObject, ShopPlane::General, 5);
    i.Begin({{"Start1", 1}});
    PayInFull(i.w, plot);
    EXPECT_FALSE(plot.LabelGroup()->activeSelf()) << "the label hides at once";
    i.w.Advance(0.5f);
    // The frame the general appears in: its plot has not set itself up yet.
    while (!general.activeSelf()) i.w.Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("General1"), 1);
    EXPECT_FLOAT_EQ(general.transform().localScale.x, 0);
    EXPECT_FALSE(further.amountText);
    // Next frame: the plot sets itself up (showing its label), then the sequence hides that label.
    i.w.Frames(1);
    ASSERT_TRUE(further.amountText);
    EXPECT_FALSE(further.LabelGroup()->activeSelf());
    EXPECT_EQ(i.w.Label(further), "0/40");
    i.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(general.transform().localScale.x, 1.0f);
    EXPECT_TRUE(further.LabelGroup()->activeSelf());
    EXPECT_NEAR(glm::distance(further.LabelGroup()->transform().position(), Vector3(6.5f, 0.01f, 6)), 0,
                1e-4f);
    EXPECT_FALSE(plotObject.activeSelf());
}

TEST(OpeningSequence, AFighterPlotReplacesItsSlotWithAFighterBeeAfterASecond) {
    PlotIsland i;
    GameObject& slot = ChildOf(i.w.generals, 1);
    slot.SetActive(true);
    slot.transform().SetPosition(kPlotAt);
    ShopPlane& plot = i.w.AddPlot(slot, ShopPlane::Fighter, 5, kPlotAt);
    i.Begin({{"Start1", 1}, {"EnemyTutorial", 1}});
    PayInFull(i.w, plot);
    i.w.Advance(0.95f);
    EXPECT_EQ(PlayerPrefs::GetInt("Fighter1"), 0);
    EXPECT_TRUE(slot.activeSelf());
    EXPECT_LT(slot.transform().localScale.x, 0.5f) << "the slot shrinks away";
    i.w.Advance(0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Fighter1"), 1);
    EXPECT_FALSE(slot.activeSelf());
    ASSERT_EQ(i.w.fighters->transform().childCount(), 1);
    GameObject& fighter = ChildOf(i.w.fighters, 0);
    EXPECT_EQ(fighter.GetComponent<game::FighterBee>()->id, 1);
    EXPECT_NEAR(glm::distance(fighter.transform().position(), kPlotAt), 0, 1e-5f);
    i.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(fighter.transform().localScale.x, 0.25f);
}

TEST(OpeningSequence, OpeningWorldOneShowsItsGroundsRemovesItsWallsAndCountsTheWorld) {
    PlotIsland i;
    for (int k = 0; k < 8; ++k) i.w.AddPatch({static_cast<float>(k), 0, 8}, 2).SetActive(false);
    std::vector<ShopPlane*> grounds;
    for (int n = 4; n < 8; ++n) {
        grounds.push_back(&i.w.AddGroundPlot(n, 20, {static_cast<float>(n), 0, -3}));
        grounds.back()->gameObject().SetActive(false);
    }
    ShopPlane& gate = i.w.AddPlot(*i.w.openLevels, ShopPlane::WorldGate, 5, kPlotAt, "Gate0");
    i.Begin({{"Start1", 1}});
    PayInFull(i.w, gate);
    auto* animator = i.w.player->transform().GetChild(0).gameObject().GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsTriggerSet("Happy"));
    EXPECT_EQ(i.w.SoundsPlayed(5), 1);
    for (GameObject* group : {i.w.hivePlotGroups, i.w.worldShops, i.w.bridges})
        EXPECT_TRUE(ChildOf(group, 0).activeSelf());
    i.w.Advance(0.45f);
    EXPECT_EQ(PlayerPrefs::GetInt("Wall0"), 0);
    EXPECT_LT(ChildOf(i.w.covers, 0).transform().localScale.x, 0.2f);
    EXPECT_NEAR(i.w.walls[1]->transform().localPosition.z, -0.2f, 0.02f);
    i.w.Advance(0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Wall0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("World"), 1);
    EXPECT_FALSE(ChildOf(i.w.covers, 0).activeSelf());
    EXPECT_TRUE(i.w.game->trees->GetChild(1).gameObject().activeSelf()) << "world 1 is shown";
    EXPECT_TRUE(ChildOf(i.w.hivePlotGroups, 1).activeSelf());
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(grounds[static_cast<size_t>(k)]->gameObject().activeSelf());
        EXPECT_TRUE(ChildOf(i.w.flowers, 4 + k).GetComponent<game::FlowerScript>()->isAvailable);
    }
    EXPECT_FALSE(i.w.walls[1]->activeSelf());
    EXPECT_TRUE(i.w.walls[0]->activeSelf()) << "wall 0 sinks first";
    EXPECT_FALSE(gate.gameObject().activeSelf());
    EXPECT_FALSE(gate.LabelGroup()->activeSelf());
    i.w.Advance(0.55f);
    EXPECT_FALSE(i.w.walls[0]->activeSelf());
    EXPECT_NEAR(i.w.walls[0]->transform().localPosition.y, -0.3f, 1e-4f);
    EXPECT_TRUE(i.w.walls[2]->activeSelf());
    // The new grounds take coins now.
    i.w.StandOn(*grounds[0]);
    i.w.Advance(0.3f);
    EXPECT_LT(UIManager::moneyAmount, 95);
}

TEST(OpeningSequence, AWorkerBeeArrivesAfterEightTenthsAndTheNextOneCostsMore) {
    PlotIsland i;
    ShopPlane& plot = i.w.AddPlot(ChildOf(i.w.queens, 0), ShopPlane::WorkerBee, 0, kPlotAt);
    i.Begin({{"Start1", 1}});
    EXPECT_EQ(plot.price, 5);
    PayInFull(i.w, plot);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalBee"), 1);
    i.w.Advance(0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("Bee0"), 0);
    EXPECT_TRUE(i.w.game->bees.empty());
    i.w.Advance(0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Bee0"), 1);
    ASSERT_EQ(i.w.game->bees.size(), 1u);
    EXPECT_EQ(i.w.game->bees[0]->transform().parent(),
              &i.w.queens->transform().GetChild(0).GetChild(2).GetChild(0));
    EXPECT_EQ(plot.price, 10);
    EXPECT_EQ(i.w.Label(plot), "0/10");
    EXPECT_TRUE(plot.gameObject().activeSelf());
    // Standing on after the purchase buys nothing more until the player steps off and back on.
    i.w.Advance(1);
    EXPECT_EQ(plot.payedCoins, 0);
    i.w.Leave();
    i.w.Frames(3);
    PayInFull(i.w, plot);
    i.w.Advance(0.9f);
    EXPECT_EQ(PlayerPrefs::GetInt("Bee0"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalBee"), 2);
    EXPECT_EQ(plot.price, 15);
}

TEST(OpeningSequence, ABoostCountsDownOnItsLabelAndKeepsThePlotShutUntilItEnds) {
    PlotIsland i(200);
    ShopPlane& plot = i.w.AddPlot(*i.w.groundPlots, ShopPlane::Boost, 0, kPlotAt, "Boost");
    i.Begin({{"Start1", 1}, {"BoostTrail", 1}});
    ASSERT_EQ(plot.price, 50);
    PayInFull(i.w, plot);
    auto* box = plot.gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("BoostTrail"), 1);
    i.w.Advance(0.55f);
    EXPECT_TRUE(i.w.motion->boost);
    EXPECT_EQ(i.w.Label(plot), "05:00");
    i.w.Advance(1);
    EXPECT_EQ(i.w.Label(plot), "04:59");
    i.w.Advance(298);
    EXPECT_EQ(i.w.Label(plot), "00:01");
    EXPECT_EQ(UIManager::moneyAmount, 150) << "standing on it during the boost pays nothing";
    EXPECT_FALSE(box->enabled());
    i.w.Advance(1);
    EXPECT_EQ(i.w.Label(plot), "0/50");
    EXPECT_TRUE(box->enabled());
    i.w.Advance(1);
    EXPECT_LT(UIManager::moneyAmount, 150) << "the plot takes coins again";
}
