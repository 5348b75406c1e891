// Preference writes per second on the SQLite store: alternating values on a few hundred keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

void BM_PrefsWrite(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    std::string name = (fs::temp_directory_path() / "hive-prefs-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(name.data());
    auto store = platform::SqlitePreferenceStore::Open(
        (folder / "prefs.sqlite3").string(), [&](const std::string& m) { state.SkipWithError(m.c_str()); });
    if (!store) return;

    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i) keys.push_back("Bee" + std::to_string(i));
    long n = 0;
    for (auto _ : state) {
        // Each pass over the keys flips every value, so no write repeats the stored value.
        store->SetInt(keys[n % keyCount], static_cast<int>((n / keyCount) & 1));
        ++n;
    }
    state.SetItemsProcessed(n);
    store.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}
// Rates by process time, and by wall time, which adds the wait for the disk at each checkpoint's sync (one in
// about a thousand commits) and so depends on the disk and whatever else is using it.
BENCHMARK(BM_PrefsWrite)->Arg(300);
BENCHMARK(BM_PrefsWrite)->Arg(300)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
