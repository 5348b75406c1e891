// Memory of `--headless --runs N`: N games of the game scene on N threads in one process. Each N
// runs in a child process of its own, and its peak resident set is what the kernel reports when
// it ends (the figure `/usr/bin/time -f %M` prints). The runs play 10 s of game time on a fresh
// store (world 0) or on the late-game store (every world, ground, hive and fighter bought, the
// tutorials seen, so no hint card stops the clock). Reports the peak for N = 1, 2, 4 and 8 and
// the bytes each world past the first adds: the least-squares slope of the peak over N.
//
//   build/default/bench/parallel_runs_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ParallelRuns.h"
#include "platform/headless/HeadlessServices.h"
#include "support/LateGameStore.h"

namespace {

constexpr float kGameSeconds = 10;
const int kRuns[] = {1, 2, 4, 8};

// A scratch folder for the runs' stores, removed with what is in it.
struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// The late-game store as a scenario of no steps that writes it before the scene loads.
std::string LateGameScenario(const std::filesystem::path& folder) {
    platform::HeadlessServices services;
    testing_support::LateGameStore::Write(*services.prefs);
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : services.prefs->All()) prefs[key] = value;
    const std::string file = (folder / "late-game.json").string();
    std::ofstream(file) << nlohmann::json{{"prefs", prefs}, {"steps", nlohmann::json::array()}}.dump();
    return file;
}

// Peak resident bytes of a child process that runs `runs` games at once; 0 if it failed.
long PeakOfRuns(int runs, const std::filesystem::path& folder, const std::string& scenario) {
    app::Options o;
    o.headless = true;
    o.runs = runs;
    o.seconds = kGameSeconds;
    o.contentDir = HIVE_CONTENT_DIR;
    o.scenario = scenario;
    o.prefs = (folder / ("store-" + std::to_string(runs))).string();
    pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        // Each run's "passed" line would bury the figures; the exit code tells a failure.
        if (!std::freopen("/dev/null", "w", stderr)) _exit(1);
        _exit(app::RunHeadlessInParallel(o));
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

void BM_ParallelRunsMemory(benchmark::State& state) {
    const bool lateGame = state.range(0) != 0;
    std::vector<double> peaks;
    for (auto _ : state) {
        Scratch scratch;
        if (scratch.path.empty()) {
            state.SkipWithError("cannot make a scratch folder");
            return;
        }
        const std::string scenario = lateGame ? LateGameScenario(scratch.path) : "";
        peaks.clear();
        for (int n : kRuns) {
            long peak = PeakOfRuns(n, scratch.path, scenario);
            if (peak == 0) {
                state.SkipWithError(("the child running " + std::to_string(n) + " games failed").c_str());
                return;
            }
            peaks.push_back(static_cast<double>(peak));
        }
    }
    double meanN = 0, meanPeak = 0;
    for (size_t i = 0; i < peaks.size(); ++i) meanN += kRuns[i], meanPeak += peaks[i];
    meanN /= static_cast<double>(peaks.size());
    meanPeak /= static_cast<double>(peaks.size());
    double covariance = 0, variance = 0;
    for (size_t i = 0; i < peaks.size(); ++i) {
        covariance += (kRuns[i] - meanN) * (peaks[i] - meanPeak);
        variance += (kRuns[i] - meanN) * (kRuns[i] - meanN);
    }
    auto bytes = [](double b) {
        return benchmark::Counter(b, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    state.counters["bytes_per_extra_world"] = bytes(covariance / variance);
    for (size_t i = 0; i < peaks.size(); ++i)
        state.counters["peak_runs" + std::to_string(kRuns[i])] = bytes(peaks[i]);
}

}  // namespace

BENCHMARK(BM_ParallelRunsMemory)
    ->ArgName("late_game")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
