// The whole game headless, as a player plays it with respect to freezes: the game scene stepped
// at 60 frames a second with the headless services, every hint card, finger hint and ad break
// dismissed through the pointer (app::FreezeDismisser), for 600 s of game time (Time.time) on a
// fresh store (world 0) and on the late-game store (all seven worlds bought, 21 worker bees,
// every ground grown). Reports game seconds per wall second beside the frames it took, the share
// of frames that were frozen (no game time passed, or a card or panel up) and the CPU time of
// the running frames. A run frozen for more than 5% of its frames fails: its speed would be
// that of a paused game.
//
//   taskset -c 0,1 build/default/bench/game_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay/FreezeDismisser.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessServices.h"
#include "sdk/SdkRuntime.h"
#include "support/LateGameStore.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kGameSeconds = 600;
constexpr double kMostFrozen = 0.05;
// A run that needs more frames than this has been frozen for more than kMostFrozen of them.
const int kMostFrames = static_cast<int>(std::ceil(kGameSeconds / kFrame / (1 - kMostFrozen))) + 1;

std::atomic<bool> failed{false};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The value below which this share of the sorted values lie (nearest rank).
double Percentile(std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// What one played run measured.
struct Played {
    double gameSeconds = 0, wallSeconds = 0;
    int frames = 0, frozenFrames = 0, taps = 0;
    std::vector<double> runningCpu;  // CPU seconds of each frame in which the game ran
    size_t components = 0;
};

bool Frozen() {
    return engine::Time::deltaTime == 0.0f || game::UIManager::tutorialShowing ||
           game::UIManager::panelActive;
}

// Loads the game scene on a fresh or late-game store and plays it for kGameSeconds of game time
// (or kMostFrames frames). Returns an error message, or nothing.
std::string Play(bool lateGame, Played& out) {
    platform::HeadlessServices services;
    if (lateGame) testing_support::LateGameStore::Write(*services.prefs);
    engine::World world(services.Get());
    engine::Random::InitState(1);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    sdk::SdkRuntime::BeforeFirstScene();
    engine::SceneLoader loader(world, HIVE_CONTENT_DIR);
    try {
        loader.LoadScene("game");
    } catch (const engine::SceneError& e) {
        return e.what();
    }
    sdk::SdkRuntime::AfterFirstScene();
    app::FreezeDismisser player(world);
    out.runningCpu.reserve(static_cast<size_t>(kMostFrames));

    const float start = engine::Time::time;
    const auto wallStart = std::chrono::steady_clock::now();
    while (engine::Time::time - start < kGameSeconds && out.frames < kMostFrames) {
        player.BeforeFrame();
        const double cpu = ThreadCpuSeconds();
        world.Step(kFrame);
        const double frameCpu = ThreadCpuSeconds() - cpu;
        ++out.frames;
        if (Frozen())
            ++out.frozenFrames;
        else
            out.runningCpu.push_back(frameCpu);
    }
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out.gameSeconds = engine::Time::time - start;
    out.components = world.components().size();
    out.taps = player.presses();
    return {};
}

void Game(benchmark::State& state, bool lateGame) {
    Played total;
    for (auto _ : state) {
        Played run;
        if (std::string error = Play(lateGame, run); !error.empty()) {
            failed = true;
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        total.gameSeconds += run.gameSeconds;
        total.wallSeconds += run.wallSeconds;
        total.frames += run.frames;
        total.frozenFrames += run.frozenFrames;
        total.taps += run.taps;
        total.runningCpu.insert(total.runningCpu.end(), run.runningCpu.begin(), run.runningCpu.end());
        total.components = run.components;
    }
    const double frozenShare = total.frames ? static_cast<double>(total.frozenFrames) / total.frames : 0;
    std::sort(total.runningCpu.begin(), total.runningCpu.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_x"] = total.wallSeconds > 0 ? total.gameSeconds / total.wallSeconds : 0;
    state.counters["game_s"] = total.gameSeconds / runs;
    state.counters["frames"] = total.frames / runs;
    state.counters["frozen_share"] = frozenShare;
    state.counters["taps"] = total.taps / runs;  // cards and ad breaks tapped away
    state.counters["cpu_p50_us"] = Percentile(total.runningCpu, 0.50) * 1e6;
    state.counters["cpu_p99_us"] = Percentile(total.runningCpu, 0.99) * 1e6;
    state.counters["components"] = static_cast<double>(total.components);
    if (frozenShare > kMostFrozen) {
        failed = true;
        char message[120];
        std::snprintf(message, sizeof message,
                      "frozen for %.1f%% of %d frames (at most %.0f%%): %.0f s of game time",
                      frozenShare * 100, total.frames, kMostFrozen * 100, total.gameSeconds / runs);
        state.SkipWithError(message);
    }
}

void BM_World0(benchmark::State& state) { Game(state, false); }
void BM_LateGame(benchmark::State& state) { Game(state, true); }

}  // namespace

// One iteration is one whole run of 600 game seconds; repetitions give the spread.
BENCHMARK(BM_World0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_LateGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A failed run (a scene refused, a run frozen too long) makes the program exit 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
