// The table of stored keys and the clamped reads.
#include "game/core/Progress.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/WorldLocal.h"
#include "game/core/GamePlay.h"
#include "game/core/Ledger.h"
#include "game/core/Saturating.h"

namespace game {

namespace {

using M = Progress::Match;

// Seven worlds, four flower grounds each; six gates between them.
constexpr int kWorlds = 7;
constexpr int kGrounds = 4 * kWorlds;

// The keys already clamped in this run, each warned about once.
engine::WorldLocal<std::set<std::string, std::less<>>> warned;

}  // namespace

const std::vector<Progress::Key>& Progress::Keys() {
    using G = GamePlay;
    auto Flag = [](const char* key, M match, const char* meaning) {
        return Key{key, match, 0, INT_MIN, INT_MAX, meaning};
    };
    static const std::vector<Key> table = {
        // The ledger: resources within 32 bits, worker bees at most what a queen holds.
        {"Money", M::Whole, 10, 0, INT_MAX, "coins"},
        {"Wood", M::Whole, 0, 0, INT_MAX, "wood"},
        {"LotusLeaf", M::Whole, 0, 0, INT_MAX, "lotus leaves"},
        {Ledger::kOwedWoodKey, M::Whole, 0, 0, INT_MAX, "wood a bear visit owes"},
        {"Bee", M::Indexed, 0, 0, G::kMostBeesPerQueen, "worker bees bought at queen n"},
        {"TotalBee", M::Whole, 0, 0, INT_MAX, "bee purchases made so far"},
        // Upgrade levels: from 1 to the highest level the shop sells.
        {"PlayerSpeed", M::Whole, 1, 1, kMaxPlayerSpeedLevel, "player speed level"},
        {"PlayerCapacity", M::Whole, 1, 1, kMaxPlayerCapacityLevel, "player capacity level"},
        {"PlayerPower", M::Whole, 1, 1, kMaxPlayerPowerLevel, "player power level"},
        {"PlayerAttack", M::Whole, 1, 1, kMaxPlayerAttackLevel, "player attack level"},
        {"PlayerSpeed1", M::Whole, 1, 1, G::kMaxWorkerSpeedLevel, "worker speed level"},
        {"PlayerCapacity1", M::Whole, 1, 1, G::kMaxWorkerCapacityLevel, "worker capacity level"},
        {"PlayerPower1", M::Whole, 1, 1, G::kMaxWorkerPowerLevel, "worker power level"},
        // Counts of what was opened, at most what the islands hold.
        {"OpenedGrounds", M::Whole, 0, 0, kGrounds, "grounds bought"},
        {"World", M::Whole, 0, 0, kWorlds - 1, "extra worlds opened"},
        {"CollectedMoneys", M::Whole, 0, 0, 5, "jars stacked, counted up to 5"},
        // Payments into plots: the units paid, those a kill caught in flight (which may run below
        // zero while a purchase takes them over).
        {"InFlightPayedCoins", M::Prefix, 0, INT_MIN, INT_MAX, "units in flight to a plot"},
        {"PayedCoins", M::Prefix, 0, 0, INT_MAX, "units paid into a plot"},
        // The arena's level: read as 4 to 11 at a match's start, one more after a win.
        {"IOLevel", M::Whole, kMinArenaRivals, kMinArenaRivals, kMaxArenaRivals + 1, "arena level"},
        // Flags: each reader says how a value reads (most test for 1, the settings for any value
        // but 0, the boost plot for 0 and 1), and no arithmetic is done on them, so they hold any
        // value.
        Flag("Beehive", M::Indexed, "hive n is open"),
        Flag("Queen", M::Indexed, "queen n is open"),
        Flag("General", M::Indexed, "general n is open"),
        Flag("Fighter", M::Indexed, "fighter bee n is bought"),
        Flag("Ground", M::Indexed, "ground n is bought"),
        Flag("Wall", M::Indexed, "the wall to world n + 1 is gone"),
        Flag("Start1", M::Whole, "the first ground is bought"),
        Flag("Start2", M::Whole, "the first hive step is done"),
        Flag("OpeningPayedCoins", M::Prefix, "a paid plot waits for its opening"),
        Flag("BoostTrail", M::Whole, "the boost plot was bought once"),
        Flag("FreeBoost", M::Whole, "a free boost"),
        Flag("MoneyCollected", M::Whole, "a jar was cashed out"),
        Flag("SoundActive", M::Whole, "sound off"),
        Flag("HapticActive", M::Whole, "haptics off"),
        Flag("EnemyTutorial", M::Whole, "the first raid was shown"),
        Flag("FlowerTutorial", M::Whole, "flower hint shown"),
        Flag("HoneyTutorial", M::Whole, "honey hint shown"),
        Flag("WarriorTutorial", M::Whole, "fighter-bee hint shown"),
        Flag("WoodTutorial", M::Whole, "wood hint shown"),
        Flag("BearTutorial", M::Whole, "bear hint shown"),
        Flag("IOTutorial", M::Whole, "arena hint shown"),
        Flag("FingerBattle", M::Whole, "finger hint on the arena button shown"),
        Flag("FingerUpgrade", M::Whole, "finger hint on the upgrade button shown"),
        Flag("FirstIO", M::Whole, "the first arena match was started"),
        // A bonus honey pot keys by its object's name.
        Flag("BonusHoney", M::Indexed, "the bonus honey pot was opened"),
    };
    return table;
}

namespace {

bool Matches(const Progress::Key& row, std::string_view key) {
    std::string_view name = row.key;
    if (key.substr(0, name.size()) != name) return false;
    std::string_view rest = key.substr(name.size());
    switch (row.match) {
        case M::Whole:
            return rest.empty();
        case M::Indexed:
            return !rest.empty() &&
                   std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); });
        case M::Prefix:
            return true;
    }
    return false;
}

}  // namespace

const Progress::Key* Progress::Find(std::string_view key) {
    // The table never changes, so each key's row is looked up in it once per thread.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    thread_local std::unordered_map<std::string, const Key*, Hash, std::equal_to<>> rows;
    if (auto it = rows.find(key); it != rows.end()) return it->second;
    const Key* found = nullptr;
    for (const Key& row : Keys())
        if (Matches(row, key)) {
            found = &row;
            break;
        }
    rows.emplace(std::string(key), found);
    return found;
}

int Progress::Get(const std::string& key) {
    const Key* row = Find(key);
    if (!row) return engine::PlayerPrefs::GetInt(key, 0);
    int stored = engine::PlayerPrefs::GetInt(key, row->fallback);
    int value = std::clamp(stored, row->min, row->max);
    if (value != stored && warned->insert(key).second)
        engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(stored) + ", outside " +
                             std::to_string(row->min) + " to " + std::to_string(row->max) +
                             "; playing with " + std::to_string(value));
    return value;
}

int Progress::Add(const std::string& key, int change) {
    int value = AddSaturating(Get(key), change);
    engine::PlayerPrefs::SetInt(key, value);
    return value;
}

}  // namespace game
