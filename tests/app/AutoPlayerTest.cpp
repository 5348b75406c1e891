// The player bot on the game scene from a fresh store: through the pointer alone it buys the
// first ground, the worker bees, upgrades in both rows of the upgrade panel and the rest of
// world 0 and opens world 1, and it writes no state of its own (every change comes from the game
// answering its input).
#include <gtest/gtest.h>

#include "app/autoplay/AutoPlayer.h"
#include "engine/Time.h"
#include "engine/scene/SceneLoader.h"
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
        // Both rows of the panel: the player's, and the worker bees' behind its switch.
        EXPECT_GT(prefs.GetInt("PlayerCapacity", 1) + prefs.GetInt("PlayerPower", 1) +
                      prefs.GetInt("PlayerSpeed", 1),
                  3);
        EXPECT_GT(prefs.GetInt("PlayerCapacity1", 1) + prefs.GetInt("PlayerPower1", 1) +
                      prefs.GetInt("PlayerSpeed1", 1),
                  3);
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
