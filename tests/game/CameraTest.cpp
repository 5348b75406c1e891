// The follow camera: following, the bear view, and a scripted visit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/GamePlay.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerMotionController.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
using game::CameraController;
using game_tests::GameWorld;

namespace {

// Three up and two back; half of it, (0, 1.5, -1), is the close view used in a visit.
const Vector3 kOffset{0, 3, -2};

// Puts a follow camera behind the player at the origin and one bear at x = 10. The camera's
// references are set before Begin, and one frame is run so that tests start with the camera in
// place.
struct CameraWorld : GameWorld {
    GameObject* camera;
    GameObject* bear;
    CameraController* follow;

    CameraWorld() {
        camera = &Create("MainCamera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        follow = &camera->AddComponent<CameraController>();
        follow->beeKeeper = player->transform();
        follow->offset = kOffset;
        bear = &Create("Bear");
        bear->transform().SetPosition({10, 0, 0});
        follow->_bears.emplace_back(bear->transform());
        Begin();
        Frames(1);
    }
    Vector3 Where() const { return camera->transform().position(); }
    float Pitch() const { return camera->transform().eulerAngles().x; }
    float Distance(Vector3 p) const { return glm::distance(Where(), p); }
};

}  // namespace

TEST(Camera, StartsAtTheOffsetAndTrailsThePlayerTiltedSixtyDegrees) {
    CameraWorld w;
    EXPECT_LT(w.Distance(kOffset), 1e-5f);
    EXPECT_FLOAT_EQ(w.follow->halfOffset.y, 1.5f);
    w.PlacePlayer({4, 0, 4});
    w.Frames(1);
    // The player jumped about 5.66 units. A sixth of that leaves some 4.7 to go, so a camera that
    // snapped to the player would fail here.
    EXPECT_GT(w.Distance(Vector3(4, 0, 4) + kOffset), 1);  // a sixth of the way only
    w.Advance(2);
    EXPECT_LT(w.Distance(Vector3(4, 0, 4) + kOffset), 1e-3f);
    EXPECT_NEAR(w.Pitch(), 60, 0.01f);
}

TEST(Camera, NearABearItComesDownAndBackHalfAUnitAndFlattens) {
    CameraWorld w;
    // 0.7 from the bear counts as near, while 0.9 further down does not, so the switch lies
    // between the two.
    w.PlacePlayer({10.7f, 0, 0});
    w.Advance(3);
    // Works out at (10.7, 2.5, -2.5).
    Vector3 bearView = Vector3(10.7f, 0, 0) + kOffset + Vector3(0, -0.5f, -0.5f);
    EXPECT_LT(w.Distance(bearView), 1e-3f);
    EXPECT_NEAR(w.Pitch(), 55, 0.01f);
    w.PlacePlayer({10.9f, 0, 0});
    w.Advance(3);
    EXPECT_LT(w.Distance(Vector3(10.9f, 0, 0) + kOffset), 1e-3f);
    EXPECT_NEAR(w.Pitch(), 60, 0.01f);
}

TEST(Camera, AVisitMovesInCloseWaitsAndReturnsToThePlayerInThreeSeconds) {
    CameraWorld w;
    GameObject& target = w.Create("Target");
    target.transform().SetPosition({20, 0, 20});
    // One second each for the way in, the wait and the way back.
    w.follow->SetCameraPosition(target.transform(), 1, 1, 1);
    EXPECT_FALSE(CameraController::canControl);
    EXPECT_FLOAT_EQ(w.follow->offset.y, 1.5f);

    w.Advance(0.5f);
    EXPECT_FALSE(CameraController::canControl);
    w.PlacePlayer({-3, 0, 1});  // the player moves on; the camera ignores it
    w.Advance(0.55f);
    // At 1.05 s the way in is over: control is given back during the wait, although the camera
    // holds its place at the target.
    EXPECT_TRUE(CameraController::canControl);
    EXPECT_LT(w.Distance(Vector3(20, 0, 20) + kOffset * 0.5f), 1e-3f);
    w.Advance(0.5f);
    EXPECT_LT(w.Distance(Vector3(20, 0, 20) + kOffset * 0.5f), 1e-3f);

    w.Advance(0.5f);  // 2.05 s: on the way back
    EXPECT_FALSE(CameraController::canControl);
    // The camera follows the player again from the start of the way back, with its full offset
    // restored.
    EXPECT_EQ(w.follow->beeKeeper.get(), &w.player->transform());
    EXPECT_FLOAT_EQ(w.follow->offset.y, kOffset.y);
    w.Advance(0.9f);  // 2.95 s
    EXPECT_FALSE(CameraController::canControl);
    // This passes 3 s, and the camera ends at the player's new position, not at the one it left.
    w.Advance(0.1f);
    EXPECT_TRUE(CameraController::canControl);
    EXPECT_LT(w.Distance(Vector3(-3, 0, 1) + kOffset), 1e-3f);
}

// On the island as generated, at every screen shape: the player, every flower of the nearest
// flower ground and the corners of the plot the guiding arrow leads to all project inside the
// view, a little in from its edges.
TEST(Camera, OnEveryScreenShapeThePlayerTheNearestGroundAndTheNextPlotAreInView) {
    struct Size {
        int width, height;
    } sizes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080}, {720, 1280}, {390, 844}, {1080, 2400}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        testing_support::TestWorld w;
        engine::Screen::width = size.width, engine::Screen::height = size.height;
        engine::PlayerPrefs::SetInt("FlowerTutorial", 1);  // no hint card
        engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
        w.Advance(1);
        engine::Camera* camera = engine::Camera::main();
        auto* player = game::PlayerMotionController::instance.value();
        auto* director = game::GamePlay::instance.value();
        ASSERT_TRUE(camera && player && director && player->flower);
        const Vector3 at = player->transform().position();

        std::vector<std::pair<std::string, Vector3>> wanted = {{"the player", at}};
        GameObject* nearest = nullptr;
        float best = 100;
        for (auto& ground : director->flowers)
            if (ground && glm::distance(ground->transform().position(), at) < best)
                best = glm::distance(ground->transform().position(), at), nearest = ground.get();
        ASSERT_NE(nearest, nullptr);
        for (engine::Transform& flower : nearest->transform().children())
            wanted.emplace_back(nearest->name + "/" + flower.gameObject().name, flower.position());
        engine::Transform& plot = player->flower->transform();
        for (float dx : {-0.5f, 0.5f})
            for (float dz : {-0.5f, 0.5f})
                wanted.emplace_back(
                    player->flower->name + " corner",
                    plot.position() + Vector3(dx * plot.lossyScale().x, 0, dz * plot.lossyScale().z));

        // Only the field of view widens, and only where the screen is narrow.
        auto* follow = game::CameraController::instance.value();
        EXPECT_LT(glm::distance(camera->transform().position(), at + follow->offset), 1e-3f);
        EXPECT_NEAR(camera->transform().eulerAngles().x, 60, 0.01f);
        if (size.width > size.height) {
            EXPECT_EQ(camera->fieldOfView, follow->baseFieldOfView);
        }

        const float margin = 0.02f;
        for (auto& [what, point] : wanted) {
            Vector3 v = camera->WorldToViewportPoint(point);
            EXPECT_TRUE(v.z > 0 && v.x >= margin && v.x <= 1 - margin && v.y >= margin && v.y <= 1 - margin)
                << what << " projects to (" << v.x << ", " << v.y << ")";
        }
    }
}
