// Player and worker upgrades: prices, effects (also during a boost), stored levels, the rewarded
// path, and the boost itself.
#include <gtest/gtest.h>

#include <functional>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PublisherSdk.h"
#include "game/hive/BeeController.h"
#include "game/monetised/EnergyController.h"

using engine::PlayerPrefs;
using game::PublisherSdk;
using game::UIManager;
using game_tests::IslandWorld;

namespace {

// Buys upgrades and boosts in a running island world and checks what they cost, change and store.
// The helper writes the given keys into the preferences before Begin, so the world starts as if
// from an earlier save, and then runs one frame. Player purchases go through the motion controller
// and worker purchases through the game object that also holds the bees. Both pay from
// UIManager::moneyAmount or, when coins are short, go through the PublisherSdk hooks. Results are
// read back from the controllers' fields, the stored levels and the coin count.
struct Shop {
    explicit Shop(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Frames(1);
    }
    game::PlayerMotionController& player() { return *w.motion; }
    IslandWorld w;
};

}  // namespace

TEST(Upgrades, AFreshGameSellsEveryUpgradeForTwentyFiveAndThePriceDoublesPerLevel) {
    Shop s({{"Money", 1000}});
    auto& p = s.player();
    EXPECT_EQ(p.speedPrice, 25);
    EXPECT_EQ(p.capacityPrice, 25);
    EXPECT_EQ(p.powerPrice, 25);
    EXPECT_EQ(p.attackPrice, 25);
    p.UpgradeSpeed();
    EXPECT_FLOAT_EQ(p.playerSpeed, 0.9f);
    EXPECT_EQ(p.speedLevel, 2);
    EXPECT_EQ(p.speedPrice, 50);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSpeed"), 2);
    EXPECT_EQ(UIManager::moneyAmount, 975);
    // The list holds the price after each purchase, not the price paid: buying at 25, 50 and 100
    // leaves 50, 100 and 200, so 175 coins go and 800 of the 975 remain.
    for (int next : {50, 100, 200}) {
        p.UpgradeCapacity();
        EXPECT_EQ(p.capacityPrice, next);
    }
    EXPECT_EQ(UIManager::moneyAmount, 975 - 25 - 50 - 100);
    // The panel shows the new levels and prices, and its buttons were refreshed with a click.
    EXPECT_EQ(s.w.ui->playerLevels->GetChild(2).gameObject().GetComponent<engine::Text>()->text, "LVL 2");
    // The two panels are ordered differently. Only speed is at level 2, so child 2 of the levels
    // is speed, while only capacity costs 200, so child 0 of the upgrades is capacity.
    EXPECT_EQ(s.w.ui->playerUpgrades->GetChild(0).GetChild(1).gameObject().GetComponent<engine::Text>()->text,
              "200");
    EXPECT_EQ(p.capacityLevel, 4);
    // Capacity starts at 3 and gains one per level, so three purchases give level 4 and capacity
    // 6.
    EXPECT_EQ(p.capacity, 6);
    // One click for each purchase: one of speed and three of capacity.
    EXPECT_EQ(s.w.SoundsPlayed(0), 4);
}

TEST(Upgrades, EachUpgradeHasItsEffectAndStoredLevel) {
    struct Case {
        const char* name;
        std::function<void(Shop&)> buy;
        std::function<float(Shop&)> value;
        float before, after;
        const char* key;
    };
    auto bee = [](Shop& s) -> game::BeeController& {
        return *s.w.game->bees[0]->GetComponent<game::BeeController>();
    };
    const Case cases[] = {
        {"player speed", [](Shop& s) { s.player().UpgradeSpeed(); },
         [](Shop& s) { return s.player().playerSpeed; }, 0.8f, 0.9f, "PlayerSpeed"},
        {"player capacity", [](Shop& s) { s.player().UpgradeCapacity(); },
         [](Shop& s) { return float(s.player().capacity); }, 3, 4, "PlayerCapacity"},
        {"player power", [](Shop& s) { s.player().UpgradePower(); }, [](Shop& s) { return s.player().power; },
         1.0f, 1.2f, "PlayerPower"},
        {"player attack", [](Shop& s) { s.player().UpgradeAttack(); },
         [](Shop& s) { return float(s.player().attackLevel); }, 1, 2, "PlayerAttack"},
        {"worker speed", [](Shop& s) { s.w.game->UpgradeSpeed(); }, [&](Shop& s) { return bee(s).speed; },
         0.7f, 0.8f, "PlayerSpeed1"},
        {"worker capacity", [](Shop& s) { s.w.game->UpgradeCapacity(); },
         [&](Shop& s) { return float(bee(s).capacity); }, 1, 2, "PlayerCapacity1"},
        {"worker power", [](Shop& s) { s.w.game->UpgradePower(); },
         [&](Shop& s) { return bee(s).collectSpeed; }, 0.7f, 0.9f, "PlayerPower1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the price in coins is enough.
        Shop s({{"Money", 25}});
        s.w.game->AddBee(0);
        s.w.Frames(1);
        EXPECT_NEAR(c.value(s), c.before, 1e-5f);
        s.w.RecordCommits();
        c.buy(s);
        EXPECT_NEAR(c.value(s), c.after, 1e-5f);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 2);
        EXPECT_EQ(UIManager::moneyAmount, 0);
        // The coins and the level are stored together: a kill at any moment keeps both or neither.
        for (const auto& stored : s.w.CrashStates()) {
            int level = stored.count(c.key) ? stored.at(c.key) : 1;
            EXPECT_EQ(level, stored.at("Money") == 0 ? 2 : 1) << "Money " << stored.at("Money");
        }
        // Without coins and without an ad nothing happens.
        c.buy(s);
        EXPECT_NEAR(c.value(s), c.after, 1e-5f);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 2);
    }
}

TEST(Upgrades, BoughtDuringABoostTheyLeaveTheSameValuesWhenItEnds) {
    Shop s({{"Money", 1000}});
    auto& p = s.player();
    p.Boost();
    // A boost multiplies speed by 1.3 and doubles capacity and power: 0.8 becomes 1.04, 3 becomes
    // 6 and 1.0 becomes 2.0.
    EXPECT_NEAR(p.playerSpeed, 1.04f, 1e-5f);
    EXPECT_EQ(p.capacity, 6);
    EXPECT_NEAR(p.power, 2.0f, 1e-5f);
    p.UpgradeSpeed();
    p.UpgradeCapacity();
    p.UpgradePower();
    // Each step is scaled by the boost as well: 0.9 * 1.3 = 1.17, 4 * 2 = 8 and 1.2 * 2 = 2.4.
    // Adding the plain step would give capacity 7, which no longer halves to the upgraded 4 when
    // the boost ends.
    EXPECT_NEAR(p.playerSpeed, 1.17f, 1e-5f);
    EXPECT_EQ(p.capacity, 8);
    EXPECT_NEAR(p.power, 2.4f, 1e-5f);
    s.w.Advance(60.1f);
    EXPECT_FALSE(p.boost);
    EXPECT_NEAR(p.playerSpeed, 0.9f, 1e-5f);
    EXPECT_EQ(p.capacity, 4);
    EXPECT_NEAR(p.power, 1.2f, 1e-5f);
}

TEST(Upgrades, AWorkerUpgradeChangesEveryBeeAndLaterBeesStartFromTheLevel) {
    Shop s({{"Money", 1000}});
    s.w.game->AddBee(0);
    s.w.game->AddBee(1);
    s.w.Frames(1);
    s.w.game->UpgradePower();
    for (auto& b : s.w.game->bees)
        EXPECT_NEAR(b->GetComponent<game::BeeController>()->collectSpeed, 0.9f, 1e-5f);
    s.w.game->AddBee(0);
    s.w.Frames(1);
    // The two paths use different steps: bees present at the purchase went from 0.7 to 0.9, while
    // one added at level 2 starts at 0.8.
    EXPECT_NEAR(s.w.game->bees.back()->GetComponent<game::BeeController>()->collectSpeed, 0.8f, 1e-5f);
    // One purchase was made, so the price doubled once however many bees it changed.
    EXPECT_EQ(s.w.game->powerPrice, 50);
}

TEST(Upgrades, WithoutCoinsARewardedAdBuysTheUpgradeAndOnlyTheWorkersRestartTheAdBreakMeter) {
    Shop s({{"Money", 5}});
    engine::GameObject& bar = s.w.Create("Bar", &s.w.hud->transform());
    auto& rect = bar.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({300, 20});
    auto& meter = s.w.Create("Meter").AddComponent<game::EnergyController>();
    meter.fillRect = rect;
    meter.Awake();
    meter.ResetFill();
    s.w.Advance(30);
    float shrunk = rect.sizeDelta.x;
    ASSERT_LT(shrunk, 290.0f);

    // A rewarded ad is ready and, when shown, is watched to the end.
    int shownBefore = 0;
    PublisherSdk::isRewardedReady = [] { return true; };
    PublisherSdk::showRewarded = [&](std::function<void()> reward) {
        ++shownBefore;
        reward();
    };
    s.player().UpgradeSpeed();
    EXPECT_EQ(shownBefore, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSpeed"), 2);
    EXPECT_EQ(UIManager::moneyAmount, 5) << "nothing paid";
    EXPECT_NEAR(rect.sizeDelta.x, shrunk, 0.5f) << "the player's path leaves the meter running";

    s.w.game->UpgradeCapacity();
    EXPECT_EQ(shownBefore, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCapacity1"), 2);
    EXPECT_EQ(s.w.game->capacityLevel, 2);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, 300) << "the worker's path restarts it";

    // An ad closed early gives nothing.
    PublisherSdk::showRewarded = [&](std::function<void()>) { ++shownBefore; };
    s.player().UpgradeAttack();
    EXPECT_EQ(shownBefore, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerAttack", 1), 1);
}

TEST(Boost, RaisesSpeedCapacityAndPowerForSixtySecondsWithTheCostume) {
    Shop s;
    auto& p = s.player();
    engine::GameObject& hat = s.w.Create("Hat", &s.w.player->transform());
    engine::GameObject& scarf = s.w.Create("Scarf", &s.w.player->transform());
    // The costume starts hidden, so finding it active later can only come from the boost.
    hat.SetActive(false);
    scarf.SetActive(false);
    p.hatBoost = hat;
    p.scarfBoost = scarf;
    p.Boost();
    EXPECT_TRUE(p.boost);
    EXPECT_TRUE(hat.activeSelf());
    EXPECT_TRUE(scarf.activeSelf());
    EXPECT_EQ(s.w.ui->timerText->text, "01:00");
    s.w.Advance(30);
    // A second boost doubles again; each ends 60 s after its own start, the first clears the flag.
    p.Boost();
    EXPECT_EQ(p.capacity, 12);
    // This is 60.1 s after the first boost began, with 29.9 s of the second left: capacity halves
    // from 12 to 6, and the hat goes although one boost still runs.
    s.w.Advance(30.1f);
    EXPECT_FALSE(p.boost);
    EXPECT_EQ(p.capacity, 6);
    EXPECT_FALSE(hat.activeSelf());
    // At 90.1 s the second boost has ended too, and undoing both factors must return exactly to
    // the unboosted 0.8, 3 and 1.0.
    s.w.Advance(30);
    EXPECT_NEAR(p.playerSpeed, 0.8f, 1e-5f);
    EXPECT_EQ(p.capacity, 3);
    EXPECT_NEAR(p.power, 1.0f, 1e-5f);
}

TEST(Boost, EndsOnTimeEvenWhileThePlayerIsHidden) {
    // The arena hides the player when it drops out; the boost must still run out.
    Shop s;
    auto& p = s.player();
    p.Boost();
    s.w.Advance(10);
    s.w.player->SetActive(false);
    // The boost's end at 60 s falls inside this hidden stretch, which runs from 10 s to 65 s. A
    // countdown running as a routine on the player would be cut off by the hiding.
    s.w.Advance(55);
    s.w.player->SetActive(true);
    // One frame is granted after the return, so the test accepts an end made either while hidden
    // or on reappearing.
    s.w.Frames(1);
    EXPECT_FALSE(p.boost);
    EXPECT_NEAR(p.playerSpeed, 0.8f, 1e-5f);
    EXPECT_EQ(p.capacity, 3);
    EXPECT_NEAR(p.power, 1.0f, 1e-5f);
}
