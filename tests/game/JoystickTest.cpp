// Steering with the floating joystick: speed, turning, the look-ahead ray and the touch gate.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/Physics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/JoystickDisabler.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Used twice, as the wall's layer and as bit 8 of the motion's obstacle mask (1 << 8 = 256). Both
// must come from this constant, or the wall would lie outside the mask and stop nothing.
constexpr int kObstacleLayer = 8;

struct StickWorld : GameWorld {
    GameObject* base;
    GameObject* knob;

    StickWorld() {
        GameObject& area = Create("TouchArea", &hud->transform());
        auto& rect = area.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        area.AddComponent<engine::Image>().color = {1, 1, 1, 0};
        area.AddComponent<game::JoystickDisabler>();
        base = &Create("Joystick", &hud->transform());
        base->AddComponent<engine::RectTransform>();
        knob = &Create("Knob", &base->transform());
        knob->AddComponent<engine::RectTransform>();
        base->SetActive(false);
        motion->joystick = base->GetComponent<engine::RectTransform>();
        motion->roll = knob->GetComponent<engine::RectTransform>();
        motion->obstacleMask = 1 << kObstacleLayer;
    }
    void Press(Vector2 at) {
        world.input().pointerHeld = true;
        world.input().pointer = at;
        Frames(1);
    }
    void Drag(Vector2 to) { world.input().pointer = to; }
    void Release() {
        world.input().pointerHeld = false;
        Frames(1);
    }
    Vector3 Where() const { return player->transform().position(); }
    float Yaw() const { return player->transform().eulerAngles().y; }
};

}  // namespace

// Worked through: 45 pixels give 45 / 15 = 3, so 0.8 * 3 * 0.2 = 0.48. 90 pixels reach the cap of
// 6 and give 0.96, and 200 pixels would be 13.3 but are cut to 6, so the speed stays 0.96.
TEST(Joystick, SpeedGrowsWithTheStickDistanceUpToNinetyPixels) {
    struct Case {
        float pixels, unitsPerSecond;
    };
    // Speed level 1: 0.8 * min(pixels / 15, 6) * 0.2 units per second.
    for (Case c : {Case{45, 0.48f}, Case{90, 0.96f}, Case{200, 0.96f}}) {
        SCOPED_TRACE(c.pixels);
        StickWorld w;
        w.Begin();
        w.Frames(1);
        w.Press({640, 200});
        EXPECT_TRUE(w.base->activeSelf());
        EXPECT_TRUE(w.motion->isMotionAvailable);
        EXPECT_EQ(w.Where(), Vector3(0, 0, 0));
        w.Drag({640, 200 + c.pixels});  // straight up the screen: world +z, no turn needed
        // Sixty frames make one second, so the distance covered can be compared directly with
        // units per second.
        w.Frames(60);
        Vector3 p = w.Where();
        EXPECT_NEAR(p.z, c.unitsPerSecond, 1e-3f);
        EXPECT_NEAR(p.x, 0, 1e-4f);
        w.Release();
        EXPECT_FALSE(w.base->activeSelf());
        EXPECT_FALSE(w.motion->isMotionAvailable);
        EXPECT_FALSE(game::JoystickDisabler::IsJoystickActive);
        // Ten more frames after the release show that no speed is carried over once the finger is
        // up.
        w.Frames(10);
        EXPECT_NEAR(w.Where().z, p.z, 1e-6f);
    }
}

TEST(Joystick, TheKnobFollowsTheTouchWithinItsTravel) {
    StickWorld w;
    w.Begin();
    w.Press({300, 300});
    w.Drag({300, 500});
    w.Frames(60);
    // The travel scales with the screen height: at 720 pixels it is 720 / 2960 * 200, about 48.6.
    // The drag of 200 pixels is far beyond that, so the knob must stop near y = 348.6 instead of
    // following the finger to 500.
    float travel = static_cast<float>(engine::Screen::height) / 2960.0f * 200.0f;
    EXPECT_FLOAT_EQ(w.motion->pixelSize, travel);
    Vector2 knob = w.knob->GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(knob.x, 300, 0.01f);
    EXPECT_NEAR(knob.y, 300 + travel, 0.05f);
    EXPECT_NEAR(w.motion->rollerDirection.y, 1, 1e-6f);
}

TEST(Joystick, TurnsTowardTheStickAndMovesTheWayItFaces) {
    StickWorld w;
    w.Begin();
    w.Press({640, 360});
    w.Drag({740, 360});  // to the right: world +x
    w.Frames(1);
    float first = w.Yaw();
    // One frame must turn the player part of the way. The lower bound rules out no turn at all,
    // the upper one a snap straight to 90 degrees.
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 89);
    w.Frames(60);
    EXPECT_NEAR(w.Yaw(), 90, 0.1f);
    EXPECT_GT(w.Where().x, 0.5f);
    EXPECT_GT(w.Where().z, 0.0f);  // it went forward while still turning
}

TEST(Joystick, ATouchHeldAtTheBasePointNeitherTurnsNorMoves) {
    StickWorld w;
    w.Begin();
    // A yaw other than zero is set first, so a turn toward a default heading on a zero stick
    // offset would show.
    w.player->transform().SetEulerAngles({0, 30, 0});
    w.Press({500, 300});
    w.Frames(30);
    EXPECT_EQ(w.Where(), Vector3(0, 0, 0));
    EXPECT_NEAR(w.Yaw(), 30, 1e-3f);
}

TEST(Joystick, AWallWithinTheLookAheadStopsTheMoveButNotTheTurn) {
    struct Case {
        float wall;
        bool moves;
    };
    for (Case c : {Case{0.1f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.wall);
        StickWorld w;
        GameObject& wall = w.Create("Wall");
        wall.layer = kObstacleLayer;
        wall.transform().SetPosition({0, 0, c.wall + 0.05f});
        wall.AddComponent<engine::BoxCollider>().SetSize({4, 2, 0.1f});
        GameObject& other = w.Create("OtherLayer");  // a collider on another layer is ignored
        other.transform().SetPosition({0, 0, 0.05f});
        other.AddComponent<engine::SphereCollider>().SetRadius(0.04f);
        w.Begin();
        w.Press({640, 300});
        w.Drag({740, 400});  // up and to the right: 45 degrees
        w.Frames(90);
        EXPECT_NEAR(w.Yaw(), 45, 0.1f);
        if (c.moves) {
            // It moves until the wall comes within 0.15 along its way, then stops.
            EXPECT_GT(w.Where().z, 0.05f);
            EXPECT_LT(w.Where().z, c.wall - 0.08f);
        } else {
            EXPECT_EQ(w.Where(), Vector3(0, 0, 0));
        }
    }
}

TEST(Joystick, APressOnAButtonNeverShowsTheJoystick) {
    StickWorld w;
    GameObject& button = w.Create("Button", &w.hud->transform());
    button.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>();
    w.Begin();
    w.Press({640, 360});  // the button sits in the middle of the screen
    w.Drag({640, 460});
    w.Frames(30);
    EXPECT_FALSE(w.base->activeSelf());
    EXPECT_FALSE(w.motion->isMotionAvailable);
    EXPECT_EQ(w.Where(), Vector3(0, 0, 0));
    w.Release();
    w.Press({100, 100});
    EXPECT_TRUE(w.base->activeSelf());
}

TEST(Joystick, NothingMovesWhileAPanelIsOpen) {
    StickWorld w;
    w.Begin();
    w.Press({640, 200});
    w.Drag({640, 300});
    w.Frames(10);
    Vector3 p = w.Where();
    // Makes sure the player was really moving; otherwise the equal positions below would prove
    // nothing.
    ASSERT_GT(p.z, 0);
    game::UIManager::panelActive = true;
    w.Frames(30);
    EXPECT_EQ(w.Where(), p);
    // The flag is set through the class and not through this world's objects, so the test puts it
    // back itself.
    game::UIManager::panelActive = false;
}

TEST(Joystick, PhysicsPushesAreCancelledEveryFrame) {
    StickWorld w;
    auto& body = w.player->AddComponent<engine::Rigidbody>();
    w.Begin();
    w.Frames(1);
    // Sets the velocity directly, as a collision would leave it. With no touch held, a single
    // frame has to bring it back to zero.
    body.velocity = {3, 0, 0};
    w.Frames(1);
    EXPECT_EQ(body.velocity, Vector3(0, 0, 0));
}

TEST(PlayerMotion, EnteringAnEnvironmentTriggerTracksTheWorldItBelongsTo) {
    GameWorld w;
    w.player->AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    // Worlds/World<i>/Zone/Area/Ground: the ground's great-grandparent is the world group.
    GameObject& worlds = w.Create("Worlds");
    for (int i = 0; i < 3; ++i) {
        GameObject& group = w.Create("World" + std::to_string(i), &worlds.transform());
        GameObject& zone = w.Create("Zone", &group.transform());
        GameObject& area = w.Create("Area", &zone.transform());
        area.transform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
        GameObject& ground = w.Create("Ground", &area.transform());
        ground.tag = i == 1 ? "Untagged" : "Environment";
        ground.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    }
    w.Begin();
    w.PlacePlayer({20, 0, 0});
    w.Frames(3);
    EXPECT_EQ(w.motion->CurrentEnvironmentIndex, 2);
    w.PlacePlayer({10, 0, 0});  // untagged: the index stays
    w.Frames(3);
    EXPECT_EQ(w.motion->CurrentEnvironmentIndex, 2);
    w.PlacePlayer({0, 0, 0});
    w.Frames(3);
    EXPECT_EQ(w.motion->CurrentEnvironmentIndex, 0);
}
