// The player bot on the game scene from a fresh store: through the pointer alone it buys the
// first ground, the worker bees, upgrades in both rows of the upgrade panel and the rest of
// world 0 and opens world 1, and it writes no state of its own (every change comes from the game
// answering its input).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/autoplay/AutoPlayer.h"
#include "engine/Time.h"
#include "engine/scene/SceneLoader.h"
#include "game/hive/BeeController.h"
#include "sdk/SdkRuntime.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

TEST(AutoPlayerOnTheIsland, OpensWorldOneFromAFreshStoreInEveryStyle) {
    for (const char* name : {"careful", "no-ads"}) {
        SCOPED_TRACE(name);
        TestWorld w;
        sdk::SdkRuntime::BeforeFirstScene();
        engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
        sdk::SdkRuntime::AfterFirstScene();
        app::AutoPlayer bot(w.world, *app::FindPlayStyle(name));
        auto& prefs = *w.world.services().prefs;
        while (prefs.GetInt("Wall0", 0) == 0 && engine::Time::time < 1800 &&
               bot.secondsWithoutProgress() < 300) {
            bot.BeforeFrame();
            w.Frames(1);
        }
        EXPECT_EQ(prefs.GetInt("Ground0", 0), 1);
        EXPECT_GE(prefs.GetInt("Bee0", 0), 1);
        EXPECT_EQ(prefs.GetInt("Wall0", 0), 1) << bot.Describe();
        EXPECT_FALSE(bot.purchases().empty());
        // Both rows of the panel: the player's, and the worker bees' behind its switch (bought
        // before world 1 opens or soon after).
        auto workerLevels = [&] {
            return prefs.GetInt("PlayerCapacity1", 1) + prefs.GetInt("PlayerPower1", 1) +
                   prefs.GetInt("PlayerSpeed1", 1);
        };
        while (workerLevels() == 3 && engine::Time::time < 1800 && bot.secondsWithoutProgress() < 300) {
            bot.BeforeFrame();
            w.Frames(1);
        }
        EXPECT_GT(prefs.GetInt("PlayerCapacity", 1) + prefs.GetInt("PlayerPower", 1) +
                      prefs.GetInt("PlayerSpeed", 1),
                  3);
        EXPECT_GT(workerLevels(), 3);
    }
}

// World 0 bought out and a coin short of its gate: the hasty bot, with a worker-bee plot it could
// pay standing open, keeps to its bees-per-queen limit and saves for the gate instead.
TEST(AutoPlayerOnTheIsland, AHastyPlayerPastItsBeeLimitSavesForTheGate) {
    TestWorld w;
    auto& prefs = *w.world.services().prefs;
    for (const char* key : {"Ground0", "Ground1", "Ground2", "Ground3", "Start1", "Start2", "FlowerTutorial",
                            "HoneyTutorial", "MoneyCollected", "FingerUpgrade", "FingerBattle"})
        prefs.SetInt(key, 1);
    prefs.SetInt("OpenedGrounds", 4);
    prefs.SetInt("Bee0", 12);
    prefs.SetInt("TotalBee", 12);
    prefs.SetInt("Money", 349);
    sdk::SdkRuntime::BeforeFirstScene();
    engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
    sdk::SdkRuntime::AfterFirstScene();
    app::AutoPlayer bot(w.world, *app::FindPlayStyle("hasty"));
    while (prefs.GetInt("Wall0", 0) == 0 && engine::Time::time < 240) {
        bot.BeforeFrame();
        w.Frames(1);
    }
    EXPECT_EQ(prefs.GetInt("Wall0", 0), 1) << bot.Describe();
    EXPECT_EQ(prefs.GetInt("Bee0", 0), 12);
}

// Worlds 0 to 3 bought and a long way short of world 3's gate, the player on world 0 and every
// worker bee of worlds 1 to 3 knocked out by a raid: within a minute the bot has flown to each one
// and revived it, wherever it lies (their income is what pays for the gate).
TEST(AutoPlayerOnTheIsland, RevivesStunnedWorkerBeesInOtherWorlds) {
    TestWorld w;
    auto& prefs = *w.world.services().prefs;
    for (const char* key :
         {"Start1", "Start2", "FlowerTutorial", "HoneyTutorial", "MoneyCollected", "EnemyTutorial",
          "WarriorTutorial", "FingerUpgrade", "FingerBattle", "IOTutorial", "FirstIO"})
        prefs.SetInt(key, 1);
    for (int g = 0; g < 16; ++g) prefs.SetInt("Ground" + std::to_string(g), 1);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        for (const char* prefix : {"Beehive", "Queen", "General", "Fighter"}) prefs.SetInt(prefix + n, 1);
        prefs.SetInt("Bee" + n, 6);
        if (i < 3) prefs.SetInt("Wall" + n, 1);
    }
    prefs.SetInt("World", 3);
    prefs.SetInt("OpenedGrounds", 16);
    prefs.SetInt("TotalBee", 24);
    prefs.SetInt("Money", 300);
    sdk::SdkRuntime::BeforeFirstScene();
    engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
    sdk::SdkRuntime::AfterFirstScene();
    w.Frames(2);

    const engine::GameObject* queens = w.world.FindPath("Queens");
    ASSERT_NE(queens, nullptr);
    std::set<const engine::GameObject*> knockedOut;
    for (engine::GameObject* b : app::WorkerBees(w.world)) {
        const engine::Transform* queen = b->transform().parent();
        while (queen && queen->parent() != &queens->transform()) queen = queen->parent();
        if (!queen || queen->GetSiblingIndex() == 0) continue;
        b->GetComponent<game::BeeController>()->Die();
        knockedOut.insert(b);
    }
    ASSERT_EQ(knockedOut.size(), 18u);

    app::AutoPlayer bot(w.world, *app::FindPlayStyle("careful"));
    std::set<const engine::GameObject*> revived;
    while (revived.size() < knockedOut.size() && engine::Time::time < 60) {
        bot.BeforeFrame();
        w.Frames(1);
        for (const engine::GameObject* b : knockedOut)
            if (!app::Stunned(*b)) revived.insert(b);
    }
    EXPECT_EQ(revived.size(), knockedOut.size()) << bot.Describe();
}

// World 0 bought out, the gate out of reach and the arena button on its cooldown: careful waits
// for the button to read "BATTLE", hasty skips the cooldown with its advertisement; either plays
// the match to its end panel, closes it and is back on the island, playing on.
TEST(AutoPlayerOnTheIsland, PlaysAnArenaMatchToItsEndAndComesBack) {
    struct Case {
        const char* style;
        bool skipsWithAnAd;
    };
    for (const Case c : {Case{"careful", false}, Case{"hasty", true}}) {
        SCOPED_TRACE(c.style);
        TestWorld w;
        auto& prefs = *w.world.services().prefs;
        for (const char* key : {"Ground0", "Ground1", "Ground2", "Ground3", "Start1", "Start2",
                                "FlowerTutorial", "HoneyTutorial", "MoneyCollected", "FingerUpgrade",
                                "FingerBattle", "FirstIO", "IOTutorial", "Fighter0"})
            prefs.SetInt(key, 1);
        prefs.SetInt("OpenedGrounds", 4);
        prefs.SetInt("Bee0", 12);
        prefs.SetInt("TotalBee", 12);
        sdk::SdkRuntime::BeforeFirstScene();
        engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
        sdk::SdkRuntime::AfterFirstScene();
        app::AutoPlayer bot(w.world, *app::FindPlayStyle(c.style));
        engine::GameObject* end = w.world.FindPath("HUD/ArenaEnd");
        engine::GameObject* arena = w.world.FindPath("Arena/Ground");
        ASSERT_TRUE(end && arena);
        auto step = [&] {
            bot.BeforeFrame();
            w.Frames(1);
        };
        while (!end->activeInHierarchy() && engine::Time::time < 600) step();
        ASSERT_TRUE(end->activeInHierarchy()) << bot.Describe();
        EXPECT_EQ(bot.arenaStarted(), 1);
        EXPECT_EQ(engine::Time::time < 300, c.skipsWithAnAd);  // the cooldown from launch is 5 minutes
        const double ended = engine::Time::time;
        while (end->activeInHierarchy() && engine::Time::time < ended + 30) step();
        EXPECT_FALSE(end->activeInHierarchy());
        // Back where it was, and on the move again: a minute of flying about the island.
        float flown = 0;
        for (const double back = engine::Time::time; engine::Time::time < back + 60;) {
            const engine::Vector3 was = bot.position();
            step();
            flown += std::hypot(bot.position().x - was.x, bot.position().z - was.z);
            const engine::Vector3 at = bot.position(), ground = arena->transform().position();
            ASSERT_GT(std::hypot(at.x - ground.x, at.z - ground.z), 4.5f) << bot.Describe();
        }
        EXPECT_GT(flown, 5.0f) << bot.Describe();
    }
}

// World 0 bought out and more than half of its gate's coins in the purse, every upgrade at its
// first, cheap level: the careful bot keeps the coins for the gate and buys no upgrade until the
// gate is paid (an upgrade would only put the goal back).
TEST(AutoPlayerOnTheIsland, PastHalfWayToItsGoalTheCarefulPlayerBuysNoUpgrade) {
    TestWorld w;
    auto& prefs = *w.world.services().prefs;
    for (const char* key :
         {"Ground0", "Ground1", "Ground2", "Ground3", "Start1", "Start2", "FlowerTutorial", "HoneyTutorial",
          "MoneyCollected", "FingerUpgrade", "FingerBattle", "Fighter0", "BoostTrail"})
        prefs.SetInt(key, 1);
    prefs.SetInt("OpenedGrounds", 4);
    prefs.SetInt("Bee0", 6);
    prefs.SetInt("TotalBee", 6);
    prefs.SetInt("Money", 200);
    sdk::SdkRuntime::BeforeFirstScene();
    engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
    sdk::SdkRuntime::AfterFirstScene();
    app::AutoPlayer bot(w.world, *app::FindPlayStyle("careful"));
    auto levels = [&] {
        int sum = 0;
        for (const char* key : {"PlayerCapacity", "PlayerPower", "PlayerSpeed", "PlayerCapacity1",
                                "PlayerPower1", "PlayerSpeed1"})
            sum += prefs.GetInt(key, 1);
        return sum;
    };
    while (prefs.GetInt("Wall0", 0) == 0 && engine::Time::time < 300) {
        bot.BeforeFrame();
        w.Frames(1);
        ASSERT_EQ(levels(), 6) << "at " << static_cast<float>(engine::Time::time) << " s: " << bot.Describe();
    }
    EXPECT_EQ(prefs.GetInt("Wall0", 0), 1) << bot.Describe();
}
