// The bear trader: pacing, departure, the logs' flight, the walk and the wood owed across a quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameWorld.h"
#include "engine/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "game/bear/BearController.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Away from the origin, so the walker's world position differs from its local one.
const Vector3 kShop{5, 0, 0};

struct Bear {
    Bear(GameWorld& w, int coins, int slots = 10) : w(w) {
        w.services.prefs->SetInt("Money", coins);
        GameObject& shop = w.Create("Shop");
        shop.transform().SetPosition(kShop);
        walker = &w.Create("Bear", &shop.transform());
        GameObject& traderObject = w.Create("Trader", &walker->transform());
        trader = &traderObject.AddComponent<game::BearController>();
        trader->bearAnimator = traderObject.AddComponent<engine::Animator>();
        GameObject& honeys = w.Create("Honeys", &walker->transform());
        GameObject& logs = w.Create("Logs", &shop.transform());
        for (int k = 0; k < slots; ++k) {
            GameObject& honey = w.Create("Honey" + std::to_string(k), &honeys.transform());
            honey.transform().SetLocalPosition({0.1f * static_cast<float>(k), 0.4f, 0});
            honey.SetActive(false);
            trader->honeyTransforms.emplace_back(honey);
            GameObject& log = w.Create("Log" + std::to_string(k), &logs.transform());
            log.transform().SetLocalPosition({0.1f * static_cast<float>(k), 0, -0.5f});
            log.SetActive(false);
            trader->woodTransformsParent.emplace_back(log);
        }
        GameObject& exportPoint = w.Create("Export", &walker->transform());
        exportPoint.transform().SetLocalPosition({0, 0.3f, 0});
        trader->woodExportPosition = exportPoint.transform();
        player = &w.player->AddComponent<engine::SphereCollider>();
        w.PlacePlayer(kShop + Vector3(0, 0, -0.5f));
        w.Begin();
    }

    // Frames with the player in the trigger: the physics reports a stay in each.
    void Stay(int frames) {
        // The frame runs before the report, so the trader sees the frame count of the frame just
        // finished.
        for (int i = 0; i < frames; ++i) {
            w.Frames(1);
            trader->OnTriggerStay(*player);
        }
    }
    // Stay reports until the bear stops trading (or a frame limit).
    void TradeUntilDone() {
        // Reaching the limit of 400 frames ends the loop silently, so callers have to check the
        // result themselves.
        for (int i = 0; i < 400 && !trader->isMoving; ++i) Stay(1);
    }
    void Leave() { trader->OnTriggerExit(*player); }

    GameWorld& w;
    GameObject* walker = nullptr;
    game::BearController* trader = nullptr;
    engine::SphereCollider* player = nullptr;
};

}  // namespace

TEST(Bear, TradesOnlyInFramesWhoseCountIsAMultipleOfFour) {
    GameWorld w;
    Bear bear(w, 100);
    // Any twelve frames in a row hold exactly three multiples of four, so the totals below do not
    // depend on the starting count: 3 trades, and 100 - 3 = 97 coins.
    for (int i = 0; i < 12; ++i) {
        int before = bear.trader->indexOfHoney;
        bear.Stay(1);
        bool paced = engine::Time::frameCount % 4 == 0;
        EXPECT_EQ(bear.trader->indexOfHoney, before + (paced ? 1 : 0))
            << "frame " << engine::Time::frameCount;
    }
    EXPECT_EQ(bear.trader->indexOfHoney, 3);
    EXPECT_EQ(game::UIManager::moneyAmount, 97);
    EXPECT_TRUE(bear.trader->honeyTransforms[0]->activeSelf());
    EXPECT_TRUE(bear.trader->woodTransformsParent[2]->activeSelf());
}

TEST(Bear, LeavesWhenTheCoinsRunOutWhenTheLastSlotIsFilledOrWhenThePlayerWalksAway) {
    struct Case {
        const char* what;
        int coins, slots;
        bool leaveAfterOneTrade;
        int trades;
        float departureAfterLastTrade;  // seconds until it waves
    };
    // Each case runs into one limit while the others are still far off: 3 coins with 10 slots, 10
    // slots with 100 coins, and a player leaving after 1 trade with 99 coins left.
    for (Case c :
         {Case{"out of coins", 3, 10, false, 3, 0}, Case{"last slot filled", 100, 10, false, 10, 0.7f},
          Case{"player leaves", 100, 10, true, 1, 0}}) {
        SCOPED_TRACE(c.what);
        GameWorld w;
        Bear bear(w, c.coins, c.slots);
        if (c.leaveAfterOneTrade) {
            while (bear.trader->indexOfHoney == 0) bear.Stay(1);
            bear.Leave();
        } else {
            while (bear.trader->indexOfHoney < c.trades) bear.Stay(1);
        }
        if (c.departureAfterLastTrade > 0) {
            EXPECT_FALSE(bear.trader->isMoving) << "not before the last jar lands";
            // 0.7 s is 42 frames at 60 a second; two more give slack.
            bear.Stay(static_cast<int>(c.departureAfterLastTrade * 60) + 2);
        }
        EXPECT_TRUE(bear.trader->isMoving);
        EXPECT_TRUE(bear.trader->bearAnimator->IsTriggerSet("Wave"));
        // Sixty frames hold 15 trading frames, so a bear that went on trading would show up in the
        // index and the coins.
        bear.Stay(60);
        EXPECT_EQ(bear.trader->indexOfHoney, c.trades) << "no trade after the departure";
        EXPECT_EQ(game::UIManager::moneyAmount, c.coins - c.trades);
    }
}

TEST(Bear, APlayerWhoLeavesBeforeAnyTradeStartsNothing) {
    GameWorld w;
    Bear bear(w, 0);
    // Eight frames include two trading frames, so the chance to trade was there and the missing
    // coins prevented it.
    bear.Stay(8);
    bear.Leave();
    EXPECT_EQ(bear.trader->indexOfHoney, 0);
    EXPECT_FALSE(bear.trader->isMoving);
}

TEST(Bear, EachCoinGivesOneWoodWhenItsLogReachesThePlayer) {
    GameWorld w;
    Bear bear(w, 3);
    bear.TradeUntilDone();
    ASSERT_EQ(bear.trader->indexOfHoney, 3);
    EXPECT_EQ(game::UIManager::moneyAmount, 0);
    w.Advance(1.0f);  // the wave
    EXPECT_EQ(game::UIManager::woodAmount, 0);
    EXPECT_EQ(bear.trader->woodTransformsParent[0]->transform().parent(), &w.player->transform())
        << "the logs fly with the player";
    // 1.95 s after the last trade all three logs have landed. Landing credits the wood, plays
    // sound 1 and returns the log to its parent, hidden for the next round.
    w.Advance(0.95f);
    EXPECT_EQ(game::UIManager::woodAmount, 3);
    EXPECT_EQ(w.SoundsPlayed(1), 3);
    for (int k = 0; k < 3; ++k) {
        GameObject& log = *bear.trader->woodTransformsParent[static_cast<size_t>(k)];
        EXPECT_FALSE(log.activeSelf());
        EXPECT_EQ(log.transform().parent()->gameObject().name, "Logs") << "back in its slot";
    }
    // Wood already handed over must no longer be owed, or the next start would credit it twice.
    EXPECT_EQ(w.services.prefs->GetInt(game::UIManager::kOwedWoodKey, 0), 0);
}

TEST(Bear, WalksOffForTenSecondsIgnoringThePlayerAndComesBackReady) {
    GameWorld w;
    Bear bear(w, 3);
    bear.TradeUntilDone();
    // The additional frame lets the walk begin after the one-second wave.
    w.Advance(1.0f + GameWorld::kFrame);  // waved; now it walks
    EXPECT_TRUE(bear.trader->bearAnimator->GetBool("Move"));
    // With fresh coins in hand, an empty purse cannot be the reason why no trade happens.
    game::UIManager::DecreaseEnergy(-50);
    // 296 frames are just under 5 s, and the bear is then about 5 units out on the +x side.
    bear.Stay(60 * 5 - 4);
    EXPECT_NEAR(bear.walker->transform().position().x, kShop.x + 5, 0.05f);
    // After 592 frames, about 9.9 s, it is on the -x side of the shop and has a few frames left to
    // walk.
    bear.Stay(60 * 5 - 4);
    EXPECT_EQ(bear.trader->indexOfHoney, 3) << "no trade while away";
    EXPECT_LT(bear.walker->transform().position().x, kShop.x);
    EXPECT_FALSE(bear.trader->honeyTransforms[0]->activeSelf());
    int frames = 0;
    // The bound of 30 frames keeps a bear that does not return from hanging the test.
    while (bear.trader->isMoving && frames < 30) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 10) << "back 10 s after it set off";
    EXPECT_NEAR(bear.walker->transform().position().x, kShop.x, 1e-4f);
    EXPECT_FALSE(bear.trader->isMoving);
    EXPECT_FALSE(bear.trader->bearAnimator->GetBool("Move"));
    EXPECT_EQ(bear.trader->indexOfHoney, 0);
    // Two trading frames fall in any eight, so a ready bear reaches index 2.
    bear.Stay(8);
    EXPECT_EQ(bear.trader->indexOfHoney, 2) << "ready to trade again";
}

TEST(Bear, WithAWalkPathItWalksItOutAndBackInFiveSecondsEachWayFacingItsWay) {
    GameWorld w;
    Bear bear(w, 3);
    // An L-shaped way: 1 unit along -z, then 2 along +x; 3 units in 5 s.
    const std::vector<Vector3> way = {kShop + Vector3(0, 0, -1), kShop + Vector3(2, 0, -1)};
    for (size_t k = 0; k < way.size(); ++k) {
        GameObject& point = w.Create("Point" + std::to_string(k));
        point.transform().SetPosition(way[k]);
        bear.trader->walkPath.emplace_back(point.transform());
    }
    bear.TradeUntilDone();
    w.Advance(1.0f + GameWorld::kFrame);  // waved; now it walks
    // Distance from the polyline home - way[0] - way[1].
    auto offWay = [&](Vector3 p) {
        float best = 1e9f;
        Vector3 a = kShop;
        for (Vector3 b : way) {
            float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            best = std::min(best, glm::distance(p, a + (b - a) * t));
            a = b;
        }
        return best;
    };
    struct Sample {
        float at;          // seconds since it set off
        Vector3 position;  // where it is then
        Vector3 facing;    // where the trader's model looks, once turned
    } samples[] = {
        {0.5f, kShop + Vector3(0, 0, -0.3f), {0, 0, -1}},
        {3.0f, kShop + Vector3(0.8f, 0, -1), {1, 0, 0}},
        {6.0f, kShop + Vector3(1.4f, 0, -1), {-1, 0, 0}},
        {9.5f, kShop + Vector3(0, 0, -0.3f), {0, 0, 1}},
    };
    float elapsed = 0;
    bool hiddenAway = false;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        for (; elapsed < s.at - 1e-4f; elapsed += GameWorld::kFrame) {
            w.Frames(1);
            ASSERT_LT(offWay(bear.walker->transform().position()), 1e-3f) << "off its way at " << elapsed;
            hiddenAway = hiddenAway || !bear.trader->honeyTransforms[0]->activeSelf();
        }
        EXPECT_LT(glm::distance(bear.walker->transform().position(), s.position), 0.03f);
        EXPECT_GT(glm::dot(bear.trader->transform().forward(), s.facing), 0.99f);
        EXPECT_TRUE(bear.trader->isMoving);
    }
    EXPECT_TRUE(hiddenAway) << "the jars it carried off are gone";
    w.Advance(0.6f);
    EXPECT_LT(glm::distance(bear.walker->transform().position(), kShop), 1e-4f);
    EXPECT_FALSE(bear.trader->isMoving);
    EXPECT_LT(glm::length(bear.walker->transform().localEulerAngles()), 0.01f) << "turned back as it stood";
}

// The coins are paid at once and the wood follows more than a second later: a quit in between
// must not lose it.
TEST(Bear, WoodPaidForButNotYetHandedOverIsCreditedAtTheNextStart) {
    GameWorld::Stored left;
    {
        GameWorld w;
        w.services.prefs->SetInt("Wood", 4);
        Bear bear(w, 3);
        // Recording starts after the setup, so the states checked below come from the trading and
        // the flight.
        w.RecordCommits();
        bear.TradeUntilDone();
        // This falls between the end of the wave at 1.0 s and the landing, which is complete by
        // 1.95 s.
        w.Advance(1.5f);  // the logs are in the air
        ASSERT_EQ(game::UIManager::woodAmount, 4);
        // Whenever the app dies, the store holds every paid coin as wood or wood owed.
        for (auto& state : w.CrashStates())
            EXPECT_EQ(state["Money"] + state["Wood"] + state[game::UIManager::kOwedWoodKey], 7);
        // The preferences are copied out because the world and its store go away at the end of
        // this block.
        auto all = w.services.prefs->All();
        left = GameWorld::Stored(all.begin(), all.end());
    }
    GameWorld next;
    // The new world has no bear, so the credit of 4 + 3 = 7 has to come from the game's own start.
    // The values are restored before Begin for that reason.
    for (auto& [key, value] : left) next.services.prefs->SetInt(key, value);
    next.Begin();
    next.Frames(1);
    EXPECT_EQ(game::UIManager::woodAmount, 7);
    EXPECT_EQ(next.services.prefs->GetInt("Wood", 0), 7);
    EXPECT_EQ(next.services.prefs->GetInt(game::UIManager::kOwedWoodKey, 0), 0);
    EXPECT_EQ(game::UIManager::moneyAmount, 0);
}
