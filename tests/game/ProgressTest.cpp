// Stored values out of range: clamped as read, warned about once, kept in the store until written;
// the ledger's arithmetic stops at the ends of 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "GameWorld.h"
#include "engine/Application.h"
#include "game/core/Progress.h"

using game::UIManager;
using game_tests::GameWorld;

namespace {

int WarningsNaming(GameWorld& w, const std::string& key) {
    int n = 0;
    for (auto& [level, line] : w.services.log->Lines())
        if (level == engine::LogLevel::Warning && line.find("\"" + key + "\"") != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(Progress, ValuesOutOfRangeAreClampedAsReadWarnedOnceAndKeptInTheStoreUntilWritten) {
    struct Case {
        const char* key;
        int stored;
        std::function<int(GameWorld&)> used;
        int expected;
    };
    const Case cases[] = {
        // 25 x 2^39 would be the price of level 40.
        {"PlayerSpeed", 40, [](GameWorld& w) { return w.motion->speedPrice; }, 25 * 16},
        {"PlayerAttack", -7, [](GameWorld& w) { return w.motion->attackLevel; }, 1},
        {"PlayerCapacity1", 1 << 30, [](GameWorld& w) { return w.game->capacityLevel; }, 10},
        {"Money", -50, [](GameWorld&) { return UIManager::moneyAmount.value(); }, 0},
        // The replay spawns what a queen keeps.
        {"Bee3", 3 * game::GamePlay::kMostBeesPerQueen,
         [](GameWorld&) { return UIManager::beeAmount.value(); }, game::GamePlay::kMostBeesPerQueen},
    };
    GameWorld w;
    for (const Case& c : cases) w.services.prefs->SetInt(c.key, c.stored);
    w.Begin();
    w.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.used(w), c.expected);
        EXPECT_EQ(w.services.prefs->GetInt(c.key, 0), c.stored);
        // Read several times in the launch, said once.
        EXPECT_EQ(WarningsNaming(w, c.key), 1);
    }
    EXPECT_EQ(w.game->bees.size(), static_cast<size_t>(game::GamePlay::kMostBeesPerQueen));
    EXPECT_EQ(game::Progress::Get("PlayerSpeed"), 5);
    EXPECT_EQ(WarningsNaming(w, "PlayerSpeed"), 1);
    UIManager::DecreaseEnergy(-1);
    EXPECT_EQ(w.services.prefs->GetInt("Money", 0), 1);
}

TEST(Progress, EveryKeyInRangeReadsAsStoredAndAMissingOneAsItsDefault) {
    GameWorld w;
    w.services.prefs->SetInt("PayedCoinsGround5", 12);
    w.services.prefs->SetInt("InFlightPayedCoinsBee2", -3);
    w.services.prefs->SetInt("Beehive4", 7);  // a flag keeps any value: its readers say what it means
    w.Begin();
    EXPECT_EQ(game::Progress::Get("PayedCoinsGround5"), 12);
    EXPECT_EQ(game::Progress::Get("InFlightPayedCoinsBee2"), -3);
    EXPECT_EQ(game::Progress::Get("Beehive4"), 7);
    EXPECT_EQ(game::Progress::Get("Money"), 10);
    EXPECT_EQ(game::Progress::Get("IOLevel"), 4);
    EXPECT_EQ(game::Progress::Get("PlayerPower"), 1);
    // "Bee" + an index is a count; "Beehive" is not "Bee" + "hive".
    for (int asked = 0; asked < 2; ++asked) {  // the second time from the rows already found
        EXPECT_EQ(game::Progress::Find("Beehive2")->key, std::string("Beehive"));
        EXPECT_EQ(game::Progress::Find("Bee2")->key, std::string("Bee"));
        EXPECT_EQ(game::Progress::Find("Bee2x"), nullptr);
    }
    for (auto& [level, line] : w.services.log->Lines()) EXPECT_NE(level, engine::LogLevel::Warning) << line;
}

TEST(Ledger, ArithmeticStopsAtTheEndsOfThirtyTwoBits) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        std::function<void()> change;
        engine::WorldLocal<int>* counter;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"a coin on a full purse",
         {{"Money", INT_MAX}},
         [] { UIManager::DecreaseEnergy(-1); },
         &UIManager::moneyAmount,
         "Money",
         INT_MAX},
        {"a hundred leaves",
         {{"LotusLeaf", INT_MAX - 5}},
         [] { UIManager::DecreaseLotusLeaf(-100); },
         &UIManager::lotusLeafAmount,
         "LotusLeaf",
         INT_MAX},
        {"a spend past the bottom",
         {},
         [] {
             UIManager::DecreaseWood(INT_MAX);
             UIManager::DecreaseWood(INT_MAX);
         },
         &UIManager::woodAmount,
         "Wood",
         INT_MIN},
        // Owed wood is credited at the load.
        {"owed wood",
         {{"Wood", INT_MAX}, {UIManager::kOwedWoodKey, 40}},
         [] {},
         &UIManager::woodAmount,
         "Wood",
         INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        for (auto& [key, value] : c.stored) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Frames(1);
        c.change();
        EXPECT_EQ(c.counter->value(), c.expected);
        EXPECT_EQ(w.services.prefs->GetInt(c.key, 0), c.expected);
    }
}
