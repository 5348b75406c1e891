// One whole frame of a busy scene: 10,000 objects polling every frame, 2,000 of them running
// chained tweens and 500 of them in routines that wait in game seconds. And the frame of 1,000
// polling objects beside 1k to 100k hidden ones, which should cost what it costs beside none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Routines.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kTweening = 2000;
constexpr int kWaiting = 500;
constexpr int kPerRoot = 100;  // objects are grouped under roots, as scenes are
constexpr float kFrame = 1.0f / 60.0f;

// Polls every frame the way the game's components do: a distance check against a point.
struct Poller : engine::Component {
    engine::Vector3 point{5, 0, 5};
    int near = 0;
    void Update() override {
        if (glm::distance(transform().position(), point) < 1) ++near;
    }
};

// Moves back and forth for ever, each leg a new tween started from the last one's completion;
// the kind of property varies with the index.
struct Bouncer : engine::Component {
    int index = 0;
    bool out = false;
    void Start() override { Leg(); }
    void Leg() {
        out = !out;
        float d = 0.5f + static_cast<float>(index % 60) / 60.0f;
        float s = out ? 1.0f : -1.0f;
        engine::Tween t;
        switch (index % 4) {
            case 0:
                t = engine::Tweens::LocalMove(transform(), {s, 0, 0}, d);
                break;
            case 1:
                t = engine::Tweens::LocalRotate(transform(), {0, out ? 180.0f : 0.0f, 0}, d);
                break;
            case 2:
                t = engine::Tweens::LocalScale(transform(), engine::Vector3(out ? 1.5f : 1.0f), d);
                break;
            default:
                t = engine::Tweens::LocalJump(transform(), {0, 0, s}, 0.4f, 1, d);
                break;
        }
        t.SetEase(index % 3 == 0 ? engine::Ease::OutBack : engine::Ease::OutQuad).OnComplete([this] {
            Leg();
        });
    }
};

engine::Routine WaitLoop(float seconds, int* wakes) {
    for (;;) {
        co_await engine::Seconds{seconds};
        ++*wakes;
    }
}

struct Waiter : engine::Component {
    int index = 0;
    int wakes = 0;
    void Start() override { StartRoutine(WaitLoop(2.0f + static_cast<float>(index % 5), &wakes)); }
};

void BM_FrameStep(benchmark::State& state) {
    platform::HeadlessServices services;
    engine::World world(services.Get());
    engine::GameObject* root = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        if (i % kPerRoot == 0) root = &world.CreateObject("Group");
        engine::GameObject& go = world.CreateObject("Object", &root->transform());
        go.transform().SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        go.AddComponent<Poller>();
        if (i < kTweening) go.AddComponent<Bouncer>().index = i;
        if (i >= kTweening && i < kTweening + kWaiting) go.AddComponent<Waiter>().index = i;
    }
    for (int i = 0; i < 600; ++i) world.Step(kFrame);  // 10 s: chains and waits under way, stores grown
    long before = bench::allocations.load();
    for (auto _ : state) world.Step(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(world.tweens().activeCount());
    state.counters["routines"] = static_cast<double>(world.routines().count());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// A hidden object as scenes hold them: a polling component and a trigger, under a hidden group.
void BM_InactiveSweep(benchmark::State& state) {
    constexpr int kActive = 1000;
    const int inactive = static_cast<int>(state.range(0));
    platform::HeadlessServices services;
    engine::World world(services.Get());
    engine::GameObject* root = nullptr;
    for (int i = 0; i < kActive; ++i) {
        if (i % kPerRoot == 0) root = &world.CreateObject("Group");
        engine::GameObject& go = world.CreateObject("Object", &root->transform());
        go.transform().SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        go.AddComponent<Poller>();
    }
    for (int i = 0; i < inactive; ++i) {
        if (i % kPerRoot == 0) {
            root = &world.CreateObject("Hidden");
            root->SetActive(false);
        }
        engine::GameObject& go = world.CreateObject("Object", &root->transform());
        go.AddComponent<Poller>();
    }
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["components"] = static_cast<double>(world.components().size());
}
// Two frames, one after hiding and one after showing a group of 1,000 polling objects created
// early, beside 10,000 that run: what joining and leaving the frame's lists costs.
void BM_ShowHideGroup(benchmark::State& state) {
    platform::HeadlessServices services;
    engine::World world(services.Get());
    engine::GameObject& group = world.CreateObject("Group");
    for (int i = 0; i < 1000; ++i) world.CreateObject("Object", &group.transform()).AddComponent<Poller>();
    engine::GameObject* root = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        if (i % kPerRoot == 0) root = &world.CreateObject("Group");
        world.CreateObject("Object", &root->transform()).AddComponent<Poller>();
    }
    world.Step(kFrame);
    for (auto _ : state) {
        group.SetActive(false);
        world.Step(kFrame);
        group.SetActive(true);
        world.Step(kFrame);
    }
}
BENCHMARK(BM_ShowHideGroup)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_InactiveSweep)
    ->ArgName("inactive")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
