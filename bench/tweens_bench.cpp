// 64,000 float tweens stepped one frame at a time, through our TweenManager and through tweeny.
#include <benchmark/benchmark.h>
#include <tweeny.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace {

constexpr int kTweens = 64000;
constexpr int kFrameMs = 16;  // tweeny counts time in integer steps; both sides use 16 ms frames
constexpr float kFrame = kFrameMs / 1000.0f;

// Long enough that no tween ends while the benchmark runs, so every frame steps all of them.
int DurationMs(int i) { return 3'600'000 + (i % 1000) * 1000; }

// One target object per tween, the costliest case for us: each tween checks its own target.
void BM_TweenManager(benchmark::State& state) {
    platform::HeadlessServices services;
    engine::World world(services.Get());
    std::vector<engine::GameObject*> targets;
    targets.reserve(kTweens);
    // Children of one root: the world tears a subtree down in one pass.
    engine::GameObject& root = world.CreateObject("Targets");
    for (int i = 0; i < kTweens; ++i) targets.push_back(&world.CreateObject("T", &root.transform()));
    std::vector<float> values(kTweens);
    engine::TweenManager& tweens = world.tweens();
    for (int i = 0; i < kTweens; ++i) {
        float* out = &values[static_cast<size_t>(i)];
        tweens
            .Float(*targets[static_cast<size_t>(i)], 0, 100, DurationMs(i) / 1000.0f,
                   [out](float v) { *out = v; })
            .SetEase(engine::Ease::OutQuad);
    }
    tweens.Step(kFrame, kFrame);  // the first step reads start values
    long before = bench::allocations.load();
    for (auto _ : state) {
        tweens.Step(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["active"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_TweenManager)->Unit(benchmark::kMicrosecond);

void BM_Tweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(100.0f)
                             .during(static_cast<uint32_t>(DurationMs(i)))
                             .via(tweeny::easing::quadraticOut));
    std::vector<float> values(kTweens);
    long before = bench::allocations.load();
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i)
            values[i] = tweens[i].step(static_cast<uint32_t>(kFrameMs));
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tweeny)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
