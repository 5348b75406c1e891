// Tearing down a scene of components with one routine each: every destruction stops its
// owner's routines, so the sweep should grow with the number of components, not its square.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace {

engine::Routine WaitLong() {
    for (;;) co_await engine::Seconds{1000.0f};
}

struct Waiter : engine::Component {
    void Start() override { StartRoutine(WaitLong()); }
};

void BM_TeardownSweep(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    platform::HeadlessServices services;
    for (auto _ : state) {
        engine::World world(services.Get());
        std::vector<engine::GameObject*> objects;
        objects.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            engine::GameObject& go = world.CreateObject("Waiter");
            go.AddComponent<Waiter>();
            objects.push_back(&go);
        }
        world.Step(1.0f / 60.0f);  // Start runs: every component now has one routine waiting
        auto begin = std::chrono::steady_clock::now();
        for (engine::GameObject* go : objects) world.Destroy(*go);
        world.Flush();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_TeardownSweep)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
