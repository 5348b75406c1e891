// Interface layout: rectangles through anchors, pivots, nesting, canvas scale and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks where rectangles land on a 1000 x 500 screen, with y growing upward from the bottom-left
// corner. Rectangles are hung under a canvas in a fresh world and measured directly, without
// running a frame. The first test walks a table of single placements; the others cover rotation,
// the way back from a screen point to a position, and a canvas in world units that needs a camera
// to reach the screen.
struct ScreenSize : ::testing::Test {
    // The screen these cases measure against; it belongs to the world, so set it once one exists.
    static void UseScreen() { Screen::width = 1000, Screen::height = 500; }
};

RectTransform& AddRect(GameObject& go, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchorMin(aMin);
    rt.SetAnchorMax(aMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return rt;
}

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

}  // namespace

using UiLayoutTest = ScreenSize;

TEST_F(UiLayoutTest, ScreenRectFollowsAnchorsPivotNestingAndCanvasScale) {
    const Vector2 c{0.5f, 0.5f}, lo{0, 0}, hi{1, 1};
    struct Case {
        const char* name;
        float scaleFactor;
        Vector2 reference;  // canvas reference resolution
        bool inPanel;       // under a panel at (100, 100) size 200 x 100, anchored bottom-left
        Vector2 aMin, aMax, pivot, pos, size;
        Vector3 localScale;
        Vector2 localPos;
        Rect want;
    };
    const Case cases[] = {
        {"centred", 1, {}, false, c, c, c, {0, 0}, {100, 100}, {1, 1, 1}, {}, {450, 200, 100, 100}},
        {"bottom-left corner", 1, {}, false, lo, lo, lo, {10, 20}, {50, 30}, {1, 1, 1}, {}, {10, 20, 50, 30}},
        {"top-right corner",
         1,
         {},
         false,
         hi,
         hi,
         hi,
         {-10, -10},
         {50, 30},
         {1, 1, 1},
         {},
         {940, 460, 50, 30}},
        {"pivot top-left at centre",
         1,
         {},
         false,
         c,
         c,
         {0, 1},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {},
         {500, 200, 100, 50}},
        {"stretch", 1, {}, false, lo, hi, c, {0, 0}, {0, 0}, {1, 1, 1}, {}, {0, 0, 1000, 500}},
        {"stretch with inset",
         1,
         {},
         false,
         lo,
         hi,
         c,
         {0, 0},
         {-20, -40},
         {1, 1, 1},
         {},
         {10, 20, 980, 460}},
        {"bottom bar",
         1,
         {},
         false,
         lo,
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {0, 80},
         {1, 1, 1},
         {},
         {0, 10, 1000, 80}},
        {"nested top-right", 1, {}, true, hi, hi, hi, {0, 0}, {20, 20}, {1, 1, 1}, {}, {280, 180, 20, 20}},
        {"nested stretch", 1, {}, true, lo, hi, c, {0, 0}, {-10, -10}, {1, 1, 1}, {}, {105, 105, 190, 90}},
        {"scale factor 2", 2, {}, false, c, c, c, {0, 0}, {100, 100}, {1, 1, 1}, {}, {400, 150, 200, 200}},
        {"scale factor 2 nested",
         2,
         {},
         true,
         lo,
         lo,
         lo,
         {10, 0},
         {20, 20},
         {1, 1, 1},
         {},
         {220, 200, 40, 40}},
        {"reference half size",
         1,
         {500, 250},
         false,
         lo,
         lo,
         lo,
         {10, 10},
         {10, 10},
         {1, 1, 1},
         {},
         {20, 20, 20, 20}},
        {"reference ratios cancel",
         1,
         {2000, 250},
         false,
         lo,
         lo,
         lo,
         {10, 10},
         {10, 10},
         {1, 1, 1},
         {},
         {10, 10, 10, 10}},
        {"transform scale about pivot",
         1,
         {},
         false,
         c,
         c,
         c,
         {0, 0},
         {100, 100},
         {0.5f, 0.5f, 1},
         {},
         {475, 225, 50, 50}},
        {"transform position adds",
         1,
         {},
         false,
         lo,
         lo,
         lo,
         {10, 20},
         {50, 30},
         {1, 1, 1},
         {5, 5},
         {15, 25, 50, 30}},
    };
    for (const Case& k : cases) {
        TestWorld w;
        UseScreen();
        GameObject& root = w.Create("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetScaleFactor(k.scaleFactor);
        canvas.SetReferenceResolution(k.reference);
        Transform* parent = &root.transform();
        if (k.inPanel) {
            GameObject& panel = w.Create("Panel", parent);
            AddRect(panel, lo, lo, lo, {100, 100}, {200, 100});
            parent = &panel.transform();
        }
        GameObject& item = w.Create("Item", parent);
        auto& rt = AddRect(item, k.aMin, k.aMax, k.pivot, k.pos, k.size);
        item.transform().SetLocalScale(k.localScale);
        item.transform().SetLocalPosition({k.localPos, 0});
        ExpectRect(rt.ScreenRect(), k.want, k.name);
    }
}

TEST_F(UiLayoutTest, ScreenMatchModesScaleByTheBlendTheSmallerOrTheLargerRatio) {
    using Mode = Canvas::ScreenMatchMode;
    struct Case {
        Mode mode;
        Vector2 reference;
        int width, height;
        float scale;
    } cases[] = {
        // A square reference under Expand scales with the shorter side, whichever way up.
        {Mode::Expand, {720, 720}, 1280, 720, 1},
        {Mode::Expand, {720, 720}, 720, 1280, 1},
        {Mode::Expand, {720, 720}, 390, 844, 390 / 720.0f},
        {Mode::Expand, {720, 720}, 2560, 1080, 1.5f},
        {Mode::Shrink, {720, 720}, 2560, 1080, 2560 / 720.0f},
        {Mode::Expand, {1280, 720}, 720, 1280, 0.5625f},
        // The blend in log space: twice as wide and as high as the reference gives their geometric mean.
        {Mode::MatchWidthOrHeight, {1280, 720}, 2560, 1080, std::sqrt(2.0f * 1.5f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " " << k.width << "x" << k.height);
        TestWorld w;
        Screen::width = k.width, Screen::height = k.height;
        auto& canvas = w.Create("Canvas").AddComponent<Canvas>();
        canvas.SetReferenceResolution(k.reference);
        canvas.SetScreenMatchMode(k.mode);
        EXPECT_NEAR(canvas.EffectiveScale(), k.scale, 1e-4);
        EXPECT_NEAR(canvas.size().x, k.width / k.scale, 1e-2);
        EXPECT_NEAR(canvas.size().y, k.height / k.scale, 1e-2);
    }
}

TEST_F(UiLayoutTest, AnObjectWithoutARectFillsItsParentAndRotationTurnsCorners) {
    TestWorld w;
    UseScreen();
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = w.Create("Panel", &root.transform());
    AddRect(panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    GameObject& plain = w.Create("Plain", &panel.transform());  // no RectTransform
    GameObject& item = w.Create("Item", &plain.transform());
    // Anchors from 0 to 1 with no sizeDelta copy the parent's rectangle, so the result shows which
    // one the item got: the panel's, handed on by the plain object.
    auto& rt = AddRect(item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(rt.ScreenRect(), {100, 100, 200, 100}, "fills through the plain object");

    item.transform().SetLocalEulerAngles({0, 0, 90});  // 200 x 100 about (200, 150) becomes 100 x 200
    ExpectRect(rt.ScreenRect(), {150, 50, 100, 200}, "quarter turn");
    // Relative to the centre (200, 150) the bottom-left corner is (-100, -50); a quarter turn
    // counter-clockwise makes it (50, -100), which is (250, 50) on screen. The index follows the
    // rectangle's own corner, not its place on screen.
    auto corners = rt.WorldCorners();
    EXPECT_NEAR(corners[0].x, 250, 1e-3);  // bottom-left corner turned to the lower right
    EXPECT_NEAR(corners[0].y, 50, 1e-3);
}

TEST_F(UiLayoutTest, SetScreenPositionPutsThePivotOnThePointUnderScaledRotatedParents) {
    TestWorld w;
    UseScreen();
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>().SetScaleFactor(2);
    GameObject& panel = w.Create("Panel", &root.transform());
    AddRect(panel, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {100, 100});
    panel.transform().SetLocalEulerAngles({0, 0, 30});
    panel.transform().SetLocalScale({1.5f, 0.5f, 1});
    GameObject& label = w.Create("Label", &panel.transform());
    auto& rt = AddRect(label, {1, 1}, {1, 1}, {0.2f, 0.7f}, {0, 0}, {40, 20});
    for (Vector2 target : {Vector2(300, 400), Vector2(0, 0), Vector2(999, 1)}) {
        rt.SetScreenPosition(target);
        Vector2 got = rt.ScreenPosition();
        EXPECT_NEAR(got.x, target.x, 1e-2);
        EXPECT_NEAR(got.y, target.y, 1e-2);
    }
}

TEST_F(UiLayoutTest, SetScreenPositionMovesNestedCanvasesAndLooseRectsButNotARootCanvas) {
    TestWorld w;
    UseScreen();
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>().SetScaleFactor(2);
    auto& rootRect = AddRect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& nested = w.Create("Nested", &root.transform());
    nested.AddComponent<Canvas>();
    auto& nestedRect = AddRect(nested, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {40, 40});
    GameObject& loose = w.Create("Loose");  // no canvas above: laid out on the screen
    auto& looseRect = AddRect(loose, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    GameObject& inLoose = w.Create("InLoose", &loose.transform());
    auto& inLooseRect = AddRect(inLoose, {1, 1}, {1, 1}, {0, 0}, {5, 5}, {10, 10});

    for (RectTransform* rt : {&nestedRect, &looseRect, &inLooseRect}) {
        SCOPED_TRACE(rt->gameObject().name);
        rt->SetScreenPosition({321, 123});
        EXPECT_NEAR(rt->ScreenPosition().x, 321, 1e-2);
        EXPECT_NEAR(rt->ScreenPosition().y, 123, 1e-2);
    }
    rootRect.SetScreenPosition({321, 123});
    EXPECT_EQ(rootRect.anchoredPosition, Vector2(0, 0));
    EXPECT_EQ(rootRect.ScreenPosition(), Vector2(500, 250));
}

TEST_F(UiLayoutTest, WorldSpaceCanvasIsPlacedByItsTransformInWorldUnits) {
    TestWorld w;
    UseScreen();
    GameObject& root = w.Create("WorldCanvas");
    root.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
    AddRect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 999}, {200, 100});  // position ignored
    root.transform().SetLocalPosition({0, 2, 5});
    root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject& fill = w.Create("Fill", &root.transform());
    auto& rt = AddRect(fill, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});

    auto corners = rt.WorldCorners();
    const Vector3 want[4] = {{0.5f, 2, 5}, {0.5f, 2.5f, 5}, {1, 2.5f, 5}, {1, 2, 5}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(corners[i][a], want[i][a], 1e-4) << "corner " << i;

    EXPECT_EQ(rt.ScreenRect(), Rect{}) << "no camera to project through";
    w.Create("Camera").AddComponent<Camera>();
    Rect r = root.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.center().x, 500, 1e-2);  // centred ahead of the camera, raised above the middle
    EXPECT_GT(r.yMin(), 250);
    EXPECT_GT(r.width, 0);
}

// The kept layouts against a computation from scratch, bit for bit, across random edits of every
// field the layout reads, of transforms, of the tree and its components, and of the screen.
TEST_F(UiLayoutTest, KeptLayoutsMatchAFreshComputationAcrossRandomEdits) {
    TestWorld w;
    UseScreen();
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto number = [&] { return static_cast<float>(static_cast<int>(rng() % 9) - 4) * 0.25f; };
    auto vec = [&] { return Vector2(number(), number()) * 40.0f; };

    std::vector<GameObject*> objects;
    GameObject& canvasObject = w.Create("Canvas");
    canvasObject.AddComponent<Canvas>().SetReferenceResolution({800, 600});
    canvasObject.AddComponent<RectTransform>();
    objects.push_back(&canvasObject);
    GameObject& worldCanvas = w.Create("WorldCanvas");
    worldCanvas.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
    worldCanvas.AddComponent<RectTransform>();
    objects.push_back(&worldCanvas);
    objects.push_back(&w.Create("Loose"));  // no canvas above: laid out on the screen
    for (int i = 0; i < 24; ++i) {
        GameObject& go = w.Create("W" + std::to_string(i), &objects[pick(objects.size())]->transform());
        if (i % 5 != 4) go.AddComponent<RectTransform>();  // some fill their parent, unkept
        objects.push_back(&go);
    }

    auto same = [](const UiLayout& a, const UiLayout& b) {
        return std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0 &&
               std::memcmp(&a.matrix, &b.matrix, sizeof a.matrix) == 0 && a.canvas == b.canvas &&
               a.worldSpace == b.worldSpace;
    };
    const char* edits[] = {"rect field",    "canvas field",     "transform", "reparent",
                           "add component", "remove component", "screen",    "same bits"};
    for (int step = 0; step < 3000; ++step) {
        const size_t kind = pick(std::size(edits));
        GameObject& go = *objects[pick(objects.size())];
        RectTransform* rt = go.GetComponent<RectTransform>();
        Canvas* canvas = go.GetComponent<Canvas>();
        switch (kind) {
            case 0:
                if (!rt) break;
                switch (pick(5)) {
                    case 0:
                        rt->SetAnchoredPosition(vec());
                        break;
                    case 1:
                        rt->SetSizeDelta(vec());
                        break;
                    case 2:
                        rt->SetAnchorMin(Vector2(number(), number()) + 0.5f);
                        break;
                    case 3:
                        rt->SetAnchorMax(Vector2(number(), number()) + 0.5f);
                        break;
                    case 4:
                        rt->SetPivot(Vector2(number(), number()) + 0.5f);
                        break;
                }
                break;
            case 1:
                if (!canvas) break;
                switch (pick(5)) {
                    case 0:
                        canvas->SetScaleFactor(1 + number());
                        break;
                    case 1:
                        canvas->SetReferenceResolution(Vector2(pick(3), pick(3)) * 400.0f);
                        break;
                    case 2:
                        canvas->SetMatchWidthOrHeight(0.5f + number());
                        break;
                    case 3:
                        canvas->SetScreenMatchMode(static_cast<Canvas::ScreenMatchMode>(pick(3)));
                        break;
                    case 4:
                        canvas->SetRenderMode(static_cast<Canvas::RenderMode>(pick(2)));
                        break;
                }
                break;
            case 2:
                switch (pick(3)) {
                    case 0:
                        go.transform().SetLocalPosition(Vector3(vec(), number()));
                        break;
                    case 1:
                        go.transform().SetLocalEulerAngles({0, 0, number() * 90});
                        break;
                    case 2:
                        go.transform().SetLocalScale(Vector3(1 + number(), 1 + number(), 1));
                        break;
                }
                break;
            case 3: {
                GameObject& to = *objects[pick(objects.size())];
                go.transform().SetParent(pick(6) == 0 ? nullptr : &to.transform(), pick(2) == 0);
                break;
            }
            case 4:
                if (!rt)
                    go.AddComponent<RectTransform>().SetSizeDelta(vec());
                else if (!canvas && pick(4) == 0)
                    go.AddComponent<Canvas>();
                break;
            case 5:
                if (canvas && pick(2) == 0)
                    w.world.Destroy(*canvas);
                else if (rt)
                    w.world.Destroy(*rt);
                w.Frames(1);
                break;
            case 6:
                Screen::width = 400 + static_cast<int>(pick(3)) * 300;
                Screen::height = 300 + static_cast<int>(pick(3)) * 200;
                break;
            case 7:  // writes of the bits already held change nothing, and must stay right
                if (rt) rt->SetAnchoredPosition(rt->anchoredPosition);
                go.transform().SetLocalPosition(go.transform().localPosition);
                break;
        }
        // A few layouts asked in a random order, so that some chains are kept and some are not.
        for (int q = 0; q < 4; ++q) {
            const GameObject& asked = *objects[pick(objects.size())];
            if (!same(UiLayout::Of(asked), UiLayout::Compute(asked)))
                FAIL() << "step " << step << " after a " << edits[kind] << " edit: " << asked.name
                       << " is laid out differently from a fresh computation";
        }
    }
}
