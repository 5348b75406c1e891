// The dispatcher and the events across threads: order of actions posted from other threads,
// producers racing a draining main thread, and handler lists changed while invoked.
#include <atomic>
#include <thread>

#include "../SdkFixture.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/shared/Event.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// Posts actions from other threads and lets frames on the test's own thread run them, then changes
// an event's handlers while it is being invoked. Threads take a handle from Main before they start
// and post through it, and nothing runs until a World steps a frame with a dispatcher in place.
// Results that are not atomic are touched only by those actions or after a join.
TEST(DispatcherThreads, ActionsPostedFromAnotherThreadRunInOrderInTheNextFrameOnTheMainThread) {
    World w;
    MainThreadDispatcher::Instance();
    std::vector<std::string> ran;
    bool onMain = true;
    // The handle is fetched in the capture, so on the main thread, and only the posting happens
    // elsewhere. Joining at once makes both posts complete before the frame below.
    std::thread([&, main = MainThreadDispatcher::Main()] {
        main.Post([&] {
            ran.push_back("a");
            onMain = onMain && MainThreadDispatcher::IsMainThread();
        });
        main.Post([&] { ran.push_back("b"); });
    }).join();
    EXPECT_TRUE(ran.empty());
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(onMain);
}

TEST(DispatcherThreads, ProducersRacingTheDrainLoseNothingAndKeepTheirOwnOrder) {
    World w;
    MainThreadDispatcher::Instance();
    constexpr int kThreads = 4, kEach = 400;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by actions, on the main thread
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t, main = MainThreadDispatcher::Main()] {
            // The action may run long after this iteration, so t and i are captured by value; seen
            // outlives every action.
            for (int i = 0; i < kEach; ++i) main.Post([&seen, t, i] { seen[t].push_back(i); });
            ++finished;
        });
    while (finished < kThreads) w.Frames(1);
    for (auto& p : producers) p.join();
    // The last posts may have come after the loop's last drain, so one more frame picks them up.
    w.Frames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
        // With 400 entries in rising order, nothing was lost and no producer's actions overtook
        // each other. Order between producers is not checked.
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << t;
    }
}

TEST(DispatcherThreads, AnActionPostedBeforeAnyDispatcherExistsRunsOnceOneIsCreated) {
    World w;
    bool ran = false;
    std::thread([&, main = MainThreadDispatcher::Main()] { main.Post([&] { ran = true; }); }).join();
    MainThreadDispatcher::Instance();
    w.Frames(1);
    EXPECT_TRUE(ran);
}

TEST(EventThreads, HandlersAddedAndRemovedOnOtherThreadsDuringInvocationsAreSafe) {
    Event<int> event;
    std::atomic<long> total{0};
    event.Add([&](int v) { total += v; });  // stays throughout
    std::atomic<bool> stop{false};
    std::vector<std::thread> changers;
    for (int t = 0; t < 3; ++t)
        changers.emplace_back([&] {
            while (!stop) {
                EventToken token = event.Add([&](int v) { total += v; });
                // Each changer removes exactly the handler it added before it looks at the stop
                // flag again, so none is left behind when it ends.
                event.Remove(token);
            }
        });
    long invocations = 0;
    for (; invocations < 20000; ++invocations) event.Invoke(1);
    stop = true;
    for (auto& c : changers) c.join();
    EXPECT_EQ(event.Count(), 1u);
    // A lower bound, because temporary handlers caught by an invocation add to the same total.
    EXPECT_GE(total.load(), invocations);  // the permanent handler ran every time
}

}  // namespace
