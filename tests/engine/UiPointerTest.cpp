// Pointer routing: the topmost interactable rectangle takes the press, clicks need a release
// over the same button, and presses on widgets are told apart from presses on the world.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Drives the pointer over a fixed set of widgets and checks which object a press picks, which
// handlers hear it and when a click counts. SetUp builds the hierarchy, Pointer writes the input
// and runs one frame, and the tests then read pressed(), IsPointerOverUi(), the clicks map and the
// down counters. A press begins when the pointer goes from released to held between two frames, so
// a released frame has to come before each new one.
struct DownCounter : Component, IPointerDownHandler {
    int downs = 0;
    void OnPointerDown() override { ++downs; }
};

// Screen 1000 x 500. Canvas "Low" (order 0): the joystick area over the lower half, buttons A
// and B overlapping at x 250..300, B with an icon child, a non-interactable button, a hidden
// button and an image that ignores the pointer. Canvas "High" (order 5, earlier in the
// hierarchy): a small button over A.
struct Ui : ::testing::Test {
    TestWorld w;
    // A name gets its entry on its first click, so comparing whole maps also proves that no other
    // button fired.
    std::map<std::string, int> clicks;
    DownCounter* joystick = nullptr;

    void SetUp() override {
        Screen::width = 1000, Screen::height = 500;
        GameObject& high = w.Create("High");
        high.AddComponent<Canvas>().sortingOrder = 5;
        GameObject& low = w.Create("Low");
        low.AddComponent<Canvas>();
        GameObject& area = Add("Joystick", low.transform(), {0, 0}, {1000, 250});
        joystick = &area.AddComponent<DownCounter>();
        AddButton("A", low.transform(), {100, 100}, {200, 100});
        GameObject& b = AddButton("B", low.transform(), {250, 100}, {200, 100});
        GameObject& icon = w.Create("Icon", &b.transform());
        auto& rt = icon.AddComponent<RectTransform>();
        rt.SetAnchorMin({1, 0.5f});
        rt.SetAnchorMax({1, 0.5f});
        rt.SetPivot({1, 0.5f});
        rt.SetSizeDelta({40, 40});
        icon.AddComponent<Image>();
        AddButton("Disabled", low.transform(), {600, 100}, {100, 100}).GetComponent<Button>()->interactable =
            false;
        AddButton("Hidden", low.transform(), {800, 100}, {100, 100}).SetActive(false);
        Add("Deco", low.transform(), {100, 300}, {100, 100}).GetComponent<Image>()->raycastTarget = false;
        AddButton("Top", high.transform(), {120, 120}, {20, 20});
    }
    void TearDown() override { Screen::width = 1280, Screen::height = 720; }

    GameObject& Add(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
        GameObject& go = w.Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        go.AddComponent<Image>();
        return go;
    }
    GameObject& AddButton(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
        GameObject& go = Add(name, parent, pos, size);
        go.AddComponent<Button>().AddListener([this, name] { ++clicks[name]; });
        return go;
    }
    Button& ButtonOf(const std::string& name) { return *w.world.Find(name)->GetComponent<Button>(); }
    void Pointer(bool held, Vector2 at) {
        w.world.input().pointerHeld = held;
        w.world.input().pointer = at;
        w.Frames(1);
    }
    std::string PressedName() {
        GameObject* p = w.world.ui().pressed();
        return p ? p->name : "";
    }
};

}  // namespace

TEST_F(Ui, APressGoesToTheTopmostInteractableRectangle) {
    struct Case {
        const char* what;
        Vector2 at;
        const char* pressed;  // "" for none
        int joystickDowns;
    };
    // (275, 150) lies in A (x 100..300) and in B (x 250..450), and B was added later. Presses on a
    // button leave joystickDowns at 0 although the joystick area lies beneath it.
    const Case cases[] = {
        {"button alone", {150, 150}, "A", 0},
        {"overlap: the later sibling is on top", {275, 150}, "B", 0},
        {"a child draws over its parent", {430, 150}, "Icon", 0},
        {"a higher canvas wins over hierarchy order", {130, 130}, "Top", 0},
        {"a non-interactable button lets the press through", {650, 150}, "Joystick", 1},
        {"a hidden button lets the press through", {850, 150}, "Joystick", 1},
        {"the joystick area itself", {950, 20}, "Joystick", 1},
        {"an image that ignores the pointer", {150, 350}, "", 0},
        {"empty screen", {500, 450}, "", 0},
    };
    for (const Case& c : cases) {
        joystick->downs = 0;
        Pointer(true, c.at);
        EXPECT_EQ(PressedName(), c.pressed) << c.what;
        EXPECT_EQ(w.world.ui().IsPointerOverUi(), *c.pressed != '\0') << c.what;
        EXPECT_EQ(joystick->downs, c.joystickDowns) << c.what;
        Pointer(false, c.at);
        // The first released frame still counts as over the interface; this second one ends it, so
        // the next case starts with nothing pressed.
        Pointer(false, c.at);
    }
}

TEST_F(Ui, AClickNeedsTheReleaseOverTheSameInteractableButton) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;  // press at the first point, drag through the rest, release at the last
        std::map<std::string, int> clicks;
    };
    // The icon is a child of B, so pressing it and releasing on B's body is still one click on B.
    // Passing over B and empty screen on the way does not cancel a press on A; the place of
    // release decides.
    const Case cases[] = {
        {"release where pressed", {{150, 150}}, {{"A", 1}}},
        {"release over another button", {{150, 150}, {350, 150}}, {}},
        {"dragged away and back", {{150, 150}, {350, 150}, {800, 400}, {160, 140}}, {{"A", 1}}},
        {"pressed on the icon, released on the body", {{430, 150}, {300, 120}}, {{"B", 1}}},
        {"pressed off any button, released on one", {{950, 20}, {150, 150}}, {}},
    };
    for (const Case& c : cases) {
        clicks.clear();
        for (Vector2 p : c.path) Pointer(true, p);
        Pointer(false, c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.what;
        Pointer(false, c.path.back());
    }

    clicks.clear();
    Pointer(true, {150, 150});
    // The button is checked again at release, so having been interactable at the press is not
    // enough.
    ButtonOf("A").interactable = false;  // greyed out while held
    Pointer(false, {150, 150});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Ui, PointerOverUiLastsFromThePressThroughItsReleaseFrame) {
    Pointer(true, {150, 150});
    EXPECT_TRUE(w.world.ui().IsPointerOverUi());
    Pointer(true, {700, 450});  // dragged off the widgets, still the same press
    EXPECT_TRUE(w.world.ui().IsPointerOverUi());
    EXPECT_EQ(PressedName(), "A");
    // Code that acts on the release can still tell that the press began on a widget.
    Pointer(false, {700, 450});
    EXPECT_TRUE(w.world.ui().IsPointerOverUi());
    Pointer(false, {700, 450});
    EXPECT_FALSE(w.world.ui().IsPointerOverUi());
    EXPECT_EQ(w.world.ui().pressed(), nullptr);

    Pointer(true, {500, 450});  // a new press on empty screen
    EXPECT_FALSE(w.world.ui().IsPointerOverUi());
}

TEST_F(Ui, PressesSeeTheStateOfThisFrameAndIgnoreWorldSpaceCanvases) {
    // A world-space canvas over everything takes no pointer; a scaled-to-nothing button none.
    GameObject& world = w.Create("WorldUi");
    auto& wc = world.AddComponent<Canvas>();
    wc.SetRenderMode(Canvas::RenderMode::WorldSpace);
    wc.sortingOrder = 100;
    world.AddComponent<RectTransform>().SetSizeDelta({5000, 5000});
    world.AddComponent<Image>();
    world.AddComponent<Button>();
    w.world.Find("Top")->transform().SetLocalScale({0, 0, 0});
    Pointer(true, {130, 130});
    EXPECT_EQ(PressedName(), "A");
    Pointer(false, {130, 130});
    Pointer(false, {130, 130});

    // A button shown during the frame before the press takes it.
    w.world.FindPath("Low/Hidden")->SetActive(true);
    Pointer(true, {850, 150});
    EXPECT_EQ(PressedName(), "Hidden");
}

TEST_F(Ui, PointerDownGoesToTheNearestAncestorWithHandlersAndAButtonStopsIt) {
    // Spans (500, 300) to (900, 450), which puts Plain's corner at (510, 310) and Inner's at (600,
    // 310).
    GameObject& panel = Add("Panel", w.world.Find("Low")->transform(), {500, 300}, {400, 150});
    auto& panelHandler = panel.AddComponent<DownCounter>();
    GameObject& plain = Add("Plain", panel.transform(), {10, 10}, {50, 50});  // no handler
    GameObject& button = AddButton("Inner", panel.transform(), {100, 10}, {50, 50});
    auto& buttonHandler = button.AddComponent<DownCounter>();

    Pointer(true, {520, 320});
    // The pressed object is the one that was hit, while the down event climbs to the panel's
    // handler.
    EXPECT_EQ(PressedName(), plain.name);
    EXPECT_EQ(panelHandler.downs, 1);
    Pointer(false, {520, 320});
    Pointer(true, {620, 320});
    EXPECT_EQ(buttonHandler.downs, 1);
    EXPECT_EQ(panelHandler.downs, 1) << "the button's own object handled it";
}
