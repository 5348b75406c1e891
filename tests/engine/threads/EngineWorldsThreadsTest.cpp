// Engine worlds run side by side on threads of their own: input, random numbers, routines and
// tweens of one never reach another, and the same seed gives every world the same run.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "support/TestWorld.h"

namespace {

// Wanders by tweens to random points, counts its routine's wakes and the presses it reads.
struct Wanderer : engine::Component {
    int wakes = 0, presses = 0;
    void Start() override {
        StartRoutine(Wake());
        Leg();
    }
    void Update() override { presses += engine::Input::GetMouseButtonDown(0); }
    void Leg() {
        engine::Vector3 to{engine::Random::Range(-5.0f, 5.0f), 0, engine::Random::Range(-5.0f, 5.0f)};
        engine::Tweens::LocalMove(transform(), to, engine::Random::Range(0.1f, 0.5f)).OnComplete([this] {
            Leg();
        });
    }
    engine::Routine Wake() {
        for (;;) {
            co_await engine::Seconds{0.25f};
            ++wakes;
        }
    }
};

// The run of one world: every object's place and counts at the end.
std::string RunWorld(uint32_t seed, int pressEvery) {
    testing_support::TestWorld w;
    engine::Random::InitState(seed);
    std::vector<Wanderer*> wanderers;
    for (int i = 0; i < 20; ++i) wanderers.push_back(&w.Create("W").AddComponent<Wanderer>());
    for (int frame = 0; frame < 180; ++frame) {
        w.world.input().pointerHeld = frame % pressEvery == 0;
        w.Frames(1);
    }
    std::string out;
    for (Wanderer* c : wanderers) {
        engine::Vector3 p = c->transform().localPosition;
        out += std::to_string(p.x) + "," + std::to_string(p.z) + " " + std::to_string(c->wakes) + " " +
               std::to_string(c->presses) + "\n";
    }
    return out;
}

TEST(EngineWorldsThreads, WorldsOnThreadsRunAsEachWouldAlone) {
    constexpr int kWorlds = 6;
    auto seedOf = [](int i) { return static_cast<uint32_t>(1 + i % 3); };
    auto pressOf = [](int i) { return 2 + i % 2; };
    std::vector<std::string> alone;
    for (int i = 0; i < kWorlds; ++i) alone.push_back(RunWorld(seedOf(i), pressOf(i)));
    std::vector<std::string> together(kWorlds);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorlds; ++i)
        threads.emplace_back([&, i] { together[i] = RunWorld(seedOf(i), pressOf(i)); });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kWorlds; ++i) EXPECT_EQ(together[i], alone[i]) << "world " << i;
    EXPECT_NE(alone[0], alone[1]) << "different seeds and input give different runs";
}

}  // namespace
