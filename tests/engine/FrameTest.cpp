// The frame: phase order, time, routines and random numbers as the game relies on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Drives worlds frame by frame with small components that write down when they are called, then
// compares the record with the expected order. The tests cover the order of the phases, scaled and
// unscaled time, how long routines wait and what stops them, and random numbers and input kept
// apart per world. The later ones switch components on in the middle of an update pass to pin down
// which of them still run in it. The trace is shared by the whole file, so a test that reads it
// must clear it first.
std::vector<std::string> trace;

// Records each phase, and starts one routine from its first Update so that the trace shows where
// routines resume within a frame.
struct Phases : Component {
    void Start() override { trace.push_back("Start"); }
    void Update() override {
        trace.push_back("Update");
        // Only the first frame starts the routine; without the condition the second Update would
        // add another "routine begins" to the trace.
        if (Time::frameCount == 1) StartRoutine(Tick());
    }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
    Routine Tick() {
        trace.push_back("routine begins");  // at once, inside Update
        co_await NextFrame{};
        trace.push_back("routine");
    }
};

// Its routines log a name and the frame number at which they got that far, so tests can check the
// exact frame in which a wait ended.
struct Waiter : Component {
    std::vector<std::pair<std::string, int>> log;
    Routine WaitScaled(float s) {
        co_await Seconds(s);
        log.emplace_back("scaled", Time::frameCount);
    }
    Routine WaitReal(float s) {
        co_await RealSeconds(s);
        log.emplace_back("real", Time::frameCount);
    }
    // Logs on both sides of an awaited routine, to show that the parent goes on only after the
    // inner one has finished.
    Routine Outer() {
        log.emplace_back("outer", Time::frameCount);
        co_await Inner();
        log.emplace_back("outer done", Time::frameCount);
    }
    Routine Inner() {
        co_await Seconds(0.1f);
        log.emplace_back("inner", Time::frameCount);
    }
    // Has no end of its own, so it leaves the world's routine count only when something stops it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.emplace_back("tick", Time::frameCount);
        }
    }
};

}  // namespace

TEST(Frame, PhasesRunInOrderAndNewRoutinesWaitForTheNextFrame) {
    trace.clear();
    TestWorld w;
    w.Create("A").AddComponent<Phases>();
    w.Frames(2);
    // In the second frame the routine resumes between Update and LateUpdate. In the first it only
    // runs up to its co_await, inside the Update that started it.
    EXPECT_EQ(trace, (std::vector<std::string>{"Start", "Update", "routine begins", "LateUpdate", "Update",
                                               "routine", "LateUpdate"}));
}

TEST(Frame, AHookMayAddHooksWhileItRunsAndThoseOfItsPhaseRunInTheSamePass) {
    TestWorld w;
    std::vector<std::string> log;
    bool added = false;
    // Captures only references, so the hook is stored inside its std::function; enough hooks
    // are added to move a growing array, and the hook still reads its captures afterwards.
    w.world.AddFrameHook(FramePhase::BeforeInput, [&log, &added] {
        if (!std::exchange(added, true))
            for (int i = 0; i < 64; ++i)
                World::Current().AddFrameHook(i % 2 ? FramePhase::EndOfFrame : FramePhase::BeforeInput,
                                              [&log, i] { log.push_back(std::to_string(i)); });
        log.push_back("adder");
    });
    w.Frames(1);
    ASSERT_EQ(log.size(), 65u);
    EXPECT_EQ(log[0], "adder");
    EXPECT_EQ(log[1], "0") << "a hook of the running phase runs in the same pass";
    EXPECT_EQ(log[32], "62");
    EXPECT_EQ(log[33], "1") << "the others at their phase of the same frame";
    EXPECT_EQ(log[64], "63");
}

TEST(Frame, TimeAdvancesScaledAndUnscaled) {
    TestWorld w;
    Time::timeScale = 0.5f;
    w.Frames(60);
    EXPECT_NEAR(Time::time, 0.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0f, 1e-4);
    // The frame's delta is already scaled, while the frame count below does not depend on the
    // scale.
    EXPECT_FLOAT_EQ(Time::deltaTime, TestWorld::kFrame * 0.5f);
    EXPECT_EQ(Time::frameCount, 60);
}

TEST(Frame, ATimeScaleThatIsNotANumberStopsGameTimeButNotRealTime) {
    TestWorld w;
    auto& c = w.Create("A").AddComponent<Waiter>();
    c.StartRoutine(c.WaitScaled(0.5f));
    c.StartRoutine(c.WaitReal(0.5f));
    // Six frames at 1/60 s bring both clocks to 0.1 s before the scale goes bad.
    w.Frames(6);
    Time::timeScale = std::numeric_limits<float>::quiet_NaN();
    w.Advance(1.0f);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_NEAR(Time::time, 0.1f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime, 1.1f, 1e-4);
    // The real wait ended at 0.5 s of unscaled time. The scaled one has used 0.1 s of its 0.5 s
    // and is still held.
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_EQ(c.log[0].first, "real");
    Time::timeScale = 1;
    // The scaled wait needs 0.4 s more, so this is enough to end it, provided the bad scale left
    // nothing behind in the clock.
    w.Advance(0.5f);
    EXPECT_EQ(c.log.size(), 2u);
}

TEST(Routines, ScaledWaitsHoldAtTimeScaleZeroRealWaitsDoNot) {
    TestWorld w;
    auto& c = w.Create("A").AddComponent<Waiter>();
    c.StartRoutine(c.WaitScaled(0.5f));
    c.StartRoutine(c.WaitReal(0.5f));
    Time::timeScale = 0;
    w.Advance(1.0f);
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_EQ(c.log[0].first, "real");
    EXPECT_EQ(c.log[0].second, 30);  // 0.5 s of 1/60 s frames
    Time::timeScale = 1;
    w.Advance(0.5f);
    ASSERT_EQ(c.log.size(), 2u);
    // The first 60 frames added no game time. The wait's 0.5 s takes 30 frames from there, so it
    // ends in frame 90.
    EXPECT_EQ(c.log[1], std::make_pair(std::string("scaled"), 90));
}

TEST(Routines, AwaitedRoutineRunsInsideItsParent) {
    TestWorld w;
    auto& c = w.Create("A").AddComponent<Waiter>();
    c.StartRoutine(c.Outer());
    w.Advance(0.2f);
    using E = std::pair<std::string, int>;
    // Starting the routine runs it at once into Inner, before any frame, hence 0. Inner's 0.1 s
    // takes 6 frames, and the parent resumes in that same frame rather than one later.
    EXPECT_EQ(c.log, (std::vector<E>{{"outer", 0}, {"inner", 6}, {"outer done", 6}}));
}

TEST(Routines, HidingTheObjectStopsThemForGoodAndDestroyingTheComponentToo) {
    TestWorld w;
    auto& go = w.Create("A");
    auto& c = go.AddComponent<Waiter>();
    c.StartRoutine(c.Forever());
    w.Frames(2);
    EXPECT_EQ(c.log.size(), 2u);
    go.SetActive(false);
    // Hidden and shown again with no frame between, so the routine has to be stopped by the hiding
    // itself and not by a later check of whether the object is active.
    go.SetActive(true);
    w.Frames(3);
    EXPECT_EQ(c.log.size(), 2u) << "a stopped routine must not come back on reactivation";
    EXPECT_EQ(w.world.routines().count(), 0u);

    auto& d = w.Create("B").AddComponent<Waiter>();
    d.StartRoutine(d.Forever());
    w.world.Destroy(d);
    w.Frames(1);
    EXPECT_EQ(w.world.routines().count(), 0u);
    // Disabling only the component keeps its routines: only hiding its object or destroying it
    // ends them.
    auto& e = w.Create("C").AddComponent<Waiter>();
    e.StartRoutine(e.Forever());
    e.SetEnabled(false);
    w.Frames(2);
    EXPECT_EQ(e.log.size(), 2u);
}

TEST(Routines, StoppingOneComponentLeavesTheOthersAndItsLaterRoutinesRun) {
    TestWorld w;
    auto& a = w.Create("A").AddComponent<Waiter>();
    auto& b = w.Create("B").AddComponent<Waiter>();
    // The ended routine is there so that the stop below works on a list from which an entry has
    // already been removed.
    a.StartRoutine(a.WaitScaled(0));  // ends in the first frame and is swept
    a.StartRoutine(a.Forever());
    b.StartRoutine(b.Forever());
    w.Frames(2);
    a.StopAllRoutines();
    w.Frames(1);
    a.StartRoutine(a.Forever());
    w.Frames(2);
    auto ticks = [](const Waiter& c) {
        return std::count_if(c.log.begin(), c.log.end(), [](auto& e) { return e.first == "tick"; });
    };
    // The first component ticks in frames 1 and 2, misses frame 3 and ticks twice after its
    // restart, 4 in all. The other ticks in all 5 frames.
    EXPECT_EQ(ticks(a), 4);
    EXPECT_EQ(ticks(b), 5);
    EXPECT_EQ(w.world.routines().count(), 2u);
}

TEST(Random, FloatRangesIncludeBothEndsIntegerRangesExcludeTheTop) {
    TestWorld w;
    Random::InitState(7);
    int lo = 0, hi = 0;
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        // These count the lowest and highest values drawn. Each should come up in about a third of
        // the 20000 draws, near 6667, so the bound of 6000 below leaves room for chance.
        lo += n == 0;
        hi += n == 2;
        // Float arguments select the range that includes its top; the integer calls here exclude
        // it.
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        // With the top excluded, 0 is the only value this range can give.
        sawTop = sawTop || Random::Range(0, 1) != 0;
    }
    EXPECT_GT(lo, 6000);
    EXPECT_GT(hi, 6000);
    EXPECT_FALSE(sawTop);
    // An empty integer range gives its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(a, Random::value()) << "same seed, same numbers";
}

TEST(Frame, EachWorldHasItsOwnInputAndRandomNumbers) {
    TestWorld a;
    Random::InitState(7);
    const float first = Random::value();
    InputFrame held;
    held.pointerHeld = true;
    held.keys[static_cast<size_t>(Key::Space)] = true;
    a.world.input() = held;
    // The frame compares the held button with the one before it, which turns a new hold into a
    // press.
    a.Frames(1);
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    float second = 0;
    {
        TestWorld b;  // current while it lives
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_FALSE(Input::GetKey(Key::Space));
        // Reseeding here must not disturb the outer world, whose own generator has already given
        // one number.
        Random::InitState(7);
        EXPECT_EQ(Random::value(), first);
        second = Random::value();
        b.Frames(1);
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
    }
    EXPECT_TRUE(Input::GetMouseButton(0)) << "a world's input is its own";
    EXPECT_TRUE(Input::GetKey(Key::Space));
    // The outer world now gives its second number for seed 7, the same as the inner world's
    // second. A shared generator would be on its third.
    EXPECT_EQ(Random::value(), second) << "the other world's draws are its own";
}

namespace {

// Switches its target on during its own pass: the target runs in that pass only when it was
// created later (the pass has not reached it yet).
struct Switcher : Component {
    Component* target = nullptr;
    Component* woken = nullptr;
    GameObject* shown = nullptr;
    std::vector<std::string>* log = nullptr;
    void Update() override {
        log->push_back("switch");
        if (target) target->SetEnabled(true);
        if (woken) woken->SetUpdateAsleep(false);
        if (shown) shown->SetActive(true);
    }
};

// Adds its name to a shared log on every Update, so the log shows both who ran and in what order.
struct Logger : Component {
    std::string name;
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back(name); }
};

// An override out of reach of the type check still runs.
class HiddenUpdate : public Component {
public:
    int updates = 0;

private:
    // Being private, this cannot be named from outside the class, but a call through the base
    // class still reaches it.
    void Update() override { ++updates; }
};

}  // namespace

TEST(Frame, ComponentsSwitchedOnDuringUpdateRunThereOnlyWhenCreatedLater) {
    struct Case {
        const char* what;
        bool targetFirst;  // the target was created before the switcher
        enum How { Enabled, Shown, Woken } how;
        std::vector<std::string> secondFrame;
    };
    for (const Case& c : std::vector<Case>{
             {"later, enabled", false, Case::Enabled, {"switch", "target"}},
             {"later, shown", false, Case::Shown, {"switch", "target"}},
             {"later, woken", false, Case::Woken, {"switch", "target"}},
             {"earlier, enabled", true, Case::Enabled, {"switch"}},
             {"earlier, shown", true, Case::Shown, {"switch"}},
             {"earlier, woken", true, Case::Woken, {"switch"}},
         }) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        std::vector<std::string> log;
        GameObject& targetObject = w.Create("target");
        GameObject& switcherObject = w.Create("switcher");
        Switcher* s = c.targetFirst ? nullptr : &switcherObject.AddComponent<Switcher>();
        Logger& target = targetObject.AddComponent<Logger>();
        if (!s) s = &switcherObject.AddComponent<Switcher>();
        target.name = "target";
        target.log = &log;
        s->log = &log;
        w.Frames(1);  // both started
        if (c.how == Case::Shown) {
            targetObject.SetActive(false);
            s->shown = &targetObject;
        } else if (c.how == Case::Enabled) {
            target.SetEnabled(false);
            s->target = &target;
        } else {
            target.SetUpdateAsleep(true);
            s->woken = &target;
        }
        log.clear();
        w.Frames(1);
        EXPECT_EQ(log, c.secondFrame);
        log.clear();
        w.Frames(1);
        std::vector<std::string> both = c.targetFirst ? std::vector<std::string>{"target", "switch"}
                                                      : std::vector<std::string>{"switch", "target"};
        EXPECT_EQ(log, both);
    }
}

TEST(Frame, AnAsleepComponentMissesUpdatesThroughHidingAndShowingUntilWoken) {
    TestWorld w;
    std::vector<std::string> log;
    GameObject& go = w.Create("sleeper");
    Logger& sleeper = go.AddComponent<Logger>();
    sleeper.name = "sleeper";
    sleeper.log = &log;
    sleeper.SetUpdateAsleep(true);  // before its first frame: it still starts
    w.Frames(1);
    EXPECT_TRUE(sleeper.started());
    go.SetActive(false);
    go.SetActive(true);
    sleeper.SetEnabled(false);
    sleeper.SetEnabled(true);
    w.Frames(2);
    EXPECT_TRUE(log.empty());
    sleeper.SetUpdateAsleep(false);
    w.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"sleeper", "sleeper"}));
}

TEST(Frame, OnlyOverridesAreVisitedAndAHiddenOverrideCounts) {
    static_assert(Component::FrameCallbacksOf<Logger>() == Component::kUpdates);
    static_assert(Component::FrameCallbacksOf<Component>() == 0);
    static_assert(Component::FrameCallbacksOf<HiddenUpdate>() == Component::kUpdates);
    struct HearsExits : Component {
        void OnTriggerExit(Collider&) override {}
    };
    static_assert(Component::FrameCallbacksOf<HearsExits>() == Component::kTriggers);
    TestWorld w;
    GameObject& parent = w.Create("parent");
    GameObject& child = w.Create("child", &parent.transform());
    HiddenUpdate& h = child.AddComponent<HiddenUpdate>();
    w.Frames(2);
    EXPECT_EQ(h.updates, 2);
    // Hidden through a parent, moved out from under it, moved back.
    parent.SetActive(false);
    w.Frames(1);
    EXPECT_EQ(h.updates, 2);
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
    w.Frames(1);
    EXPECT_EQ(h.updates, 3);
    child.transform().SetParent(&parent.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    w.Frames(1);
    EXPECT_EQ(h.updates, 3);
}

namespace {

// Shows a group of objects in the middle of an update pass, in an order the test chooses. The
// flicker switches one component off and on again, which must not make it run twice.
struct GroupShower : Component {
    std::vector<GameObject*> show;  // shown in this order
    Component* flicker = nullptr;   // turned off and on again after the showing
    void Update() override {
        for (GameObject* g : show) g->SetActive(true);
        if (flicker) {
            flicker->SetEnabled(false);
            flicker->SetEnabled(true);
        }
        // Both requests are used up here, so they act in one frame only.
        show.clear();
        flicker = nullptr;
    }
};

}  // namespace

// Components shown during the pass, in any order, run later in it in creation order, once each.
TEST(Frame, ComponentsShownDuringUpdateRunInCreationOrderOnce) {
    TestWorld w;
    std::vector<std::string> log;
    GroupShower& shower = w.Create("shower").AddComponent<GroupShower>();
    std::vector<GameObject*> objects;
    std::vector<Logger*> loggers;
    for (const char* name : {"first", "second", "third"}) {
        GameObject& g = w.Create(name);
        Logger& l = g.AddComponent<Logger>();
        l.name = name;
        l.log = &log;
        objects.push_back(&g);
        loggers.push_back(&l);
    }
    w.Frames(1);  // all started
    for (GameObject* g : objects) g->SetActive(false);
    w.Frames(1);
    log.clear();
    // Shown third, first, second, unlike the order of creation, and the second is also flickered.
    // The log must still have each name once, in creation order.
    shower.show = {objects[2], objects[0], objects[1]};
    shower.flicker = loggers[1];
    w.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}
