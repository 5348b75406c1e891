// The main-thread dispatcher: creation and uniqueness, drain order, nested and failing actions.
#include <stdexcept>

#include "SdkFixture.h"
#include "engine/Routines.h"
#include "sdk/Core/MainThreadDispatcher.h"

using namespace sdk;
using sdk_test::World;

namespace {

TEST(MainThreadDispatcher, InstanceCreatesOneDispatcherOnItsOwnNamedObject) {
    World w;
    MainThreadDispatcher& d = MainThreadDispatcher::Instance();
    EXPECT_EQ(d.gameObject().name, "PinegroveMainThreadDispatcher");
    EXPECT_TRUE(d.gameObject().dontDestroyOnLoad);
    EXPECT_EQ(&MainThreadDispatcher::Instance(), &d);
    // Both reads of Instance share one root object; a second dispatcher would have added another.
    EXPECT_EQ(w.world.roots().size(), 1u);
}

// The queue starts as a, b. Running a puts c behind b, and the drain goes on until the queue is
// empty, so one frame yields a, b, c and leaves nothing pending.
TEST(MainThreadDispatcher, ActionsRunInEnqueueOrderAndOnesEnqueuedByAnActionRunInTheSameDrain) {
    World w;
    std::vector<std::string> ran;
    auto& d = MainThreadDispatcher::Instance();
    d.Enqueue([&] {
        ran.push_back("a");
        MainThreadDispatcher::Instance().Enqueue([&] { ran.push_back("c"); });
    });
    d.Enqueue([&] { ran.push_back("b"); });
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.pending(), 0u);
}

TEST(MainThreadDispatcher, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
    World w;
    std::vector<std::string> ran;
    auto& d = MainThreadDispatcher::Instance();
    d.Enqueue([&] { ran.push_back("a"); });
    d.Enqueue([] { throw std::runtime_error("boom"); });
    d.Enqueue([&] { ran.push_back("b"); });
    w.Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    ASSERT_EQ(w.services.log->Lines().size(), 1u);
    EXPECT_EQ(w.services.log->Lines()[0], (std::pair{engine::LogLevel::Error, std::string("boom")}));
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST(MainThreadDispatcher, DestroyingItsObjectLosesTheQueueAndTheNextReadMakesAFreshOne) {
    World w;
    bool ran = false;
    auto& first = MainThreadDispatcher::Instance();
    first.Enqueue([&] { ran = true; });
    w.world.Destroy(first.gameObject());
    // Carries out the removal that Destroy only requested. From here the reference first is
    // dangling and must not be used.
    w.world.Flush();
    EXPECT_FALSE(MainThreadDispatcher::HasInstance());
    auto& second = MainThreadDispatcher::Instance();
    EXPECT_EQ(second.pending(), 0u);
    // Gives the lost action a chance to run, which shows that it was dropped with the old queue
    // and not passed on.
    w.Frames(2);
    EXPECT_FALSE(ran);
}

// Unlike the test before, nothing is flushed here: the old object still exists but is marked for
// destruction, and Instance must not hand it out.
TEST(MainThreadDispatcher, AReadInTheFrameItsObjectIsDestroyedMakesAFreshOneThatStays) {
    World w;
    auto& first = MainThreadDispatcher::Instance();
    w.world.Destroy(first.gameObject());  // removed at the end of this frame
    bool ran = false;
    auto& second = MainThreadDispatcher::Instance();
    second.Enqueue([&] { ran = true; });
    EXPECT_NE(&second, &first);
    EXPECT_FALSE(second.gameObject().destroying());
    // The old object goes away during these frames. Its removal must neither clear the new
    // instance nor lose its queue, as the two checks below confirm.
    w.Frames(2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(&MainThreadDispatcher::Instance(), &second);
}

// The dispatcher that was there first wins. The newcomer marks the object it was added to, and the
// live one stays untouched.
TEST(MainThreadDispatcher, ASecondDispatcherRemovesItsOwnObjectAtOnce) {
    World w;
    auto& live = MainThreadDispatcher::Instance();
    auto& extra = w.world.CreateObject("Placed");
    extra.AddComponent<MainThreadDispatcher>();
    EXPECT_TRUE(extra.destroying());
    EXPECT_FALSE(live.gameObject().destroying());
}

TEST(MainThreadDispatcher, AnEnqueuedRoutineBelongsToTheDispatcherAndWaitsInGameTime) {
    World w;
    bool done = false;
    // The flag is passed as a parameter because a coroutine keeps copies of its parameters in its
    // own frame. A capture would live in the lambda object, which the routine can outlast.
    auto routine = [](bool* flag) -> engine::Routine {
        co_await engine::Seconds{1};
        *flag = true;
    };
    MainThreadDispatcher::Instance().EnqueueCoroutine(routine(&done));
    engine::Time::timeScale = 0;
    // Three times the wait, but with the time scale at 0 no game time passes, so the routine must
    // still be waiting.
    w.Advance(3);
    EXPECT_FALSE(done);
    engine::Time::timeScale = 1;
    w.Advance(1.1f);
    EXPECT_TRUE(done);
}

}  // namespace
