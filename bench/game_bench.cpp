// The whole game headless, as the balance runs play it: the game scene stepped at 60 frames a
// second with the headless services, on a fresh store (world 0) and on the late-game store (all
// seven worlds bought, 21 worker bees, every ground grown). Reports game seconds per wall second.
//
//   taskset -c 0,1 build/default/bench/game_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"
#include "sdk/SdkRuntime.h"
#include "support/LateGameStore.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerIteration = 60;  // one game second
constexpr int kWarmUpFrames = 600;       // ten game seconds: the opening is over, the bees at work

void Game(benchmark::State& state, bool lateGame) {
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
        state.SkipWithError(e.what());
        return;
    }
    sdk::SdkRuntime::AfterFirstScene();
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame);
    double wall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerIteration; ++i) world.Step(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double gameSeconds = static_cast<double>(state.iterations()) * kFramesPerIteration * kFrame;
    state.counters["game_x"] = wall > 0 ? gameSeconds / wall : 0;
    state.counters["components"] = static_cast<double>(world.components().size());
}

void BM_World0(benchmark::State& state) { Game(state, false); }
void BM_LateGame(benchmark::State& state) { Game(state, true); }

}  // namespace

BENCHMARK(BM_World0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_LateGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
