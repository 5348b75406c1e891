// Several worlds on one thread: each world's methods act on that world whichever is current, and
// a handle reads only in its own world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Draws random numbers, waits, tweens, reads the pointer, meets others in triggers and names a
// partner: every per-run value a frame touches ends up in its fields.
struct Roamer : Component {
    int wakes = 0, presses = 0, meetings = 0, partings = 0;
    float lived = 0;
    Ref<GameObject> partner;
    void Reflect(Fields& f) override {
        f("wakes", wakes);
        f("presses", presses);
        f("meetings", meetings);
        f("partings", partings);
        f("lived", lived);
        f("partner", partner);
    }
    void Start() override {
        StartRoutine(Wake());
        Leg();
    }
    void Update() override {
        lived += Time::deltaTime;
        presses += Input::GetMouseButtonDown(0);
    }
    void OnTriggerEnter(Collider&) override { ++meetings; }
    void OnTriggerExit(Collider&) override { ++partings; }
    void Leg() {
        Vector3 to{Random::Range(-2.0f, 2.0f), 0, Random::Range(-2.0f, 2.0f)};
        Tweens::LocalMove(transform(), to, Random::Range(0.1f, 0.4f)).OnComplete([this] { Leg(); });
    }
    Routine Wake() {
        for (;;) {
            co_await Seconds{Random::Range(0.05f, 0.3f)};
            ++wakes;
        }
    }
};
HIVE_COMPONENT(Roamer)

// Every half second copies the prototype, which names the last copy, and destroys the oldest
// of more than three.
struct Spawner : Component {
    Ref<GameObject> prototype;
    std::vector<Ref<GameObject>> copies;
    int made = 0;
    void Reflect(Fields& f) override {
        f("prototype", prototype);
        f("copies", copies);
        f("made", made);
    }
    void Start() override { StartRoutine(Spawn()); }
    Routine Spawn() {
        for (;;) {
            co_await Seconds{0.5f};
            World& world = gameObject().world();
            GameObject& copy = world.Instantiate(*prototype);
            copy.name = "Copy" + std::to_string(made++);
            copy.GetComponent<Roamer>()->partner = copies.empty() ? nullptr : copies.back().get();
            copy.SetActive(true);
            copies.emplace_back(copy);
            if (copies.size() > 3) {
                world.Destroy(*copies.front());
                copies.erase(copies.begin());
            }
        }
    }
};
HIVE_COMPONENT(Spawner)

GameObject& AddRoamer(World& world, const std::string& name, Vector3 at) {
    GameObject& g = world.CreateObject(name);
    g.transform().SetLocalPosition(at);
    g.AddComponent<SphereCollider>().SetIsTrigger(true);
    g.AddComponent<Roamer>();
    return g;
}

void Build(TestWorld& w, uint32_t seed) {
    World::Scope scope(w.world);
    Random::InitState(seed);
    GameObject* last = nullptr;
    for (int i = 0; i < 6; ++i) {
        GameObject& g = AddRoamer(w.world, "Roamer" + std::to_string(i), {i * 0.8f - 2, 0, 0});
        g.GetComponent<Roamer>()->partner = last;
        last = &g;
    }
    GameObject& prototype = AddRoamer(w.world, "Prototype", {0, 0, 1});
    prototype.SetActive(false);
    w.world.CreateObject("Spawner").AddComponent<Spawner>().prototype = prototype;
}

void StepFrame(TestWorld& w, int frame, int pressEvery) {
    w.world.input().pointerHeld = frame % pressEvery == 0;
    w.world.Step(TestWorld::kFrame);
}

// Every root with its fields, whichever world is current, and the world's clocks.
std::string Dump(TestWorld& w) {
    nlohmann::json out;
    for (GameObject* root : w.world.roots()) out[root->name] = DumpObject(*root);
    World::Scope scope(w.world);
    out["frame"] = Time::frameCount.value();
    out["time"] = Time::time.value();
    return out.dump(1);
}

constexpr int kFrames = 150;
struct RunOf {
    uint32_t seed;
    int pressEvery;
};
constexpr RunOf kA{1, 2}, kB{2, 3};

std::string Alone(RunOf run) {
    TestWorld w;
    Build(w, run.seed);
    for (int f = 0; f < kFrames; ++f) StepFrame(w, f, run.pressEvery);
    return Dump(w);
}

struct Marker : Component {};
struct Other : Component {
    int value = 42;
};

}  // namespace

TEST(WorldsOnOneThread, EachWorldRunsAsItWouldAloneInEitherOrderAndInterleaved) {
    const std::string aloneA = Alone(kA), aloneB = Alone(kB);
    ASSERT_NE(aloneA, aloneB) << "the two runs differ, so a mix-up would show";
    ASSERT_NE(aloneA.find("Copy3"), std::string::npos) << "copies were made";
    enum Order { AThenB, BThenA, Interleaved };
    for (Order order : {AThenB, BThenA, Interleaved}) {
        auto a = std::make_unique<TestWorld>();
        Build(*a, kA.seed);
        auto b = std::make_unique<TestWorld>();  // current from here on
        Build(*b, kB.seed);
        auto runAll = [](TestWorld& w, RunOf run) {
            for (int f = 0; f < kFrames; ++f) StepFrame(w, f, run.pressEvery);
        };
        if (order == AThenB) {
            runAll(*a, kA);
            runAll(*b, kB);
        } else if (order == BThenA) {
            runAll(*b, kB);
            runAll(*a, kA);
        } else {
            for (int f = 0; f < kFrames; ++f) {
                StepFrame(*a, f, kA.pressEvery);
                StepFrame(*b, f, kB.pressEvery);
            }
        }
        EXPECT_EQ(&World::Current(), &b->world) << "stepping leaves the current world as it was";
        EXPECT_EQ(Dump(*a), aloneA) << "order " << order;
        EXPECT_EQ(Dump(*b), aloneB) << "order " << order;
    }
}

TEST(WorldsOnOneThread, AWorldsMethodsActOnItWhileAnotherIsCurrent) {
    TestWorld first;
    TestWorld second;  // current
    first.world.Step(TestWorld::kFrame);
    first.world.Step(TestWorld::kFrame);
    EXPECT_EQ(Time::frameCount.value(), 0) << "the current world did not advance";
    {
        World::Scope scope(first.world);
        EXPECT_EQ(Time::frameCount.value(), 2);
    }

    GameObject& made = first.world.CreateObject("Made");
    Marker& marker = made.AddComponent<Marker>();
    EXPECT_EQ(made.handle().world, first.world.id());
    EXPECT_EQ(marker.handle().world, first.world.id());
    EXPECT_EQ(first.world.registry().Find(made.handle()), &made);
    EXPECT_EQ(second.world.registry().Find(made.handle()), nullptr);
    EXPECT_EQ(second.world.roots().size(), 0u);

    Ref<Marker> ref = marker;
    first.world.Destroy(made);
    first.world.Flush();
    EXPECT_EQ(first.world.roots().size(), 0u);
    EXPECT_EQ(first.world.components().size(), 0u);
    {
        World::Scope scope(first.world);
        EXPECT_FALSE(ref) << "destroyed from its own world, it is gone";
    }

    // Loading and copying: fields and references are set in the world loaded into.
    SceneLoader loader(first.world, "");
    loader.LoadText(R"({"objects": [{"name": "Tpl", "children": [{"name": "Inner"}], "components": [
                        {"type": "Roamer", "fields": {"wakes": 3, "partner": "Tpl/Inner"}}]}]})",
                    "inline.json");
    GameObject& copy = first.world.Instantiate(*first.world.FindPath("Tpl"));
    EXPECT_EQ(second.world.roots().size(), 0u);
    World::Scope scope(first.world);
    for (GameObject* g : {first.world.FindPath("Tpl"), &copy}) {
        auto* roamer = g->GetComponent<Roamer>();
        EXPECT_EQ(roamer->wakes, 3);
        EXPECT_EQ(roamer->partner.get(), &g->transform().GetChild(0).gameObject());
    }
}

TEST(WorldsOnOneThread, ARefReadsEmptyFromAnyWorldButItsOwnAndOnceItsWorldIsGone) {
    auto first = std::make_unique<TestWorld>();
    GameObject& x = first->Create("X");
    Ref<GameObject> toObject = x;
    Ref<Marker> toMarker = x.AddComponent<Marker>();
    // The same slots in another world hold objects of other types.
    {
        TestWorld second;
        GameObject& y = second.Create("Y");
        y.AddComponent<Other>();
        ASSERT_EQ(y.handle().slot, toObject.handle().slot);
        EXPECT_EQ(toObject.get(), nullptr);
        EXPECT_EQ(toMarker.get(), nullptr) << "not a pointer to an object of another type";
        World::Scope scope(first->world);
        EXPECT_EQ(toObject.get(), &x);
        EXPECT_NE(toMarker.get(), nullptr);
    }

    const WorldId gone = first->world.id();
    first.reset();
    // A new world that takes the destroyed world's index, with objects in the same slots.
    bool reused = false;
    for (int i = 0; i < 1000 && !reused; ++i) {
        TestWorld next;
        if (next.world.id().index != gone.index) continue;
        reused = true;
        EXPECT_NE(next.world.id(), gone);
        GameObject& z = next.Create("Z");
        z.AddComponent<Other>();
        ASSERT_EQ(z.handle().slot, toObject.handle().slot);
        EXPECT_EQ(toObject.get(), nullptr);
        EXPECT_EQ(toMarker.get(), nullptr);
    }
    EXPECT_TRUE(reused);
}

TEST(WorldsOnOneThread, ATweenIsCheckedAndReachedInItsOwnWorld) {
    TestWorld first;
    GameObject& moved = first.Create("Moved");
    int completions = 0;
    Tween tween = Tweens::LocalMove(moved.transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++completions; });
    TestWorld second;  // current, with no object in the target's slot
    EXPECT_FALSE(tween.IsActive()) << "read from another world";
    tween.Kill();  // does nothing from here
    {
        World::Scope scope(first.world);
        EXPECT_TRUE(tween.IsActive());
    }
    first.Frames(3);
    EXPECT_GT(moved.transform().localPosition.x, 0.0f) << "its target lives in its own world";
    first.Frames(5);
    EXPECT_EQ(moved.transform().localPosition.x, 1.0f);
    EXPECT_EQ(completions, 1);
    World::Scope scope(first.world);
    EXPECT_FALSE(tween.IsActive());
}
