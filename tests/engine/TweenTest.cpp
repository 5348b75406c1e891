// Tweens: easing, properties, delay, time scale, pause, kill, completion chains and dead targets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Steps tweens frame by frame in a TestWorld and compares the tweened property with values worked
// out by hand. A call such as Tweens::LocalMove makes a tween and returns a handle, on which ease,
// delay, clock and completion are then set; the world's frames drive it from there. The numbers
// rest on 60 frames to a second, so 30 frames are the middle of a one-second tween. A tween
// belongs to the component it was made for: Kill, Pause and Play can take that component, and its
// destruction ends the tween.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation, whichever Euler angles or quaternion sign represent it.
bool SameRotation(Quaternion a, Quaternion b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Has nothing of its own to tween; it serves as the owner passed to Tweens::Float, whose lifetime
// bounds the tween's.
struct Counter : Component {};

}  // namespace

TEST(TweenEase, CurvesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float quarter, half, threeQuarters;
    };
    // At t = 0.25, InQuad is 0.25 * 0.25 = 0.0625, OutQuad is 1 - 0.75 * 0.75 = 0.4375 and OutCirc
    // is the square root of 0.4375. OutBack goes above 1 before it settles, so a result must not
    // be clamped to the range 0 to 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f);
    }
}

TEST(Tween, DefaultEaseIsOutQuadAndSetEaseReplacesIt) {
    TestWorld w;
    auto& a = w.Create("A");
    auto& b = w.Create("B");
    Tweens::LocalMove(a.transform(), {4, 0, 0}, 1);
    Tweens::LocalMove(b.transform(), {4, 0, 0}, 1).SetEase(Ease::InQuad);
    // Half of the second: out-quad has covered 0.75 of the way (x = 3), in-quad 0.25 (x = 1).
    w.Frames(30);
    EXPECT_NEAR(a.transform().localPosition.x, 4 * 0.75f, kTol);
    EXPECT_NEAR(b.transform().localPosition.x, 4 * 0.25f, kTol);
}

// Each property: halfway with linear easing, then exactly the end value, from a start that is
// not zero (so a tween that ignores its start value shows).
TEST(Tween, EveryPropertyMovesFromItsCurrentValueToTheEnd) {
    struct Case {
        const char* name;
        std::function<Tween(GameObject&)> start;  // sets a start value and makes the tween
        std::function<Vector3(GameObject&)> read;
        Vector3 half, end;
    };
    const std::vector<Case> cases = {
        {"LocalMove",
         [](GameObject& g) {
             g.transform().SetLocalPosition({2, 2, 2});
             return Tweens::LocalMove(g.transform(), {4, 0, 6}, 1);
         },
         [](GameObject& g) { return g.transform().localPosition; },
         {3, 1, 4},
         {4, 0, 6}},
        {"Move under a moved parent",
         [](GameObject& g) {
             g.transform().SetLocalPosition({1, 0, 0});  // world (11, 0, 0)
             return Tweens::Move(g.transform(), {13, 4, 0}, 1);
         },
         [](GameObject& g) { return g.transform().position(); },
         {12, 2, 0},
         {13, 4, 0}},
        {"LocalScale",
         [](GameObject& g) {
             return Tweens::LocalScale(g.transform(), {3, 3, 0}, 1);
         },
         [](GameObject& g) { return g.transform().localScale; },
         {2, 2, 0.5f},
         {3, 3, 0}},
        {"Fade",
         [](GameObject& g) {
             auto& image = g.AddComponent<Image>();
             image.color.a = 0.2f;
             return Tweens::Fade(image, 1, 1);
         },
         [](GameObject& g) { return Vector3(g.GetComponent<Image>()->color.a, 0, 0); },
         {0.6f, 0, 0},
         {1, 0, 0}},
        {"Fill",
         [](GameObject& g) {
             auto& image = g.AddComponent<Image>();
             image.fillAmount = 0;
             return Tweens::Fill(image, 0.5f, 1);
         },
         [](GameObject& g) { return Vector3(g.GetComponent<Image>()->fillAmount, 0, 0); },
         {0.25f, 0, 0},
         {0.5f, 0, 0}},
        {"Size",
         [](GameObject& g) {
             return Tweens::Size(g.AddComponent<RectTransform>(), {20, 300}, 1);
         },
         [](GameObject& g) { return Vector3(g.GetComponent<RectTransform>()->sizeDelta, 0); },
         {60, 200, 0},
         {20, 300, 0}},
        {"Float",
         [](GameObject& g) {
             auto& c = g.AddComponent<Counter>();
             return Tweens::Float(c, 10, 20, 1, [&g](float v) {
                 g.transform().SetLocalPosition(
                     {v, g.transform().localPosition.y, g.transform().localPosition.z});
             });
         },
         [](GameObject& g) { return Vector3(g.transform().localPosition.x, 0, 0); },
         {15, 0, 0},
         {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        auto& parent = w.Create("Parent");
        parent.transform().SetLocalPosition({10, 0, 0});
        auto& g = w.Create("G", &parent.transform());
        Tween t = c.start(g).SetEase(Ease::Linear);
        EXPECT_TRUE(t.IsActive());
        w.Frames(30);
        ExpectNear(c.read(g), c.half, 1e-3f);
        EXPECT_TRUE(t.IsActive());
        w.Frames(30);
        EXPECT_EQ(c.read(g), c.end);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Tween, RotationTurnsEachAngleTheShortestWayRound) {
    TestWorld w;
    auto& g = w.Create("G");
    g.transform().SetLocalEulerAngles({10, 350, 170});
    // x 10 -> 350 and y 350 -> 10 both pass through 0; z 170 -> 190 passes through 180.
    Tweens::LocalRotate(g.transform(), {350, 10, 190}, 1).SetEase(Ease::Linear);
    w.Frames(15);
    // A quarter of each 20 degree turn is 5 degrees. The long way round is 340 degrees, which
    // would put x at 95 by now.
    EXPECT_TRUE(SameRotation(g.transform().localRotation, EulerToQuaternion({5, 355, 175})));
    w.Frames(15);
    EXPECT_TRUE(SameRotation(g.transform().localRotation, EulerToQuaternion({0, 0, 180})));
    w.Frames(30);
    EXPECT_TRUE(SameRotation(g.transform().localRotation, EulerToQuaternion({350, 10, 190})));
}

TEST(Tween, JumpArcsRiseAndFallOverEachJump) {
    struct Case {
        int count;
        int frames;  // of 60
        float y;     // linear y change of 2 plus the arc of height 1
    };
    // Within one jump the arc is 4p(1 - p) for its progress p: 0.75 at a quarter, 1 in the middle.
    // With two jumps, frame 15 is the middle of the first, frame 30 the landing between them and
    // frame 45 the middle of the second.
    const Case cases[] = {
        {1, 15, 0.5f + 0.75f}, {1, 30, 1 + 1.0f}, {1, 45, 1.5f + 0.75f},
        {2, 15, 0.5f + 1.0f},  {2, 30, 1 + 0.0f}, {2, 45, 1.5f + 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", frame " + std::to_string(c.frames));
        TestWorld w;
        auto& g = w.Create("G");
        Tweens::LocalJump(g.transform(), {4, 2, 8}, 1, c.count, 1).SetEase(Ease::Linear);
        w.Frames(c.frames);
        float t = c.frames / 60.0f;
        ExpectNear(g.transform().localPosition, {4 * t, c.y, 8 * t}, 1e-3f);
        w.Frames(60 - c.frames);
        EXPECT_EQ(g.transform().localPosition, Vector3(4, 2, 8));
    }
}

TEST(Tween, JumpEasesOnlyTheHeightChangeAndWorksInWorldSpace) {
    TestWorld w;
    auto& parent = w.Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& g = w.Create("G", &parent.transform());
    Tweens::Jump(g.transform(), {14, 2, 0}, 1, 1, 1);  // default out quad
    w.Frames(30);
    ExpectNear(g.transform().position(), {12, 2 * 0.75f + 1, 0}, 1e-3f);  // x linear, y eased plus the peak
    w.Frames(30);
    ExpectNear(g.transform().localPosition, {4, 2, 0});
}

TEST(Tween, DelayWaitsThenReadsTheStartValueWhenItStarts) {
    TestWorld w;
    auto& g = w.Create("G");
    Tween t = Tweens::LocalMove(g.transform(), {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    w.Frames(27);
    EXPECT_EQ(g.transform().localPosition.x, 0);
    EXPECT_TRUE(t.IsActive());
    g.transform().SetLocalPosition(
        {6, g.transform().localPosition.y,
         g.transform().localPosition.z});  // moved during the delay: the tween starts from here
    w.Frames(3 + 30);
    EXPECT_NEAR(g.transform().localPosition.x, 8, 1e-3f);
    w.Frames(30);
    EXPECT_EQ(g.transform().localPosition.x, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, RealTimeTweensRunWhileTheTimeScaleIsZeroAndScaledOnesWait) {
    TestWorld w;
    auto& real = w.Create("Real");
    auto& scaled = w.Create("Scaled");
    bool realDone = false, scaledDone = false;
    Tweens::LocalScale(real.transform(), {2, 2, 2}, 0.5f).SetRealTime().OnComplete([&] { realDone = true; });
    Tweens::LocalScale(scaled.transform(), {2, 2, 2}, 0.5f).SetDelay(0.1f).OnComplete([&] {
        scaledDone = true;
    });
    Time::timeScale = 0;
    // A real second, enough for the 0.5 s real-time tween, but no game time, so the other has not
    // even used up its delay.
    w.Frames(60);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real.transform().localScale, Vector3(2, 2, 2));
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(scaled.transform().localScale, Vector3(1, 1, 1));
    Time::timeScale = 2;  // scaled tweens go twice as fast: 0.6 s of game time in 0.3 s
    // At double speed a frame is 1/30 s, so 0.6 s takes 18 frames. Checking after 17 and after 19
    // leaves a frame on each side for rounding.
    w.Frames(17);
    EXPECT_FALSE(scaledDone);
    w.Frames(2);
    EXPECT_TRUE(scaledDone);
}

TEST(Tween, PauseFreezesValueDelayAndCompletionUntilPlay) {
    TestWorld w;
    auto& g = w.Create("G");
    auto& h = w.Create("H");
    int done = 0;
    Tween move =
        Tweens::LocalMove(g.transform(), {6, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Tween delayed = Tweens::LocalScale(g.transform(), {0, 0, 0}, 0.5f).SetDelay(0.8f);
    Tween other = Tweens::LocalMove(h.transform(), {6, 0, 0}, 1).SetEase(Ease::Linear);
    w.Frames(30);
    // Pausing by transform reaches both of its tweens, the running move and the scale still in its
    // delay; the tween on h is paused through its handle.
    Tweens::Pause(g.transform());
    other.Pause();
    w.Frames(120);
    EXPECT_NEAR(g.transform().localPosition.x, 3, 1e-3f);
    EXPECT_NEAR(h.transform().localPosition.x, 3, 1e-3f);
    EXPECT_EQ(g.transform().localScale, Vector3(1, 1, 1));  // its delay is frozen too
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(move.IsActive() && delayed.IsActive() && other.IsActive());

    Tweens::Play(g.transform());
    other.Play();
    // Frame 45 of play: the moves are at 0.75 of 6, which is 4.5, and the delay has used 0.75 of
    // its 0.8 s.
    w.Frames(15);
    EXPECT_NEAR(g.transform().localPosition.x, 4.5f, 1e-3f);
    EXPECT_NEAR(h.transform().localPosition.x, 4.5f, 1e-3f);
    EXPECT_EQ(g.transform().localScale, Vector3(1, 1, 1));  // 0.05 s of its delay is left
    w.Frames(15);
    EXPECT_EQ(done, 1);
    // The scale needs 0.8 + 0.5 = 1.3 s, or 78 frames; these bring the total to 90, not counting
    // the pause.
    w.Frames(30);
    EXPECT_EQ(g.transform().localScale, Vector3(0, 0, 0));
}

TEST(Tween, KillLeavesTheValueWhereItIsAndSkipsTheCompletion) {
    TestWorld w;
    auto& g = w.Create("G");
    bool done = false;
    Tween t =
        Tweens::LocalMove(g.transform(), {6, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Tweens::LocalScale(g.transform(), {3, 3, 3}, 1).SetEase(Ease::Linear);
    w.Frames(30);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::Kill(g.transform()), 1);  // only the scale tween was left
    w.Frames(60);
    EXPECT_NEAR(g.transform().localPosition.x, 3, 1e-3f);
    EXPECT_NEAR(g.transform().localScale.x, 2, 1e-3f);
    EXPECT_FALSE(done);
    t.Kill(true);  // a dead handle does nothing
    EXPECT_FALSE(done);
}

TEST(Tween, KillWithCompleteJumpsToTheEndThenRunsCompletions) {
    TestWorld w;
    auto& g = w.Create("G");
    auto& image = g.AddComponent<Image>();
    std::vector<std::string> seen;
    Tweens::LocalMove(g.transform(), {6, 0, 0}, 1).OnComplete([&] {
        seen.push_back("move at " + std::to_string(static_cast<int>(g.transform().localPosition.x)));
    });
    Tweens::LocalScale(g.transform(), {3, 3, 3}, 1).SetDelay(5).OnComplete([&] {
        seen.push_back("scale at " + std::to_string(static_cast<int>(g.transform().localScale.x)));
    });
    Tween fade = Tweens::Fade(image, 0, 1).OnComplete([&] { seen.push_back("fade"); });
    w.Frames(10);
    // The scale tween is still waiting out its 5 s delay, yet it too is taken to its end value and
    // completed. Each value is set before its callback runs, which is why the texts read 6 and 3.
    EXPECT_EQ(Tweens::Kill(g.transform(), true), 2);  // the image tween belongs to the image
    EXPECT_EQ(seen, (std::vector<std::string>{"move at 6", "scale at 3"}));
    fade.Kill(true);
    EXPECT_EQ(image.color.a, 0);
    EXPECT_EQ(seen.back(), "fade");
    // Passes the move's and the fade's planned end, to show that a completion already run does not
    // run again.
    w.Frames(60);
    EXPECT_EQ(seen.size(), 3u);
}

// The interface's punch: stop the text's tweens, scale up, and on completion scale back.
TEST(Tween, CompletionChainsAndAPunchInterruptedMidWayRunsFromTheCurrentScale) {
    TestWorld w;
    auto& text = w.Create("Text");
    int backs = 0;
    auto punch = [&] {
        // Called without the complete flag, so the interrupted tween's callback does not run and
        // cannot start a scale back that would fight the new one.
        Tweens::Kill(text.transform());
        Tweens::LocalScale(text.transform(), {1.2f, 1.2f, 1.2f}, 0.1f).SetEase(Ease::OutCirc).OnComplete([&] {
            EXPECT_EQ(text.transform().localScale, Vector3(1.2f, 1.2f, 1.2f));  // final value is set first
            Tweens::LocalScale(text.transform(), {1, 1, 1}, 0.1f).SetEase(Ease::InCirc).OnComplete([&] {
                ++backs;
            });
        });
    };
    punch();
    // Half of the 6 frames: out-circ is at about 0.866, so the scale is about 1 + 0.2 * 0.866 =
    // 1.173.
    w.Frames(3);
    float midway = text.transform().localScale.x;
    EXPECT_GT(midway, 1.05f);
    EXPECT_LT(midway, 1.2f);
    punch();
    w.Frames(1);
    // One frame on from 1.173 gives about 1.188, while a restart from 1 would give about 1.11.
    EXPECT_GT(text.transform().localScale.x, midway);  // no snap back to 1
    w.Frames(5);
    EXPECT_NEAR(text.transform().localScale.x, 1.2f, 1e-6f);
    // The way back is made in the completion and starts with the next frame; it takes 6 frames,
    // and the seventh is spare for rounding.
    w.Frames(7);
    EXPECT_EQ(text.transform().localScale, Vector3(1, 1, 1));
    EXPECT_EQ(backs, 1);  // the interrupted chain never scaled back
}

TEST(Tween, CompletionsMayKillAndCreateTweensDuringTheStep) {
    TestWorld w;
    auto& a = w.Create("A");
    auto& b = w.Create("B");
    auto& c = w.Create("C");
    bool bDone = false;
    Tween next;
    Tweens::LocalMove(a.transform(), {1, 0, 0}, 0.5f).OnComplete([&] {
        Tweens::Kill(b.transform());
        next = Tweens::LocalMove(c.transform(), {6, 0, 0}, 1).SetEase(Ease::Linear);
    });
    // Created after A, so stepped after A's completion in the same frame.
    Tween bt = Tweens::LocalMove(b.transform(), {1, 0, 0}, 0.5f).OnComplete([&] { bDone = true; });
    w.Frames(30);
    EXPECT_FALSE(bt.IsActive());
    EXPECT_FALSE(bDone);
    // Out-quad at frame 29 of 30 is 1 - (1/30)^2, about 0.9989: close to 1, but still below it.
    EXPECT_LT(b.transform().localPosition.x, 1);  // left at its previous frame's value
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(c.transform().localPosition.x, 0);  // a tween made during a step starts with the next
    w.Frames(30);
    EXPECT_NEAR(c.transform().localPosition.x, 3, 1e-3f);
}

TEST(Tween, ATweenWhoseTargetIsDestroyedEndsSilently) {
    Tween kept;
    {
        TestWorld w;
        auto& g = w.Create("G");
        auto& holder = w.Create("Holder");
        auto& counter = holder.AddComponent<Counter>();
        int sets = 0, completions = 0;
        // 0.025 s is one and a half frames: the first frame steps the tween without ending it, and
        // the second would complete it.
        Tween move = Tweens::LocalMove(g.transform(), {1, 0, 0}, 0.025f).OnComplete([&] { ++completions; });
        Tween value =
            Tweens::Float(counter, 0, 1, 0.025f, [&](float) { ++sets; }).OnComplete([&] { ++completions; });
        Tween delayed =
            Tweens::LocalScale(g.transform(), {2, 2, 2}, 1).SetDelay(1).OnComplete([&] { ++completions; });
        w.Frames(1);
        EXPECT_EQ(sets, 1);
        w.world.Destroy(g);
        // Removes just the component and leaves its holder, so the Float tween must follow the
        // Counter and not the object.
        w.world.Destroy(counter);
        w.world.Flush();
        w.Frames(1);  // both would have completed in this frame
        EXPECT_EQ(sets, 1);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(move.IsActive() || value.IsActive() || delayed.IsActive());
        delayed.Kill(true);
        EXPECT_EQ(completions, 0);

        auto& h = w.Create("H");
        kept = Tweens::LocalMove(h.transform(), {1, 0, 0}, 5);
        w.world.Destroy(h);
        w.world.Flush();
        kept.Kill(true);  // target already gone between frames: still silent, nothing written
        EXPECT_EQ(completions, 0);
        // Points the handle at a running tween whose target is still alive when the world goes out
        // of scope.
        kept = Tweens::LocalMove(w.Create("I").transform(), {1, 0, 0}, 5);
    }
    EXPECT_FALSE(kept.IsActive());  // its world is gone
    kept.Kill(true);
}
