// The off-screen wasp pointer: where on the edge it goes, when it shows and when it hides.
#include <gtest/gtest.h>

#include "RaidWorld.h"
#include "engine/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;
using engine::Vector3;
using game::EnemyBee;
using game_tests::RaidWorld;

namespace {

// Starts a raid world with the player at the origin and gives tests the arrow's visibility and
// screen position. The tutorial preference is stored before Begin so that the game starts with it.
// A test places a wasp, runs a frame and then reads Shown and At.
struct Pointer {
    Pointer() {
        w.services.prefs->SetInt("EnemyTutorial", 1);
        w.Begin();
        w.PlacePlayer({0, 0, 0});
        w.Frames(1);
    }
    // Wasp i alive and held still at a world position.
    EnemyBee& WaspAt(int i, Vector3 at) {
        // The worker bee with the wasp's index is added before the release, 50 units to the side.
        // Speed zero and the position come after the release, so they override whatever it set.
        w.AddWorkerBee(i, at + Vector3(50, 0, 0));
        EnemyBee& wasp = w.Release(i);
        wasp.speed = 0;
        wasp.transform().SetPosition(at);
        return wasp;
    }
    bool Shown() const { return w.navigator->activeSelf(); }
    Vector2 At() const { return w.navigator->GetComponent<engine::RectTransform>()->ScreenPosition(); }
    RaidWorld w;
};

}  // namespace

TEST(EnemyDetector, ReservesTheSame168PixelsForTheBannerOnEveryScreen) {
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {1080, 2400}, {2960, 1440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Pointer p;
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        // Start is called again by hand so that the detector works from the screen size just set.
        p.w.detector->Start();
        float usable = static_cast<float>(c.height - 168);
        EXPECT_FLOAT_EQ(p.w.detector->screenHeight, usable);
        // The angle from the vertical to a corner, in degrees. For 1280x720 it is atan(1280 / 552)
        // = 66.7.
        EXPECT_FLOAT_EQ(p.w.detector->screenAngle,
                        std::atan(static_cast<float>(c.width) / usable) * 57.29578f);
        EXPECT_EQ(p.w.detector->bannerPixel, Vector2(0, 168));
        // The bottom edge sits on the reserve's top, the top edge at the screen's top.
        EXPECT_FLOAT_EQ(p.w.detector->EdgePoint(-90, c.width).y, 168);
        EXPECT_FLOAT_EQ(p.w.detector->EdgePoint(90, c.width).y, static_cast<float>(c.height));
    }
}

TEST(EnemyDetector, PinsTheArrowToTheEdgeOnTheWaspsSide) {
    Pointer p;
    const game::EnemyDetector& d = *p.w.detector;
    float s = d.screenAngle;  // 66.7: the corners are at 23.3, 156.7, -23.3 and -156.7 degrees
    // The usable area is 1280 by 552, so its centre is at (640, 168 + 276). At 45 degrees the
    // arrow is at x = 640 + 276 = 916 on the top edge; at 10 degrees it is at y = 444 + 113 = 557
    // on the right edge; at -170 degrees it is as far below the middle on the left, at 331.
    struct Case {
        float angle;
        Vector2 at;
    } cases[] = {
        {90, {640, 720}},                                         // top, centred above the banner
        {45, {640 + 276 * std::tan(45 * engine::Deg2Rad), 720}},  // top, right of centre
        {-90, {640, 168}},                                        // bottom, on the banner's top
        {0, {1280, 168 + 276}},                                   // right, half-way up
        {10, {1280, 168 + 640 * std::tan(10 * engine::Deg2Rad) + 276}},
        {180, {0, 168 + 276}},  // left
        {-170, {0, 168 + 276 - 640 * std::tan(-170 * engine::Deg2Rad)}},
        {90 - s + 0.01f, {1280, 720}},  // just inside the top, at its corner
        {s - 90 + 0.01f, {1280, 168}},  // just inside the right, at its corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Vector2 at = d.EdgePoint(c.angle, 1280);
        // The 0.01 degree step off a corner moves the point by up to about 0.3 pixels, which the
        // tolerance of 0.5 absorbs.
        EXPECT_NEAR(at.x, c.at.x, 0.5f);
        EXPECT_NEAR(at.y, c.at.y, 0.5f);
    }
}

TEST(EnemyDetector, AWaspStraightAlongZFromThePlayerGetsTheArrowTopCentreRotatedAFullTurn) {
    Pointer p;
    p.WaspAt(0, {0, 0.2f, 30});
    p.w.Frames(1);
    ASSERT_TRUE(p.Shown());
    EXPECT_NEAR(p.At().x, 640, 0.5f);
    EXPECT_NEAR(p.At().y, 720, 0.5f);
    float z = p.w.navigator->transform().localEulerAngles().z;
    // A turn near zero may read as slightly above 0 or slightly below 360, so the distance to the
    // nearer one is checked: 359.95 counts as 0.05.
    EXPECT_NEAR(std::min(z, 360 - z), 0, 0.1f);
}

TEST(EnemyDetector, AfterTheWindowIsResizedTheArrowSitsOnTheNewEdges) {
    struct Case {
        int width, height;
    } cases[] = {{1600, 900}, {960, 540}, {720, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Pointer p;
        p.WaspAt(0, {0, 0.2f, 30});
        p.w.Frames(1);
        ASSERT_NEAR(p.At().y, 720, 0.5f);
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        p.w.Frames(1);
        EXPECT_FLOAT_EQ(p.w.detector->screenHeight, static_cast<float>(c.height - 168));
        ASSERT_TRUE(p.Shown());
        // The top edge: the usable height above the banner's 168 pixels, centred.
        EXPECT_NEAR(p.At().x, static_cast<float>(c.width / 2), 0.5f);
        EXPECT_NEAR(p.At().y, static_cast<float>(c.height), 0.5f);
        engine::Vector2 right = p.w.detector->EdgePoint(0, c.width);
        EXPECT_NEAR(right.x, static_cast<float>(c.width), 0.5f);
        EXPECT_NEAR(right.y, 168 + static_cast<float>(c.height - 168) / 2, 0.5f);
    }
}

TEST(EnemyDetector, AWaspOnTheViewportBorderCountsAsOffScreen) {
    // The view is the open range between 0 and 1 in x and y. All points lie at depth 3, so the
    // depth plays no part in these results.
    struct Case {
        Vector3 viewport;
        bool inView;
    } cases[] = {{{0.5f, 0.5f, 3}, true},   {{0.001f, 0.999f, 3}, true}, {{0, 0.5f, 3}, false},
                 {{1, 0.5f, 3}, false},     {{0.5f, 0, 3}, false},       {{0.5f, 1, 3}, false},
                 {{-0.2f, 0.5f, 3}, false}, {{0.5f, 1.3f, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(game::EnemyDetector::InView(c.viewport), c.inView) << c.viewport.x << " " << c.viewport.y;
}

// Brings in one reason to hide at a time and undoes it again. The arrow has to reappear in
// between, which ties each disappearance to a single cause.
TEST(EnemyDetector, HidesForAWaspInViewADeadWaspTheBonusLevelAndOtherWorlds) {
    Pointer p;
    EnemyBee& wasp = p.WaspAt(0, {0, 0.2f, 30});
    p.w.Frames(1);
    ASSERT_TRUE(p.Shown());

    // The flag is static, so it is cleared again before the next check.
    game::UIManager::IsBonusLevel = true;
    p.w.Frames(1);
    EXPECT_FALSE(p.Shown()) << "the arena bonus level";
    game::UIManager::IsBonusLevel = false;
    p.w.Frames(1);
    EXPECT_TRUE(p.Shown());

    // Wasp 0 belongs to world 0, so moving the player to world 1 leaves it unwatched although it
    // is still alive and off screen.
    p.w.motion->CurrentEnvironmentIndex = 1;
    p.w.Frames(1);
    EXPECT_FALSE(p.Shown()) << "only the wasp of the player's world is watched";
    p.w.motion->CurrentEnvironmentIndex = 0;
    p.w.Frames(1);
    ASSERT_TRUE(p.Shown());

    wasp.transform().SetPosition({0, 0, 2});
    p.w.Frames(1);
    EXPECT_FALSE(p.Shown()) << "in view";
    // The wasp goes back off screen before it dies, otherwise being in view would already explain
    // the hidden arrow.
    wasp.transform().SetPosition({0, 0.2f, 30});
    p.w.Frames(1);
    ASSERT_TRUE(p.Shown());
    wasp.Die(false);
    p.w.Frames(1);
    EXPECT_FALSE(p.Shown()) << "dead";
}

TEST(EnemyDetector, TheWholeArrowStaysOnTheScreenAndNearItsEdgePointWhicheverWayItPoints) {
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {2560, 1080}, {720, 1280}, {390, 844}};
    for (const Case& c : cases) {
        Pointer p;
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        EnemyBee& wasp = p.WaspAt(0, {0, 0.2f, 30});
        for (int k = 0; k < 48; ++k) {
            float a = 7.5f * static_cast<float>(k) - 172.5f;  // as atan2 gives it
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << a << " degrees");
            wasp.transform().SetPosition(
                {30 * std::cos(a * engine::Deg2Rad), 0.2f, 30 * std::sin(a * engine::Deg2Rad)});
            p.w.Frames(1);
            ASSERT_TRUE(p.Shown());
            engine::Rect r = p.w.navigator->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.xMin(), -0.01f);
            EXPECT_LE(r.xMax(), c.width + 0.01f);
            EXPECT_GE(r.yMin(), 168 - 0.01f);
            EXPECT_LE(r.yMax(), c.height + 0.01f);
            // Moved in no further than its own size.
            Vector2 edge = p.w.detector->EdgePoint(a, c.width);
            EXPECT_LE(glm::distance(p.At(), edge), 64 * std::sqrt(2.0f) + 0.01f);
        }
    }
}
