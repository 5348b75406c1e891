// The stage tracker: activation after the SDK start, stage events and the log texts.
#include "SdkFixture.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/services/AttributionSdk.h"

using namespace sdk;
using namespace sdk_test;
using sdk::services::AttributionSdk;

namespace {

const std::string kNotInitialized = Info("Event Tracker is NOT initialized!");

TEST(EventTracker, BeforeTheSdkHasStartedCallsOnlyLogThatItIsInactiveButStagesStillReport) {
    World w;
    // Start-up is only scheduled here and no time is advanced, so the tracker is still inactive
    // for the calls below.
    SdkRuntime::AfterFirstScene();
    EventTracker::TryStage(3, "Stage");
    // Logs that the tracker is inactive and still sends Stage10: the stage event to the
    // attribution SDK does not depend on activation. Trying stage 3 sends nothing.
    EventTracker::ClearStage(10, "Stage");
    EventTracker::LogCustomEvent("x");
    EXPECT_EQ(w.Lines(), (std::vector<std::string>{kNotInitialized, kNotInitialized, kNotInitialized}));
    EXPECT_EQ(AttributionSdk::Events(), std::vector<std::string>{"Stage10"});
}

TEST(EventTracker, ActivatesWhenTheSdkHasStartedAndLogsEveryCall) {
    World w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_TRUE(EventTracker::isInitialized());
    EXPECT_EQ(w.Count(Info("Initialize Event Tracker")), 1);
    // Removes the start-up lines, among them the tracker's own, so the list below can be compared
    // in full.
    w.ClearLog();
    EventTracker::Initialize();
    EventTracker::TryStage(4, "Stage");
    // Stage 11 sends no event, which is why the event list at the end must be empty.
    EventTracker::ClearStage(11, "Stage");
    EventTracker::LogCustomEvent("x");
    // Parameters follow the header line as "key : value", one to a line, with a line break after
    // the last one too.
    EventTracker::LogCustomEvent("x", {{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(w.Lines(), (std::vector<std::string>{
                             Info("Event Tracker is already initialized!"),
                             Info("Default Event Tracker: Trying Stage 4"),
                             Info("Default Event Tracker: Cleared Stage 11"),
                             Info("Default Event Tracker: x logged without any parameters"),
                             Info("Default Event Tracker: x logged with parameters: \na : 1\nb : 2\n"),
                         }));
    EXPECT_TRUE(AttributionSdk::Events().empty());
}

TEST(EventTracker, StagesTenTwentyAndThirtySendAnEventOnEveryCall) {
    World w;
    // Stage 10 is given twice to show that repeats are not filtered. Its neighbours 9 and 11 send
    // nothing, and neither does 40, so being a multiple of ten is not enough. The SDK is not
    // started here at all.
    for (int stage : {9, 10, 10, 11, 20, 30, 40}) EventTracker::ClearStage(stage, "Stage");
    EXPECT_EQ(AttributionSdk::Events(),
              (std::vector<std::string>{"Stage10", "Stage10", "Stage20", "Stage30"}));
}

}  // namespace
