// The interface motion widgets: pulse, breathing scale, glint sweep and spinner.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "game/ui/GlowButton.h"
#include "game/ui/LoadingPanelRotator.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/UpgradeButtonAnim.h"
#include "support/TestWorld.h"

using engine::GameObject;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = TestWorld::kFrame;

// The largest x scale seen over the given seconds, frame by frame.
float PeakOver(TestWorld& w, engine::Transform& t, float seconds) {
    float peak = 0;
    // The cast drops any part of a frame, so the scan covers whole frames only and may end just
    // short of the time asked for.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        w.Frames(1);
        peak = std::max(peak, t.localScale.x);
    }
    return peak;
}

}  // namespace

TEST(MotionWidgets, TheUpgradeButtonRestsAMinuteThenPulsesThreeTimesInThreeSeconds) {
    TestWorld w;
    GameObject& button = w.Create("UpgradeButton");
    button.AddComponent<game::UpgradeButtonAnim>();
    engine::Transform& t = button.transform();
    // Stops one frame short of the minute so that the start of the first pulse stays out of the
    // window.
    EXPECT_FLOAT_EQ(PeakOver(w, t, 60.0f - kFrame), 1);
    // Three peaks of 1.15, one each second.
    for (int pulse = 0; pulse < 3; ++pulse) {
        SCOPED_TRACE(pulse);
        // The peak lies at half a second, and two extra frames make sure it is inside the window.
        // The Advance below takes the same two frames off again, so each pass lasts exactly one
        // second and the three stay in step with the pulses.
        EXPECT_NEAR(PeakOver(w, t, 0.5f + 2 * kFrame), 1.15f, 0.01f);
        w.Advance(0.5f - 2 * kFrame);
        EXPECT_NEAR(t.localScale.x, 1, 0.02f);
    }
    float rest = PeakOver(w, t, 59.0f);
    EXPECT_NEAR(rest, 1, 0.02f) << "then another minute's rest";
    // With 59 s already watched, two more seconds reach past the end of the rest at 60 s and over
    // the next peak at about 60.5 s.
    EXPECT_NEAR(PeakOver(w, t, 2.0f), 1.15f, 0.01f);
}

TEST(MotionWidgets, AScaleAnimGrowsAndShrinksOncePerInterval) {
    TestWorld w;
    GameObject& label = w.Create("Label");
    auto& anim = label.AddComponent<game::ScaleAnim>();
    anim.smallScale = {1, 1, 1};
    anim.largeScale = {1.5f, 1.5f, 1.5f};
    anim.interval = 2;
    engine::Transform& t = label.transform();
    // Growing in-quad, a quarter of the interval in has gone a quarter of the way; shrinking
    // out-quad, three quarters in has come three quarters back.
    const struct {
        float scale;
        const char* when;
    } quarters[] = {
        {1.125f, "a quarter in"}, {1.5f, "half way"}, {1.125f, "three quarters in"}, {1.0f, "the end"}};
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const auto& q : quarters) {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", " << q.when);
            w.Advance(0.5f);
            EXPECT_NEAR(t.localScale.x, q.scale, 0.02f);
        }
}

TEST(MotionWidgets, TheSpinnerTurnsInRealTimeWhileTheGameIsFrozen) {
    TestWorld w;
    GameObject& spinner = w.Create("Spinner");
    spinner.AddComponent<game::LoadingPanelRotator>().rotateSpeed = 90;
    w.Frames(1);
    // Freezes game time, while Advance below still runs frames. A spinner driven by scaled time
    // would not turn at all.
    engine::Time::timeScale = 0;
    engine::Quaternion start = spinner.transform().localRotation;
    w.Advance(1.0f);
    engine::Quaternion end = spinner.transform().localRotation;
    // The inverse of the start rotation leaves only the turn made since then: 90 degrees per
    // second for one second. The angle has no sign, so the direction is checked through the axis
    // below.
    float turned = glm::degrees(glm::angle(glm::inverse(start) * end));
    EXPECT_NEAR(turned, 90, 2);
    // Clockwise seen from the front: about -z.
    engine::Vector3 axis = glm::axis(glm::inverse(start) * end);
    EXPECT_NEAR(axis.z, -1, 1e-3f);
    engine::Time::timeScale = 1;
}

TEST(MotionWidgets, AGlintRestartsFromTheLeftEachTimeItIsShownThenSweepsEveryFiveSeconds) {
    TestWorld w;
    w.world.SuspendLifecycle();  // the scene sets the fields before the glint wakes
    GameObject& button = w.Create("Button");
    GameObject& glint = w.Create("Glint", &button.transform());
    auto& glow = glint.AddComponent<game::GlowButton>();
    glow.rangeX = 40;
    glow.timeToMove = 1;
    w.world.ResumeLifecycle();
    engine::Transform& t = glint.transform();
    // Expects a glint that has just been shown and starts its wait now. The two steps add up to 6
    // s and one frame: 5 s of waiting, 1 s of sweep and a frame to settle at the right end.
    auto sweepOnce = [&] {
        EXPECT_FLOAT_EQ(t.localPosition.x, -40);
        w.Advance(5.0f - 2 * kFrame);
        EXPECT_FLOAT_EQ(t.localPosition.x, -40) << "waits 5 s";
        w.Advance(1.0f + 3 * kFrame);
        EXPECT_NEAR(t.localPosition.x, 40, 0.01f) << "sweeps in timeToMove";
    };
    w.Frames(1);
    sweepOnce();
    w.Advance(3.0f);  // half way to the next sweep
    // Sweeps start every 5 s, counted from start to start: the first runs from 5 to 6 s, the next
    // begins at 10 s, and 6 + 3 + 1.5 = 10.5 s falls in its middle.
    w.Advance(1.5f);  // and half way through it
    EXPECT_GT(t.localPosition.x, -40);
    EXPECT_LT(t.localPosition.x, 40);
    // Hides the parent and not the glint itself, so the glint has to react to losing visibility
    // through its button.
    button.SetActive(false);
    w.Advance(2.0f);
    button.SetActive(true);
    // No frame runs between showing the button and the first check inside, so the glint must
    // already be back at -40 by then, and the full 5 s wait starts over.
    sweepOnce();
}
