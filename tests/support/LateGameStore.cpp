/*
 * Fills a preference store with the integer keys of a far advanced save. Keys numbered by world
 * are written in one loop, followed by the grounds, the totals and the tutorial flags.
 */
#include "support/LateGameStore.h"

#include <string>

namespace testing_support {

void LateGameStore::Write(engine::IPreferenceStore& prefs, int workerBees) {
    auto set = [&](const std::string& key, int value) { prefs.SetInt(key, value); };
    // Bees divide evenly and the remainder goes to the lowest worlds: 21 gives 3 each, while 23
    // gives 4 to worlds 0 and 1 and 3 to the rest.
    for (int w = 0; w < kWorlds; ++w) {
        std::string n = std::to_string(w);
        for (const char* prefix : {"Beehive", "Queen", "General", "Fighter"}) set(prefix + n, 1);
        set("Bee" + n, workerBees / kWorlds + (w < workerBees % kWorlds ? 1 : 0));
        // The last world gets no Wall key, so seven worlds write Wall0 to Wall5.
        if (w + 1 < kWorlds) set("Wall" + n, 1);
    }
    for (int g = 0; g < kGrounds; ++g) set("Ground" + std::to_string(g), 1);
    set("World", kWorlds - 1);
    set("OpenedGrounds", kGrounds);
    set("TotalBee", workerBees);
    set("Start1", 1);
    set("Start2", 1);
    set("BoostTrail", 1);
    set("MoneyCollected", 1);
    set("CollectedMoneys", 5);
    set("Money", 5000);
    set("Wood", 200);
    set("LotusLeaf", 200);
    for (const char* seen :
         {"EnemyTutorial", "FlowerTutorial", "HoneyTutorial", "WarriorTutorial", "WoodTutorial",
          "BearTutorial", "IOTutorial", "FirstIO", "FingerBattle", "FingerUpgrade"})
        set(seen, 1);
}

}  // namespace testing_support
