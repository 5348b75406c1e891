// The stored keys of a player who has bought the whole island: all seven worlds open, every hive,
// queen, general and fighter bought, every flower ground grown, the worker bees spread over the
// queens, the tutorials seen. Shared by the tests and the benchmarks that measure a late game.
#pragma once

#include "engine/Services.h"

namespace testing_support {

class LateGameStore {
public:
    static constexpr int kWorlds = 7;
    static constexpr int kGrounds = 4 * kWorlds;
    static constexpr int kWorkerBees = 21;

    // Writes the keys into the store; `workerBees` are dealt over the queens in turn from queen 0.
    static void Write(engine::IPreferenceStore& prefs, int workerBees = kWorkerBees);
};

}  // namespace testing_support
