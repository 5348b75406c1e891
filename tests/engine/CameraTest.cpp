// Camera: projection of world points to the viewport and screen, and which camera is main.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Places cameras in a small world and checks the projection both ways, between world points and
// viewport or screen points, against values worked out by hand. The last test follows the choice
// of main camera as cameras are tagged, disabled, hidden and destroyed, and as a second world
// comes and goes. Screen size is per world, so each test makes its world first and sets the size
// after it.
struct CameraTest : ::testing::Test {
    // The screen these cases measure against; it belongs to the world, so set it once one exists.
    static void UseScreen() { Screen::width = 1000, Screen::height = 500; }
};

void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tol = 1e-3f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " axis " << i;
}

}  // namespace

TEST_F(CameraTest, ViewportAndScreenPointsHaveTheirOriginBottomLeftAndZAsDistance) {
    TestWorld w;
    UseScreen();
    auto& cam = w.Create("Cam").AddComponent<Camera>();
    // At distance z the view reaches z * t up and z * t * a sideways from its centre. At z = 5
    // that is about 2.89 and 5.77, which the edge cases below use.
    const float t = std::tan(30 * Deg2Rad), a = 2;  // 60 degree field of view, aspect 1000 / 500
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 viewport;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 5}, {0.5f, 0.5f, 5}},
        {"right edge", {5 * t * a, 0, 5}, {1, 0.5f, 5}},
        {"bottom edge", {0, -5 * t, 5}, {0.5f, 0, 5}},
        {"top-left corner, farther", {-10 * t * a, 10 * t, 10}, {0, 1, 10}},
        {"half way up and right", {2.5f * t * a, 2.5f * t, 5}, {0.75f, 0.75f, 5}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport, c.what);
        // Pixels are up to 1000 times viewport units, so rounding errors grow with them and the
        // tolerance is wider.
        ExpectNear(cam.WorldToScreenPoint(c.world), {c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z},
                   c.what, 1e-2f);
        ExpectNear(cam.ViewportToWorldPoint(c.viewport), c.world, c.what);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheCamerasTransform) {
    TestWorld w;
    UseScreen();
    GameObject& go = w.Create("Cam");
    auto& cam = go.AddComponent<Camera>();
    go.transform().SetLocalPosition({0, 10, -10});
    go.transform().LookAt({0, 0, 0});
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {500, 250, std::sqrt(200.0f)}, "looked-at point");
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 500) << "+x is to the right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 0, 3}).y, 250) << "farther ahead is higher up";

    go.transform().SetLocalPosition({0, 0, 0});
    go.transform().SetEulerAngles({0, 90, 0});  // facing +x; its right is -z
    ExpectNear(cam.WorldToScreenPoint({5, 0, 0}), {500, 250, 5}, "ahead after a yaw");
    EXPECT_GT(cam.WorldToViewportPoint(Vector3(5, 0, 0) + cam.transform().right()).x, 0.5f);
    EXPECT_LT(cam.WorldToViewportPoint({-5, 0, 0}).z, 0) << "behind the camera";

    // The matrices the renderer uses agree with the projection.
    glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(5, 1, 1, 1);
    Vector3 vp = cam.WorldToViewportPoint({5, 1, 1});
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4);
    Vector3 s{300, 100, 7};
    ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, "screen round trip", 1e-2f);
}

TEST_F(CameraTest, KeptMatricesMatchAFreshCamerasAfterEachChange) {
    TestWorld w;
    UseScreen();
    GameObject& rig = w.Create("Rig");
    GameObject& go = w.Create("Cam", &rig.transform());
    auto& cam = go.AddComponent<Camera>();
    const char* changes[] = {"none",          "camera moved", "camera turned", "rig moved",
                             "field of view", "near plane",   "far plane",     "screen"};
    for (int step = 0; step < 3 * static_cast<int>(std::size(changes)); ++step) {
        const int change = step % static_cast<int>(std::size(changes));
        const float k = static_cast<float>(step + 1);
        switch (change) {
            case 1:
                go.transform().SetLocalPosition({k, 2, -k});
                break;
            case 2:
                go.transform().SetLocalEulerAngles({10, 7 * k, 0});
                break;
            case 3:
                rig.transform().SetLocalPosition({0, k, 0});
                break;
            case 4:
                cam.fieldOfView = 40 + k;
                break;
            case 5:
                cam.nearClipPlane = 0.1f * k;
                break;
            case 6:
                cam.farClipPlane = 100 * k;
                break;
            case 7:
                Screen::width = 600 + 10 * step;
                break;
        }
        glm::mat4 view = cam.ViewMatrix(), projection = cam.ProjectionMatrix();
        // A twin made now, with nothing kept yet, at the same place and with the same fields.
        GameObject& twinObject = w.Create("Twin", &rig.transform());
        twinObject.transform().SetLocalPosition(go.transform().localPosition);
        twinObject.transform().SetLocalRotation(go.transform().localRotation);
        auto& twin = twinObject.AddComponent<Camera>();
        twin.fieldOfView = cam.fieldOfView;
        twin.nearClipPlane = cam.nearClipPlane;
        twin.farClipPlane = cam.farClipPlane;
        const glm::mat4 twinView = twin.ViewMatrix(), twinProjection = twin.ProjectionMatrix();
        EXPECT_EQ(std::memcmp(&view, &twinView, sizeof view), 0) << "after " << changes[change];
        EXPECT_EQ(std::memcmp(&projection, &twinProjection, sizeof projection), 0)
            << "after " << changes[change];
        w.world.DestroyImmediate(twinObject);
    }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstActiveOne) {
    TestWorld w;
    UseScreen();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = w.Create("First");
    auto& a = first.AddComponent<Camera>();
    GameObject& second = w.Create("Second");
    auto& b = second.AddComponent<Camera>();
    // Neither camera is tagged yet, so the one created first wins.
    EXPECT_EQ(Camera::main(), &a);
    second.tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &b);
    b.SetEnabled(false);
    // A disabled camera is passed over even with the tag, and the choice falls back to the
    // untagged one.
    EXPECT_EQ(Camera::main(), &a);
    first.SetActive(false);
    // One camera is on a hidden object and the other is disabled, so none qualifies.
    EXPECT_EQ(Camera::main(), nullptr);
    b.SetEnabled(true);
    w.world.Destroy(second);
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed at the end of the frame, but gone already";
    w.world.Flush();
    first.SetActive(true);
    EXPECT_EQ(Camera::main(), &a);
    {
        TestWorld other;  // a newer world's cameras are the ones that count
        EXPECT_EQ(Camera::main(), nullptr);
        auto& c = other.Create("Other").AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), &c);
    }
    // With the inner world gone this one is current again, and its camera is main as before.
    EXPECT_EQ(Camera::main(), &a);
}
