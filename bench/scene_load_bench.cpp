// Loading the game scene (content/scenes/game.json) against a bare parse of the same file with the
// same JSON library, in one process: what building the objects costs on top of reading the text.
//
//   taskset -c 0,1 build/default/bench/scene_load_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"

namespace {

const std::string kScene = std::string(HIVE_CONTENT_DIR) + "/scenes/game.json";

// The file read and parsed into a document, nothing checked or built.
void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(kScene, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str());
        benchmark::DoNotOptimize(doc);
    }
}

// The whole load into an empty world: read, check, build, the lifecycle's first callbacks. The
// world's teardown is outside the timing.
void BM_SceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        platform::HeadlessServices services;
        auto world = std::make_unique<engine::World>(services.Get());
        state.ResumeTiming();
        engine::SceneLoader(*world, HIVE_CONTENT_DIR).LoadScene("game");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
