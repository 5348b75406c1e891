// The game's progress in the preference store: one table of every key the game reads, with the
// value a missing key reads as and the range of values the game can hold. A stored value outside
// its range (a damaged or edited store) is clamped as it is read, in memory only: the store keeps
// what it had until the game writes the key again, and the first clamp of each key in a run logs
// one warning naming it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Progress {
public:
    enum class Match {
        Whole,    // the key itself
        Indexed,  // the key followed by a decimal index ("Bee" + 3)
        Prefix,   // the key followed by anything ("PayedCoins" + "Ground5")
    };
    struct Key {
        const char* key;
        Match match;
        int fallback;  // what a missing key reads as
        int min, max;  // what the game can hold
        const char* meaning;
    };

    // The ranges of the levels the player and the arena keep: the highest player levels the upgrade
    // panel sells, and the fewest and most rivals of an arena match.
    static constexpr int kMaxPlayerSpeedLevel = 5, kMaxPlayerCapacityLevel = 10, kMaxPlayerPowerLevel = 10,
                         kMaxPlayerAttackLevel = 3;
    static constexpr int kMinArenaRivals = 4, kMaxArenaRivals = 11;

    // Every key the game reads, in the order they are matched.
    static const std::vector<Key>& Keys();
    // The row of the table a stored key belongs to, or null for a key the game never reads.
    static const Key* Find(std::string_view key);

    // The stored value (the row's default when missing) within the row's range.
    static int Get(const std::string& key);
    // Writes the value Get reads plus change, a sum past the 32-bit range stopping at its end, and
    // returns it.
    static int Add(const std::string& key, int change);
};

}  // namespace game
