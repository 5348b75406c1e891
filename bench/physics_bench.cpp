// Cost of one fixed physics step and of ray casts in a scene-like mix of colliders: mostly static
// triggers spread over the island, some solid obstacles, and bodies moving through them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace {

using namespace engine;

constexpr int kWallLayer = 8;

// Counts the reports a moving body hears, so delivery is part of the measured cost.
struct Counter : Component {
    int64_t* reports = nullptr;
    void OnTriggerEnter(Collider&) override { ++*reports; }
    void OnTriggerStay(Collider&) override { ++*reports; }
    void OnTriggerExit(Collider&) override { ++*reports; }
};

// How much of the island moves at each step.
enum class Motion { Bees, All, OneBee };

// n colliders at the density of 2,000 over 200 x 200: 85% static triggers (flower patches,
// plots, piles) grouped under parents as scenes are, 5% solid obstacles, 10% moving bodies.
// With Motion::All the triggers drift too, so every collider changes at every step; with
// Motion::OneBee a single body moves among still ones, as on a built-up island where the
// player flies past plots and patches that stay put.
struct Island {
    platform::HeadlessServices services;
    World world{services.Get()};
    std::vector<Rigidbody*> movers;
    std::vector<Rigidbody*> drifters;
    int64_t reports = 0;
    float half;

    explicit Island(int n, Motion motion = Motion::Bees) : half(100.0f * std::sqrt(n / 2000.0f)) {
        const bool allMoving = motion == Motion::All;
        std::mt19937 random(7);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        auto place = [&](GameObject& go) {
            go.transform().SetPosition({uniform(-half, half), 0, uniform(-half, half)});
            go.transform().SetEulerAngles({0, uniform(0, 360), 0});
        };
        int movers = n / 10, solids = n / 20, triggers = n - movers - solids;
        std::vector<GameObject*> groups;
        for (int g = 0; g < 20; ++g) groups.push_back(&world.CreateObject("Group" + std::to_string(g)));
        for (int i = 0; i < triggers; ++i) {
            GameObject& go = world.CreateObject("Trigger", &groups[i % groups.size()]->transform());
            place(go);
            if (i % 3 == 0) {
                auto& box = go.AddComponent<BoxCollider>();
                box.SetSize({uniform(1, 4), 1, uniform(1, 4)});
                box.SetIsTrigger(true);
            } else {
                auto& sphere = go.AddComponent<SphereCollider>();
                sphere.SetRadius(uniform(0.5f, 2));
                sphere.SetIsTrigger(true);
            }
            if (allMoving) {
                auto& body = go.AddComponent<Rigidbody>();
                body.velocity = {uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f)};
                drifters.push_back(&body);
            }
        }
        for (int i = 0; i < solids; ++i) {
            GameObject& go = world.CreateObject("Wall");
            place(go);
            go.layer = kWallLayer;
            go.AddComponent<BoxCollider>().SetSize({uniform(2, 8), 2, 0.5f});
        }
        for (int i = 0; i < movers; ++i) {
            GameObject& go = world.CreateObject("Bee");
            place(go);
            go.AddComponent<SphereCollider>().SetRadius(0.4f);
            go.AddComponent<Counter>().reports = &reports;
            if (motion == Motion::OneBee && i > 0) continue;
            auto& body = go.AddComponent<Rigidbody>();
            float heading = uniform(0, 6.2831853f), speed = uniform(1, 4);
            body.velocity = {std::cos(heading) * speed, 0, std::sin(heading) * speed};
            this->movers.push_back(&body);
        }
    }

    // Keeps the movers on the island so the workload does not thin out over a long run.
    void Bounce() {
        for (auto* list : {&movers, &drifters})
            for (Rigidbody* b : *list) {
                Vector3 p = b->transform().localPosition;
                if (std::abs(p.x) > half) b->velocity.x = -std::copysign(std::abs(b->velocity.x), p.x);
                if (std::abs(p.z) > half) b->velocity.z = -std::copysign(std::abs(b->velocity.z), p.z);
            }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)), static_cast<Motion>(state.range(1)));
    Physics& physics = island.world.physics();
    physics.Step(Time::fixedDeltaTime);  // first step: every overlap enters
    int64_t steps = 0;
    for (auto _ : state) {
        physics.Step(Time::fixedDeltaTime);
        if (++steps % 64 == 0) {
            state.PauseTiming();
            island.Bounce();
            state.ResumeTiming();
        }
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
    state.counters["reports/step"] = static_cast<double>(island.reports) / static_cast<double>(steps + 1);
}
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"colliders", "motion"})  // 0: a tenth are bees, 1: everything drifts, 2: one bee
    ->Args({2000, 0})
    ->Args({4000, 0})
    ->Args({8000, 0})
    ->Args({2000, 1})
    ->Args({200, 2})
    ->Args({2000, 2})
    ->Unit(benchmark::kMicrosecond);

// The player's look-ahead (a short ray against the wall layer), and rays against every layer.
void BM_Raycast(benchmark::State& state) {
    Island island(2000);
    island.world.physics().Step(Time::fixedDeltaTime);
    const float length = static_cast<float>(state.range(0));
    const int mask = state.range(1) ? 1 << kWallLayer : ~0;
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        Transform& from = island.movers[i++ % island.movers.size()]->transform();
        RaycastHit hit;
        hits += Physics::Raycast(from.position(), {1, 0, 0}, hit, length, mask);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)
    ->ArgNames({"length", "wallsOnly"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({200, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
