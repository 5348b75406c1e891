// Interface widgets: image fill shapes, button listeners and tint, and widgets built from scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests what the widgets compute without drawing: the polygon of a partly filled image, the order
// and conditions of button clicks, the colour a graphic gets from its button, and the values a
// scene text puts into the components. Cross and FanArea measure a polygon as the triangle fan it
// would be drawn as, and the image tests compare that area with the filled share or with the area
// of a smaller fill. Each world lives only as long as its case.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Area of the triangle fan from point 0; fails the test if any triangle is turned backwards
// (the polygon would not draw as a fan).
float FanArea(const std::vector<Vector2>& p, const std::string& what) {
    float area = 0;
    // Written as i + 1 < size because size - 1 would wrap around for an empty polygon; fewer than
    // three points give area 0.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        // Half the cross product is the signed area, positive for a counter-clockwise turn with y
        // upward.
        float t = Cross(p[i] - p[0], p[i + 1] - p[0]) * 0.5f;
        EXPECT_GE(t, -1e-3f) << what << ": triangle " << i << " turns clockwise";
        area += t;
    }
    return area;
}

}  // namespace

TEST(UiImage, FillPolygonCoversTheFilledShareOnTheFillSide) {
    using M = Image::FillMethod;
    // Off the origin and not square, so a swapped axis or a forgotten offset changes the numbers.
    const Rect r{100, 50, 200, 100};  // centre (200, 100)
    struct Case {
        const char* what;
        M method;
        float amount;
        // For horizontal fills 0 is left and 1 right, for vertical ones 1 is the top; radial fills
        // start from the bottom at 0, the right at 1 and the top at 2.
        int origin;
        bool clockwise;
        float share;  // of the rectangle's area
        Rect bounds;  // the polygon's bounding box
    };
    // The radial angle is stretched with the rectangle, so at the eighths used here the share
    // equals the amount. An eighth clockwise from the top ends at the corner (300, 150): the
    // triangle with (200, 100) and (200, 150) has area 100 x 50 / 2 = 2500, an eighth of 20000. A
    // true 45 degrees would reach only (250, 150) and cover 1250.
    const Case cases[] = {
        {"no fill method ignores the amount", M::None, 0.3f, 0, true, 1, r},
        {"horizontal from the left", M::Horizontal, 0.25f, 0, true, 0.25f, {100, 50, 50, 100}},
        {"horizontal from the right", M::Horizontal, 0.25f, 1, true, 0.25f, {250, 50, 50, 100}},
        {"vertical from the top", M::Vertical, 0.5f, 1, true, 0.5f, {100, 100, 200, 50}},
        {"radial quarter clockwise from the bottom", M::Radial360, 0.25f, 0, true, 0.25f, {100, 50, 100, 50}},
        {"radial quarter counter-clockwise from the bottom",
         M::Radial360,
         0.25f,
         0,
         false,
         0.25f,
         {200, 50, 100, 50}},
        {"radial eighth from the top, clockwise", M::Radial360, 0.125f, 2, true, 0.125f, {200, 100, 100, 50}},
        {"radial half clockwise from the bottom", M::Radial360, 0.5f, 0, true, 0.5f, {100, 50, 100, 100}},
        {"radial half from the right", M::Radial360, 0.5f, 1, true, 0.5f, {100, 50, 200, 50}},
        {"radial three quarters", M::Radial360, 0.75f, 3, false, 0.75f, r},
        {"radial full", M::Radial360, 1.0f, 0, true, 1, r},
        {"amount above one clamps", M::Radial360, 3.0f, 0, true, 1, r},
    };
    for (const Case& c : cases) {
        TestWorld w;
        auto& img = w.Create("I").AddComponent<Image>();
        img.fillMethod = c.method, img.fillAmount = c.amount, img.fillOrigin = c.origin,
        img.fillClockwise = c.clockwise;
        auto poly = img.FillPolygon(r);
        // ASSERT leaves the test here, because poly[0] below needs a point to read.
        ASSERT_GE(poly.size(), 3u) << c.what;
        EXPECT_NEAR(FanArea(poly, c.what), c.share * r.width * r.height, 1e-1) << c.what;
        // Area alone can't tell the sides apart, as a quarter from the left and one from the right
        // both measure 5000; the bounding box settles it.
        Vector2 lo = poly[0], hi = poly[0];
        for (Vector2 p : poly) lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_NEAR(lo.x, c.bounds.xMin(), 1e-3) << c.what;
        EXPECT_NEAR(lo.y, c.bounds.yMin(), 1e-3) << c.what;
        EXPECT_NEAR(hi.x, c.bounds.xMax(), 1e-3) << c.what;
        EXPECT_NEAR(hi.y, c.bounds.yMax(), 1e-3) << c.what;
    }
}

TEST(UiImage, AnEmptyFillDrawsNothingAndRadialAreaGrowsWithTheAmount) {
    TestWorld w;
    auto& img = w.Create("I").AddComponent<Image>();
    img.fillMethod = Image::FillMethod::Radial360;
    // Zero must give no points at all, not a polygon without area, whatever the fill method.
    img.fillAmount = 0;
    EXPECT_TRUE(img.FillPolygon({0, 0, 10, 10}).empty());
    img.fillMethod = Image::FillMethod::Horizontal;
    EXPECT_TRUE(img.FillPolygon({0, 0, 10, 10}).empty());
    img.fillMethod = Image::FillMethod::Radial360;
    float last = 0;
    for (float a = 0.03f; a < 1; a += 0.07f) {  // between corners too, where the edge is crossed
        img.fillAmount = a;
        float area = FanArea(img.FillPolygon({0, 0, 10, 10}), "amount " + std::to_string(a));
        EXPECT_GT(area, last) << a;
        last = area;
    }
}

TEST(UiButton, ClickRunsListenersInOrderOnlyWhileInteractableAndShown) {
    TestWorld w;
    GameObject& go = w.Create("B");
    auto& b = go.AddComponent<Button>();
    std::vector<int> calls;
    b.AddListener([&] { calls.push_back(1); });
    int second = b.AddListener([&] {
        calls.push_back(2);
        b.RemoveAllListeners();  // takes effect on the next click
    });
    b.AddListener([&] { calls.push_back(3); });
    b.Click();
    // Clearing the list in the middle of the click doesn't cut that click short: 3 still runs,
    // although no listener is left afterwards.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.listenerCount(), 0);

    calls.clear();
    b.AddListener([&] { calls.push_back(4); });
    // The id went with the cleared list, so the listener that pushes 4 must survive this and
    // answer the last click.
    b.RemoveListener(second);  // an old id removes nothing
    // Each barrier is lifted before the next goes up, so the three clicks are stopped by one cause
    // apiece: not interactable, inactive object, disabled component.
    b.interactable = false;
    b.Click();
    b.interactable = true;
    go.SetActive(false);
    b.Click();
    go.SetActive(true);
    b.SetEnabled(false);
    b.Click();
    EXPECT_TRUE(calls.empty());
    b.SetEnabled(true);
    b.Click();
    EXPECT_EQ(calls, (std::vector<int>{4}));
}

TEST(UiButton, ANonInteractableButtonTintsItsTargetGraphic) {
    TestWorld w;
    GameObject& go = w.Create("B");
    auto& background = go.AddComponent<Image>();
    background.color = {1, 0.5f, 1, 1};
    auto& b = go.AddComponent<Button>();
    b.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    GameObject& child = w.Create("Label", &go.transform());
    auto& label = child.AddComponent<Text>();

    EXPECT_EQ(background.DrawColor(), background.color);
    b.interactable = false;
    // The tint multiplies channel by channel, alpha included: green is 0.5 x 0.5 = 0.25.
    EXPECT_EQ(background.DrawColor(), (Color{0.5f, 0.25f, 0.5f, 0.5f}))
        << "own graphic when no target is set";
    EXPECT_EQ(label.DrawColor(), label.color);

    // An explicit target replaces the button's own graphic, so the background returns to its plain
    // colour while the button stays non-interactable.
    b.targetGraphic = &label;
    EXPECT_EQ(background.DrawColor(), background.color);
    EXPECT_EQ(label.DrawColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    b.colorTint = false;
    EXPECT_EQ(label.DrawColor(), label.color);
}

TEST(UiWidgets, ScenesSetEveryWidgetFieldByName) {
    TestWorld w;
    SceneLoader loader(w.world, HIVE_CONTENT_DIR);
    loader.LoadText(R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"renderMode": 1, "sortingOrder": 3, "scaleFactor": 2,
                                      "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1,
                                      "screenMatchMode": 1}}],
      "children": [{"name": "Button", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [1, 2], "sizeDelta": [3, 4],
                                             "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 1]}},
        {"type": "Image", "fields": {"sprite": "ring", "color": "#FF000080", "raycastTarget": false,
                                     "fillAmount": 0.5, "fillMethod": 3, "fillClockwise": false, "fillOrigin": 2}},
        {"type": "Button", "fields": {"interactable": false, "targetGraphic": "Canvas/Button/Label",
                                      "colorTint": false, "normalColor": "#00FF00", "disabledColor": "#0000FF"}}],
        "children": [{"name": "Label", "components": [
          {"type": "Text", "fields": {"text": "BATTLE", "font": "main.ttf", "fontSize": 48, "alignment": 2,
                                      "outline": true, "outlineColor": "#FFFFFF", "outlineWidth": 3}}]}]}]}]})",
                    "widgets.json");
    auto& canvas = *w.world.Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(canvas.sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas.scaleFactor, 2);
    EXPECT_EQ(canvas.referenceResolution, Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, 1);
    EXPECT_EQ(canvas.screenMatchMode, Canvas::ScreenMatchMode::Expand);
    GameObject& button = *w.world.FindPath("Canvas/Button");
    auto& rt = *button.GetComponent<RectTransform>();
    EXPECT_EQ(rt.anchoredPosition, Vector2(1, 2));
    EXPECT_EQ(rt.sizeDelta, Vector2(3, 4));
    EXPECT_EQ(rt.anchorMin, Vector2(0, 0.5f));
    EXPECT_EQ(rt.anchorMax, Vector2(1, 0.5f));
    EXPECT_EQ(rt.pivot, Vector2(0, 1));
    auto& img = *button.GetComponent<Image>();
    EXPECT_EQ(img.sprite, "ring");
    EXPECT_NEAR(img.color.a, 128 / 255.0f, 1e-3);
    EXPECT_FALSE(img.raycastTarget);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.5f);
    EXPECT_EQ(img.fillMethod, Image::FillMethod::Radial360);
    EXPECT_FALSE(img.fillClockwise);
    EXPECT_EQ(img.fillOrigin, 2);
    auto& b = *button.GetComponent<Button>();
    auto& label = *w.world.FindPath("Canvas/Button/Label")->GetComponent<Text>();
    EXPECT_FALSE(b.interactable);
    EXPECT_EQ(b.targetGraphic.get(), &label);
    EXPECT_FALSE(b.colorTint);
    EXPECT_EQ(b.normalColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.disabledColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(label.text, "BATTLE");
    EXPECT_EQ(label.font, "main.ttf");
    EXPECT_FLOAT_EQ(label.fontSize, 48);
    EXPECT_EQ(label.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(label.AlignmentPivot(), Vector2(1, 1));
    EXPECT_TRUE(label.outline);
    EXPECT_EQ(label.outlineColor, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(label.outlineWidth, 3);
}
